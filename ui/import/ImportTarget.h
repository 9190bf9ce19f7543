#pragma once

#include "Importer.h"
#include "TDaten.h"

// What an accepted import becomes in the window.
enum class ImportTarget {
    SingleProbeDocument,  // one probe that a single-probe document holds as it is
    Test,                 // a test with several probes: every probe with all its readings
};

// Whether the table of a single-probe document holds the record's readings as they are: a whole
// number of seconds as interval (the interval field takes whole seconds) and each reading at a
// time of row × interval in a row of its own within the MaxCCnt rows. Otherwise the document would
// move or drop readings.
bool SingleProbeDocumentHolds(const TDaten& d);

// One probe of at most MaxCCnt readings whose times the document's table holds gives a
// single-probe document; anything else a test with several probes.
ImportTarget TargetOf(const ImportResult& result);
