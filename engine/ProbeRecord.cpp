#include "ProbeRecord.h"

#include <cmath>

#include "Codepage.h"
#include "Evaluate.h"
#include "StandardConditions.h"
#include "Thinning.h"

ProbeRecord ProbeAsRecord(const TestData& data, const ProbeSeries& probe) {
    ProbeRecord r;
    TDaten& d = r.d;
    d.Kennung = Utf8ToCp1252(data.Kennung);
    d.VersNr = Utf8ToCp1252(data.VersNr);
    d.Datum = Utf8ToCp1252(data.Datum);
    d.Temp = data.Temp.value_or(-1);
    d.Volumen = data.Volumen.value_or(-1);
    d.Leitf = data.Leitf.value_or(-1);
    d.Leistung = data.Leistung.value_or(-1);
    d.EBT = data.EBT.value_or(-1);
    d.QL = data.QL.value_or(-1);
    d.CS = data.CS.value_or(-1);
    d.SondBez = Utf8ToCp1252(probe.name);

    const int n = static_cast<int>(probe.values.size());
    r.readings = n;
    r.step = ThinningStep(n);
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (!KeptWhenThinned(j, r.step)) continue;
        ++kept;
        d.T[kept] = probe.TimeOf(static_cast<std::size_t>(j));
        d.C[kept] = probe.values[static_cast<std::size_t>(j)];
    }
    d.AnzWert = static_cast<uint16_t>(kept);
    // The interval of the kept readings: the probe's own times s, else the first step between them.
    d.Interv = probe.interval ? *probe.interval * r.step : (kept > 1 ? d.T[2] - d.T[1] : 0);
    r.regular = d.Interv == std::round(d.Interv);
    for (int k = 1; k <= kept && r.regular; ++k)
        r.regular = std::abs(d.T[k] - (k - 1) * d.Interv) < 1e-6;

    const ThinnedRange range = MapRangeOntoKept(probe.from, probe.to, r.step, kept);
    d.E.Anf = range.Anf;
    d.E.Ende = range.Ende;
    Evaluate(d);
    if (d.E.Flag) UpdateStandardOTR(d);
    return r;
}
