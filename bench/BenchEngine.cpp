#include <benchmark/benchmark.h>

#include "BenchData.h"
#include "Evaluate.h"
#include "EvaluationPipeline.h"
#include "FitQuality.h"
#include "FitReaeration.h"
#include "StandardConditions.h"
#include "TDaten.h"

namespace {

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

// The quality of a fit of the 100-point series, after the fit: covariance, intervals, runs test.
void BM_FitQuality(benchmark::State& state) {
    const TDaten d = NoisyTest();
    double x[MaxCCnt], y[MaxCCnt];
    for (int i = 0; i < MaxCCnt; ++i) {
        x[i] = d.T[i + 1] / 86400;
        y[i] = d.C[i + 1];
    }
    const FitResult fit = *FitReaeration(x, y, 0, MaxCCnt - 1);
    for (auto _ : state) {
        auto q = AssessFit(fit, x, y, 0, MaxCCnt - 1);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_FitQuality);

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

// The whole evaluation of the 100-point series as every window and tool takes it: the fit, the
// SOTR, the derived quantities, the notes, the fit's quality, the intervals and the quality notes.
void BM_EvaluationPipeline(benchmark::State& state) {
    TDaten d = NoisyTest();
    for (auto _ : state) {
        auto e = EvaluateRecord(d);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EvaluationPipeline);

}  // namespace
