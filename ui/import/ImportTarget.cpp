#include "ImportTarget.h"

#include <cmath>

#include "ImportedTest.h"

bool SingleProbeDocumentHolds(const TDaten& d) {
    if (d.AnzWert == 0) return true;
    if (!(d.Interv >= 1) || d.Interv != std::floor(d.Interv)) return false;
    for (int i = 1; i <= d.AnzWert; ++i) {
        // Times are whole milliseconds, so a row's time is met exactly or missed by at least 1 ms.
        const double row = d.T[i] / d.Interv;
        const double whole = std::round(row);
        if (std::abs(row - whole) * d.Interv > 1e-6 || whole < 0 || whole >= MaxCCnt) return false;
    }
    return true;
}

ImportTarget TargetOf(const ImportResult& result) {
    if (result.probes.size() != 1 || result.probes.front().values.size() > MaxCCnt) return ImportTarget::Test;
    const ProbeRecord record = ImportedProbeRecord(result, result.probes.front());
    return SingleProbeDocumentHolds(record.d) ? ImportTarget::SingleProbeDocument : ImportTarget::Test;
}
