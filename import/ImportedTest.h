#pragma once

#include <string>

#include "Importer.h"
#include "Message.h"
#include "MultiProbeTest.h"
#include "ProbeRecord.h"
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

// One probe as a single-probe record, with the test data of the import (−1 where not given):
// ProbeAsRecord of the probe at its measured times, converted as an import (RecordConversion::Import).
ProbeRecord ImportedProbeRecord(const ImportResult& result, const ImportedProbe& probe);
