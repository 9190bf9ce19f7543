#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "Evaluate.h"
#include "FitReaeration.h"
#include "StandardConditions.h"
#include "TDaten.h"

namespace {

// A realistic reaeration test: 100 readings every 30 s, noise about 0.03 mg/l.
TDaten NoisyTest() {
    TDaten d;
    std::mt19937 rng(42);
    std::normal_distribution<double> noise(0.0, 0.03);
    d.Interv = 30;
    d.AnzWert = MaxCCnt;
    d.Temp = 14.5;
    d.Volumen = 1500;
    d.Leitf = 850;
    d.Leistung = 22;
    d.EBT = 4.8;
    d.QL = 900;
    d.CS = -1;
    for (int i = 1; i <= MaxCCnt; ++i) {
        d.T[i] = (i - 1) * 30.0;
        const double tMin = d.T[i] / 60;
        d.C[i] = 9.8 - (9.8 - 0.4) * std::exp(-0.045 * tMin) + noise(rng);
    }
    d.E.Anf = 1;
    d.E.Ende = MaxCCnt;
    return d;
}

void BM_FitReaeration(benchmark::State& state) {
    const TDaten d = NoisyTest();
    double x[MaxCCnt], y[MaxCCnt];
    for (int i = 0; i < MaxCCnt; ++i) {
        x[i] = d.T[i + 1] / 86400;
        y[i] = d.C[i + 1];
    }
    for (auto _ : state) {
        auto fit = FitReaeration(x, y, 0, MaxCCnt - 1);
        benchmark::DoNotOptimize(fit);
    }
}
BENCHMARK(BM_FitReaeration);

void BM_EvaluateWithDerivedQuantities(benchmark::State& state) {
    const TDaten base = NoisyTest();
    TDaten d = base;
    for (auto _ : state) {
        auto r = Evaluate(d);
        UpdateStandardOTR(d);
        auto q = DeriveQuantities(d);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_EvaluateWithDerivedQuantities);

}  // namespace
