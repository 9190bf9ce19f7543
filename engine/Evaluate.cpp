#include "Evaluate.h"

#include <array>
#include <cmath>

ValueRange CorrectedRange(ValueRange r, int valueCount) {
    if (r.Anf < 1) r.Anf = 1;
    if (r.Ende < 1 || r.Ende > valueCount) r.Ende = valueCount;
    return r;
}

void CorrectRange(TDaten& d) {
    const ValueRange r = CorrectedRange({d.E.Anf, d.E.Ende}, d.AnzWert);
    d.E.Anf = r.Anf;
    d.E.Ende = r.Ende;
}

int MarkerSizeForSpan(int d) {
    if (d <= 50) return 4;
    if (d <= 100) return 3;
    return 2;
}

EvaluationResult Evaluate(TDaten& d, const FitIterationHook& onIteration) {
    TErgebnisDaten& e = d.E;
    e.Flag = false;

    EvaluationResult result;
    const int span = e.Ende - e.Anf;
    result.markerSize = MarkerSizeForSpan(span);
    if (span < 4) return result;
    // Slot 0 holds no reading, and the columns end at MaxCCnt.
    if (e.Anf < 1 || e.Ende > MaxCCnt) return result;

    // The points of the range as the fit chart holds them: x in days, y in mg/l.
    std::array<double, MaxCCnt + 1> x{};
    std::array<double, MaxCCnt + 1> y{};
    for (int i = e.Anf; i <= e.Ende; ++i) {
        x[i - e.Anf] = d.T[i] / 86400;
        y[i - e.Anf] = d.C[i];
    }
    result.fit = FitReaeration(x.data(), y.data(), 0, span, onIteration);
    if (!result.fit) {
        result.outcome = EvaluationOutcome::NoFit;
        return result;
    }

    const FitResult& fit = *result.fit;
    e.c0 = fit.C0;
    e.cx = fit.Cs;
    e.kLa = fit.k * 60;
    for (int j = e.Anf; j <= e.Ende; ++j) {
        // Fitted curve with the time in hours from the first point of the range.
        e.F[j] = e.cx - std::exp(-e.kLa * (d.T[j] - d.T[e.Anf]) / 3600) * (e.cx - e.c0);
        e.R[j] = d.C[j] - e.F[j];
    }
    // n − 3 degrees of freedom for n = span + 1 points and three parameters.
    e.EE = std::sqrt(fit.S / (span - 2));
    e.Flag = true;
    result.outcome = EvaluationOutcome::Valid;
    return result;
}
