#pragma once

#include "MultiProbeTest.h"
#include "TDaten.h"

// A probe's series as a single-probe record, with the test data (−1 where not given, as
// ConditionsOf takes them; texts in Windows-1252, cut to the record's lengths), the probe's name
// (cut to 6 bytes) and its readings at their times (TimeOf; an imported probe at the times it holds). A probe
// of more than MaxCCnt readings keeps every s-th one, as the measurement-file reader thins a long series,
// with the interval multiplied by s. The kept range is evaluated (EvaluateRecord) and its SOTR stored.
struct ProbeRecord {
    TDaten d;
    int readings = 0;          // readings of the probe before thinning
    int step = 1;              // thinning step s: 1 when not thinned
    bool regular = true;       // every kept reading lies at (k − 1) × a whole-second interval, as the
                               // single-probe window's table places its values
    bool wholeSeconds = true;  // every kept time is a whole second (the .vyr file stores no fractions)
};

// Where a probe becomes a single-probe record. The two differ only for a thinned series and a
// range without result.
enum class RecordConversion {
    // A probe of a test opened as a single-probe measurement: the range becomes the kept readings
    // within it (MapRangeOntoKept); without an interval, the interval is the first step between
    // the kept readings; a range without result keeps the SOTR 0.
    OpenAsSingle,
    // An imported probe as the single-probe record a .vyr file stores: the readings at the times
    // the probe holds (beside its interval, when it has one); the range is mapped as the
    // reader maps a stored range (MapStoredRange); without an interval, the interval is the first
    // step between the kept readings over s, times s; the SOTR is stored also without a result.
    Import,
};

ProbeRecord ProbeAsRecord(const TestData& data, const ProbeSeries& probe,
                          RecordConversion conversion = RecordConversion::OpenAsSingle);
