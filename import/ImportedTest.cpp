#include "ImportedTest.h"

#include <cmath>
#include <cstdint>

#include "Codepage.h"
#include "Evaluate.h"
#include "MeasurementFile.h"
#include "StandardConditions.h"
#include "TestFile.h"
#include "Thinning.h"

MultiProbeTest ImportedTest(const ImportResult& result) {
    MultiProbeTest test;
    test.data.Kennung = result.plant;
    test.data.Datum = result.date;
    test.data.VersNr = "";
    test.data.Temp = result.temperature;
    for (const ImportedProbe& p : result.probes) {
        ProbeSeries probe;
        probe.name = p.name;
        probe.interval = p.interval;
        if (!p.interval) probe.times = p.times;
        probe.values = p.values;
        probe.from = p.from;
        probe.to = p.to;
        test.probes.push_back(std::move(probe));
    }
    return test;
}

std::string ImportedTestText(const ImportResult& result) {
    return TestFileText(ImportedTest(result));
}

Outcome<void> WriteImportedTest(const ImportResult& result, const std::string& utf8Path) {
    return WriteTestFile(ImportedTest(result), utf8Path);
}

ImportedRecord ImportedProbeRecord(const ImportResult& result, const ImportedProbe& probe) {
    ImportedRecord r;
    TDaten& d = r.d;
    d.Kennung = Utf8ToCp1252(result.plant);
    d.VersNr = "";
    d.Datum = Utf8ToCp1252(result.date);
    d.Temp = result.temperature.value_or(-1);
    d.Volumen = d.Leitf = d.Leistung = d.EBT = d.QL = d.CS = -1;
    d.SondBez = Utf8ToCp1252(probe.name);

    const int n = static_cast<int>(probe.values.size());
    r.readings = n;
    r.step = ThinningStep(n);
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (!KeptWhenThinned(j, r.step)) continue;
        ++kept;
        d.T[kept] = probe.times[static_cast<std::size_t>(j)];
        d.C[kept] = probe.values[static_cast<std::size_t>(j)];
        if (d.T[kept] != std::floor(d.T[kept])) r.wholeSeconds = false;
    }
    d.AnzWert = static_cast<uint16_t>(kept);
    // The interval of the kept readings: the probe's own, else their first step.
    const double interval = probe.interval ? *probe.interval : (kept > 1 ? (d.T[2] - d.T[1]) / r.step : 0);
    d.Interv = interval * r.step;
    const ThinnedRange range = MapStoredRange(probe.from, probe.to, r.step, kept);
    d.E.Anf = range.Anf;
    d.E.Ende = range.Ende;
    Evaluate(d);
    UpdateStandardOTR(d);
    return r;
}
