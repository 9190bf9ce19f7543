#include "ImportedTest.h"

#include <utility>

#include "TestFile.h"

namespace {

// The test data of an import: the plant text is the file's base name, the date that of the first
// reading, the temperature the mean over the kept readings; nothing else is given.
TestData ImportedTestData(const ImportResult& result) {
    TestData data;
    data.Kennung = result.plant;
    data.Datum = result.date;
    data.VersNr = "";
    data.Temp = result.temperature;
    return data;
}

// An imported probe as a probe of a test: its interval, or its times when it has none.
ProbeSeries SeriesOf(const ImportedProbe& p) {
    ProbeSeries probe;
    probe.name = p.name;
    probe.interval = p.interval;
    if (!p.interval) probe.times = p.times;
    probe.values = p.values;
    probe.from = p.from;
    probe.to = p.to;
    return probe;
}

}  // namespace

MultiProbeTest ImportedTest(const ImportResult& result) {
    MultiProbeTest test;
    test.data = ImportedTestData(result);
    for (const ImportedProbe& p : result.probes)
        test.probes.push_back(SeriesOf(p));
    return test;
}

std::string ImportedTestText(const ImportResult& result) {
    return TestFileText(ImportedTest(result));
}

Outcome<void> WriteImportedTest(const ImportResult& result, const std::string& utf8Path) {
    return WriteTestFile(ImportedTest(result), utf8Path);
}

ProbeRecord ImportedProbeRecord(const ImportResult& result, const ImportedProbe& probe) {
    ProbeSeries series = SeriesOf(probe);
    // The record keeps the measured times, also beside an interval.
    series.times = probe.times;
    return ProbeAsRecord(ImportedTestData(result), series, RecordConversion::Import);
}
