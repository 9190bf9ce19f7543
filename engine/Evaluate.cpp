/*
 * Fits the reaeration curve to the record's stored range and writes c0, C*, kLa, the standard
 * error and the fitted and residual columns into d.E. CorrectedRange clamps a range to the
 * record's values. Evaluate clears the flag first, sets it only after a successful fit, and
 * returns early for a short or out-of-bounds range. ClearResult resets the results but keeps the
 * range and the series.
 */
#include "Evaluate.h"

#include <array>
#include <cmath>

// For example, {0, 300} over 120 values becomes {1, 120}. A start above the end is left as it is.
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

FitValues ResultValuesOf(const FitResult& fit, int points, double rangeSeconds) {
    FitValues v;
    v.c0 = fit.C0;
    v.cx = fit.Cs;
    v.kLa = fit.k * 60;
    // n − 3 degrees of freedom for n points and three parameters.
    v.EE = std::sqrt(fit.S / (points - 3));
    v.rangeSeconds = rangeSeconds;
    return v;
}

double FittedConcentration(const FitValues& v, double seconds) {
    // The time in hours, as kLa is per hour.
    return v.cx - std::exp(-v.kLa * seconds / 3600) * (v.cx - v.c0);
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
    // Fewer than 5 points get no fit, but the marker size is still returned.
    if (span < 4) return result;
    // Slot 0 holds no reading, and the columns end at MaxCCnt.
    if (e.Anf < 1 || e.Ende > MaxCCnt) return result;

    // The points of the range as the fit chart holds them: x in days, y in mg/l.
    std::array<double, MaxCCnt + 1> x{};
    std::array<double, MaxCCnt + 1> y{};
    for (int i = e.Anf; i <= e.Ende; ++i) {
        // The arrays hold the range from index 0 to span, whatever Anf is.
        x[i - e.Anf] = d.T[i] / 86400;
        y[i - e.Anf] = d.C[i];
    }
    result.fit = FitReaeration(x.data(), y.data(), 0, span, onIteration);
    if (!result.fit) {
        result.outcome = EvaluationOutcome::NoFit;
        return result;
    }

    const FitValues v = ResultValuesOf(*result.fit, span + 1, d.T[e.Ende] - d.T[e.Anf]);
    e.c0 = v.c0;
    e.cx = v.cx;
    e.kLa = v.kLa;
    e.EE = v.EE;
    for (int j = e.Anf; j <= e.Ende; ++j) {
        // Time is counted from the range start, so at Anf the exponential is 1 and F equals c0.
        e.F[j] = FittedConcentration(v, d.T[j] - d.T[e.Anf]);
        e.R[j] = d.C[j] - e.F[j];
    }
    e.Flag = true;
    result.outcome = EvaluationOutcome::Valid;
    return result;
}

Message NoResultNote(ValueRange r) {
    if (r.Anf > r.Ende) return Message(MessageCode::RangeReversed);
    // For example, Anf 10 and Ende 14 hold 5 values and get RangeTooShort.
    if (r.Ende - r.Anf + 1 < 6) return Message(MessageCode::RangeTooShort);
    return Message(MessageCode::FitFailed);
}

void ClearResult(TDaten& d) {
    TErgebnisDaten& e = d.E;
    e.Flag = false;
    e.F.fill(0);
    e.R.fill(0);
    e.EE = e.c0 = e.cx = e.kLa = e.OC = 0;
}
