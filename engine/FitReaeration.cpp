#include "FitReaeration.h"

#include <array>
#include <cmath>

namespace {

constexpr int kMaxIterations = 11;
constexpr int kMaxHalvings = 10;
constexpr double kParameterTolerance = 1e-5;
constexpr double kSumTolerance = 1e-6;

struct Params {
    double Cs;
    double C0;
    double k;
};

// Runs of up to this many points keep the exponentials of the last sum of squares on the stack
// for the next iteration's normal equations, which need them at the same k: that halves the
// calls of exp, the bulk of a fit's time, and changes no result.
constexpr int kCachedPoints = 1024;

// Σ (y − f(t))² over first … last, t in minutes from the first point. With `exps`, e^(−k·t) of
// each point is kept there.
double SumOfSquares(const double* x, const double* y, int first, int last, const Params& p, double* exps) {
    double s = 0;
    for (int i = first; i <= last; ++i) {
        const double t = (x[i] - x[first]) * 1440;
        const double e = std::exp(-p.k * t);
        if (exps) exps[i - first] = e;
        const double r = (y[i] - p.Cs) + (p.Cs - p.C0) * e;
        s += r * r;
    }
    return s;
}

// |step / value| < tolerance; a value of exactly zero never passes.
bool Converged(double step, double value, double tolerance) {
    if (value == 0) return false;
    return std::fabs(step / value) < tolerance;
}

bool Finite(const Params& p) {
    return std::isfinite(p.Cs) && std::isfinite(p.C0) && std::isfinite(p.k);
}

}  // namespace

std::optional<FitResult> FitReaeration(const double* x, const double* y, int first, int last,
                                       const FitIterationHook& onIteration) {
    if (x == nullptr || y == nullptr || first < 0) return std::nullopt;
    if (last - first < 5) return std::nullopt;
    for (int i = first; i <= last; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return std::nullopt;
    }

    // Start estimates: dC/dt = k·Cs − k·C, so the slope of each pair regressed on its mean
    // concentration gives −k as slope and k·Cs as intercept.
    int n = 0;
    double sumM = 0, sumS = 0, sumMM = 0, sumMS = 0;
    for (int i = first; i < last; ++i) {
        const double dt = (x[i + 1] - x[i]) * 1440;
        if (!(dt > 0)) continue;
        const double m = (y[i] + y[i + 1]) / 2;
        const double s = (y[i + 1] - y[i]) / dt;
        ++n;
        sumM += m;
        sumS += s;
        sumMM += m * m;
        sumMS += m * s;
    }
    if (n == 0) return std::nullopt;
    const double spread = sumMM - sumM * sumM / n;
    if (spread == 0 || !std::isfinite(spread)) return std::nullopt;
    const double beta = (sumMS - sumM * sumS / n) / spread;
    const double alpha = (sumS - beta * sumM) / n;
    if (beta == 0 || !std::isfinite(beta) || !std::isfinite(alpha)) return std::nullopt;

    Params p{-alpha / beta, y[first], std::fabs(beta)};
    if (!Finite(p)) return std::nullopt;
    std::array<double, kCachedPoints> cache;  // e^(−k·t) of the points at the current k
    double* exps = last - first < kCachedPoints ? cache.data() : nullptr;
    double S = SumOfSquares(x, y, first, last, p, exps);
    if (!std::isfinite(S)) return std::nullopt;

    FitResult result;
    int iteration = 0;
    for (;;) {
        if (onIteration) onIteration();
        ++iteration;
        const double sOld = S;

        // Normal equations of the linearised model (J1 = ∂f/∂Cs, J2 = ∂f/∂C0, J3 = ∂f/∂k).
        double a11 = 0, a12 = 0, a13 = 0, a22 = 0, a23 = 0, a33 = 0;
        double g1 = 0, g2 = 0, g3 = 0;
        for (int i = first; i <= last; ++i) {
            const double t = (x[i] - x[first]) * 1440;
            const double e = exps ? exps[i - first] : std::exp(-p.k * t);
            const double j1 = 1 - e;
            const double j2 = e;
            const double j3 = t * e * (p.Cs - p.C0);
            const double r = (y[i] - p.Cs) + (p.Cs - p.C0) * e;
            a11 += j1 * j1;
            a12 += j1 * j2;
            a13 += j1 * j3;
            a22 += j2 * j2;
            a23 += j2 * j3;
            a33 += j3 * j3;
            g1 += r * j1;
            g2 += r * j2;
            g3 += r * j3;
        }

        // Elimination on the first row, no exchange of rows.
        const double R = a11 * a22 - a12 * a12;
        const double U = a11 * a23 - a13 * a12;
        const double V = a11 * g2 - a12 * g1;
        const double W = a11 * g3 - a13 * g1;
        const double Z = a11 * a33 - a13 * a13;
        const double det = R * Z - U * U;
        if (a11 == 0 || R == 0 || det == 0) return std::nullopt;
        double dk = (R * W - U * V) / det;
        double dC0 = (V - U * dk) / R;
        double dCs = (g1 - a12 * dC0 - a13 * dk) / a11;
        if (!std::isfinite(dk) || !std::isfinite(dC0) || !std::isfinite(dCs)) return std::nullopt;

        Params trial{p.Cs + dCs, p.C0 + dC0, p.k + dk};
        S = SumOfSquares(x, y, first, last, trial, exps);

        // Step halving: old + step/2, old + step/4, … at most ten times; an equal sum is accepted.
        for (int halvings = 0; S > sOld && halvings < kMaxHalvings; ++halvings) {
            dCs /= 2;
            dC0 /= 2;
            dk /= 2;
            trial.Cs -= dCs;
            trial.C0 -= dC0;
            trial.k -= dk;
            S = SumOfSquares(x, y, first, last, trial, exps);
        }
        p = trial;
        if (!Finite(p) || !std::isfinite(S)) return std::nullopt;

        if (Converged(dCs, p.Cs, kParameterTolerance) && Converged(dC0, p.C0, kParameterTolerance) &&
            Converged(dk, p.k, kParameterTolerance)) {
            result.stop = FitStop::ParameterTest;
            break;
        }
        if (Converged(sOld - S, S, kSumTolerance)) {
            result.stop = FitStop::SumTest;
            break;
        }
        if (iteration >= kMaxIterations) {
            result.stop = FitStop::IterationCap;
            break;
        }
    }

    result.C0 = p.C0;
    result.Cs = p.Cs;
    result.k = p.k;
    result.S = S;
    result.iterations = iteration;
    return result;
}
