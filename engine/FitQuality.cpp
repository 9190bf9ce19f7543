#include "FitQuality.h"

#include <array>
#include <atomic>
#include <cmath>

#include <boost/math/distributions/students_t.hpp>

namespace {

// Quantiles for up to this many degrees of freedom are remembered once computed: Boost takes about
// 12 µs for one, several times the rest of an assessment. The memo changes no result.
constexpr int kCachedQuantiles = 4096;

double ComputeStudentT975(int dof) {
    return boost::math::quantile(boost::math::students_t(dof), 0.975);
}

}  // namespace

void ResidualRuns::Add(double residual) {
    int sign = 0;
    if (residual > 0) {
        sign = 1;
        ++positives;
    } else if (residual < 0) {
        sign = -1;
        ++negatives;
    } else {
        return;
    }
    if (sign != lastSign) ++runs;
    lastSign = sign;
}

std::optional<double> ResidualRuns::Z() const {
    if (positives < 2 || negatives < 2) return std::nullopt;
    const double np = positives;
    const double nm = negatives;
    const double n = np + nm;
    const double mu = 2 * np * nm / n + 1;
    const double variance = 2 * np * nm * (2 * np * nm - np - nm) / (n * n * (n - 1));
    return (runs - mu) / std::sqrt(variance);
}

double StudentT975(int dof) {
    if (dof < 1) return std::nan("");
    // 0 marks a quantile not computed yet; two threads computing the same one store the same value.
    static std::array<std::atomic<double>, kCachedQuantiles> cache{};
    if (dof >= kCachedQuantiles) return ComputeStudentT975(dof);
    double t = cache[dof].load(std::memory_order_relaxed);
    if (t == 0) {
        t = ComputeStudentT975(dof);
        cache[dof].store(t, std::memory_order_relaxed);
    }
    return t;
}

FitQuality AssessFit(const FitResult& fit, const double* x, const double* y, int first, int last) {
    FitQuality q;
    q.c0 = fit.C0;
    q.cx = fit.Cs;
    q.kLa = fit.k * 60;
    q.n = last - first + 1;
    q.dof = q.n - 3;
    q.iterations = fit.iterations;
    q.stop = fit.stop;
    q.converged = fit.stop != FitStop::IterationCap;
    if (x == nullptr || y == nullptr || first < 0 || q.dof < 1) return q;

    q.s2 = fit.S / q.dof;
    q.t95 = StudentT975(q.dof);
    q.firstReading = y[first];
    q.lastReading = y[last];
    q.startFraction = y[first] / fit.Cs;
    q.endFraction = y[last] / fit.Cs;

    // JᵀJ of the model's derivatives (Cs, C0, k) at the final parameters, and the residual signs,
    // in one pass with the time as the fit takes it.
    const double span = fit.Cs - fit.C0;
    double a11 = 0, a12 = 0, a13 = 0, a22 = 0, a23 = 0, a33 = 0;
    for (int i = first; i <= last; ++i) {
        const double t = (x[i] - x[first]) * 1440;
        const double e = std::exp(-fit.k * t);
        const double j1 = 1 - e;
        const double j2 = e;
        const double j3 = t * e * span;
        a11 += j1 * j1;
        a12 += j1 * j2;
        a13 += j1 * j3;
        a22 += j2 * j2;
        a23 += j2 * j3;
        a33 += j3 * j3;
        q.signs.Add((y[i] - fit.Cs) + span * e);
    }
    q.runsZ = q.signs.Z();

    // Invert JᵀJ scaled to a unit diagonal: the three columns differ in unit and size by orders
    // of magnitude (k's derivative grows with t), the scaled matrix does not.
    if (!(a11 > 0) || !(a22 > 0) || !(a33 > 0)) return q;
    const double d1 = std::sqrt(a11), d2 = std::sqrt(a22), d3 = std::sqrt(a33);
    const double p = a12 / (d1 * d2), r = a13 / (d1 * d3), s = a23 / (d2 * d3);
    const double c11 = 1 - s * s, c22 = 1 - r * r, c33 = 1 - p * p;
    const double c12 = r * s - p, c13 = p * s - r, c23 = p * r - s;
    const double det = c11 + p * c12 + r * c13;
    // Positive definite, or singular for all that the numbers can tell.
    if (!(det > 0) || !(c11 > 0) || !(c22 > 0) || !(c33 > 0) || !std::isfinite(det)) return q;

    FitQuality::Covariance cov;
    cov.CsCs = q.s2 * c11 / det / (d1 * d1);
    cov.CsC0 = q.s2 * c12 / det / (d1 * d2);
    cov.Csk = q.s2 * c13 / det / (d1 * d3);
    cov.C0C0 = q.s2 * c22 / det / (d2 * d2);
    cov.C0k = q.s2 * c23 / det / (d2 * d3);
    cov.kk = q.s2 * c33 / det / (d3 * d3);
    q.covariance = cov;

    const auto uncertainty = [&q](double se) { return Uncertainty{se, q.t95 * se}; };
    q.CX = uncertainty(std::sqrt(cov.CsCs));
    q.C0 = uncertainty(std::sqrt(cov.C0C0));
    q.KLA = uncertainty(60 * std::sqrt(cov.kk));
    // kLa = 60·k, so kLa and C* correlate as k and C* do.
    q.corrKLaCX = c13 / std::sqrt(c11 * c33);
    return q;
}

FitQuality AssessFit(const FitResult& fit, const TDaten& d) {
    const int a = d.E.Anf;
    const int b = d.E.Ende;
    if (a < 1 || b > MaxCCnt || b < a) return FitQuality{};
    std::array<double, MaxCCnt> x;
    std::array<double, MaxCCnt> y;
    for (int i = a; i <= b; ++i) {
        x[i - a] = d.T[i] / 86400;
        y[i - a] = d.C[i];
    }
    return AssessFit(fit, x.data(), y.data(), 0, b - a);
}

Message StopReason(FitStop stop) {
    switch (stop) {
        case FitStop::ParameterTest:
            return Message(MessageCode::StoppedByParameterTest);
        case FitStop::SumTest:
            return Message(MessageCode::StoppedBySumTest);
        case FitStop::IterationCap:
            break;
    }
    return Message(MessageCode::StoppedByIterationCap);
}

std::optional<Uncertainty> ProportionalToKLa(const FitQuality& q, const std::optional<double>& value) {
    if (!value || !q.KLA || q.kLa == 0) return std::nullopt;
    const double se = q.KLA->se / std::fabs(q.kLa) * std::fabs(*value);
    return Uncertainty{se, q.t95 * se};
}

ResultUncertainties UncertaintiesOf(const FitQuality& q, const DerivedQuantities& v) {
    return ResultUncertainties{q.C0, q.CX, q.KLA, ProportionalToKLa(q, v.kLa20),
                               ProportionalToKLa(q, v.SOTR)};
}

std::vector<Message> QualityNotes(const FitQuality& q, const TestConditions& c) {
    std::vector<Message> notes;
    if (!q.converged) notes.emplace_back(MessageCode::FitNotConverged);
    // Without a standard error (JᵀJ singular) kLa is not determined at all.
    if (!q.KLA || !(q.KLA->halfWidth / std::fabs(q.kLa) <= 0.10))
        notes.emplace_back(MessageCode::KLaUncertain);
    if (q.runsZ && *q.runsZ < -1.96) notes.emplace_back(MessageCode::ResidualsNotRandom);
    // Clean-water tests should span about 20 % to 98 % of C*.
    const bool rising = q.c0 < q.cx;
    if (rising && q.firstReading > 0.20 * q.cx) notes.emplace_back(MessageCode::RangeStartAbove20Percent);
    if (rising && q.lastReading < 0.98 * q.cx) notes.emplace_back(MessageCode::RangeEndBelow98Percent);
    if (!TemperatureGiven(c)) notes.emplace_back(MessageCode::TemperatureMissing);
    if (!VolumeGiven(c)) notes.emplace_back(MessageCode::VolumeMissing);
    return notes;
}
