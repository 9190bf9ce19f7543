#pragma once

#include <string>

#include "Importer.h"
#include "Message.h"
#include "MultiProbeTest.h"
#include "TDaten.h"

// An import as a test: the test file with several probes (.vyrm) and the single-probe record (.vyr).

// An import as a test with several probes: the plant text is the file's base name, the date that
// of the first reading, the temperature the mean over the kept readings, the test number empty,
// the other test values not given; every probe with all its readings, its interval or its times,
// and its range.
MultiProbeTest ImportedTest(const ImportResult& result);

// The .vyrm text (UTF-8 JSON) of ImportedTest, as the test file writer writes it.
std::string ImportedTestText(const ImportResult& result);

// Writes ImportedTest with the test file writer (through the atomic save: an existing file is
// replaced only when the whole text was written): done, or the message of the failure.
Outcome<void> WriteImportedTest(const ImportResult& result, const std::string& utf8Path);

// One probe as a single-probe record, with the test data of the import (−1 where not given).
// A probe of more than MaxCCnt readings keeps every s-th one, as the .vyr reader thins a long
// series, with the interval multiplied by s and the range mapped onto the kept readings. The
// kept range is evaluated.
struct ImportedRecord {
    TDaten d;
    int readings = 0;          // readings of the probe before thinning
    int step = 1;              // thinning step s: 1 when not thinned
    bool wholeSeconds = true;  // every kept time is a whole second (the .vyr file stores no fractions)
};
ImportedRecord ImportedProbeRecord(const ImportResult& result, const ImportedProbe& probe);
