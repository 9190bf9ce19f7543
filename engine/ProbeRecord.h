#pragma once

#include "MultiProbeTest.h"
#include "TDaten.h"

// One probe of a test as a single-probe record, as a single-probe window shows it: the test data
// (−1 where not given; texts in Windows-1252, cut to the record's lengths), the probe's name (cut
// to 6 bytes) and its readings. A probe of more than MaxCCnt readings keeps every s-th one, as
// the measurement-file reader thins a long series: the interval is multiplied by s and the range
// becomes the kept readings within it (MapRangeOntoKept). The kept range is evaluated and its SOTR
// stored.
struct ProbeRecord {
    TDaten d;
    int readings = 0;     // readings of the probe before thinning
    int step = 1;         // thinning step s: 1 when not thinned
    bool regular = true;  // every kept reading lies at (k − 1) × a whole-second interval, as the
                          // single-probe window's table places its values
};

ProbeRecord ProbeAsRecord(const TestData& data, const ProbeSeries& probe);
