/*
 * Turns one probe of a test into a single-probe record. Test texts go to Windows-1252 and
 * conditions come from ConditionsOf. Readings are thinned with ThinningStep, the interval and
 * range are carried onto the kept readings, and EvaluateRecord then evaluates the record.
 */
#include "ProbeRecord.h"

#include <cmath>

#include "Codepage.h"
#include "EvaluationPipeline.h"
#include "StandardConditions.h"
#include "Thinning.h"

ProbeRecord ProbeAsRecord(const TestData& data, const ProbeSeries& probe, RecordConversion conversion) {
    ProbeRecord r;
    TDaten& d = r.d;
    d.Kennung = Utf8ToCp1252(data.Kennung);
    d.VersNr = Utf8ToCp1252(data.VersNr);
    d.Datum = Utf8ToCp1252(data.Datum);
    const TestConditions c = ConditionsOf(data);
    d.Temp = c.Temp;
    d.Volumen = c.Volumen;
    d.Leitf = c.Leitf;
    d.Leistung = c.Leistung;
    d.EBT = c.EBT;
    d.QL = c.QL;
    d.CS = c.CS;
    d.SondBez = Utf8ToCp1252(probe.name);

    const int n = static_cast<int>(probe.values.size());
    const bool imported = conversion == RecordConversion::Import;
    r.readings = n;
    r.step = ThinningStep(n);
    // kept counts the kept readings. T and C are filled from place 1, so the n-th kept reading
    // sits at T[n] and AnzWert ends equal to kept.
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (!KeptWhenThinned(j, r.step)) continue;
        ++kept;
        const auto index = static_cast<std::size_t>(j);
        // An imported probe keeps its measured times beside the interval they lie near.
        d.T[kept] = imported ? probe.times[index] : probe.TimeOf(index);
        d.C[kept] = probe.values[index];
        if (d.T[kept] != std::floor(d.T[kept])) r.wholeSeconds = false;
    }
    d.AnzWert = static_cast<uint16_t>(kept);
    // The interval of the kept readings: the probe's own times s, else the first step between them.
    const double firstStep = kept > 1 ? d.T[2] - d.T[1] : 0;
    if (probe.interval)
        d.Interv = *probe.interval * r.step;
    else
        d.Interv = imported ? firstStep / r.step * r.step : firstStep;
    // regular needs a whole Interv and each T[k] within 1e-6 of (k − 1) × Interv. With Interv 10,
    // that asks T[1] = 0 and T[3] = 20; the loop stops at the first miss.
    r.regular = d.Interv == std::round(d.Interv);
    for (int k = 1; k <= kept && r.regular; ++k)
        r.regular = std::abs(d.T[k] - (k - 1) * d.Interv) < 1e-6;

    const ThinnedRange range = imported ? MapStoredRange(probe.from, probe.to, r.step, kept)
                                        : MapRangeOntoKept(probe.from, probe.to, r.step, kept);
    d.E.Anf = range.Anf;
    d.E.Ende = range.Ende;
    const ProbeEvaluation evaluation = EvaluateRecord(d);
    // Without a valid result, only an imported probe stores its SOTR here.
    if (!evaluation.valid && imported) UpdateStandardOTR(d);
    return r;
}
