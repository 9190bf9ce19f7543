#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchData.h"
#include "MessageText.h"
#include "MultiProbeTest.h"
#include "TestEvaluation.h"
#include "TestFile.h"

namespace {

namespace fs = std::filesystem;

// The whole evaluation of a test of four probes of 540 readings (90 minutes at 10 s).
void BM_EvaluateTest(benchmark::State& state) {
    const MultiProbeTest t = NoisyProbes(4, 540, false);
    for (auto _ : state) {
        TestEvaluation e = EvaluateTest(t);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EvaluateTest)->Unit(benchmark::kMicrosecond);

// The evaluation by ASCE/EWRI 2-06 alone, from the probes' fits of the same test: the share of
// BM_EvaluateTest that it takes.
void BM_EvaluateAsce(benchmark::State& state) {
    MultiProbeTest t = NoisyProbes(4, 540, false);
    t.data.Luftdruck = 980;
    const TestEvaluation e = EvaluateTest(t);
    for (auto _ : state) {
        AsceSummary a = EvaluateAsce(t, e.probes);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_EvaluateAsce)->Unit(benchmark::kMicrosecond);

// Reading a test file of eight probes of 100,000 readings from disk, with the readings given
// by an interval (0) or by explicit times (1).
void BM_ReadTestFile8x100000(benchmark::State& state) {
    const bool timed = state.range(0) != 0;
    const fs::path path = fs::temp_directory_path() / (timed ? "vyr_bench_timed.vyrm" : "vyr_bench.vyrm");
    const std::string text = TestFileText(NoisyProbes(8, MaxProbeReadings, timed));
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        Outcome<MultiProbeTest> r = ReadTestFile(path.string());
        if (!r) state.SkipWithError(MessageText(r.error()).c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    fs::remove(path);
}
BENCHMARK(BM_ReadTestFile8x100000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Writing the text of the same test.
void BM_TestFileText8x100000(benchmark::State& state) {
    const MultiProbeTest t = NoisyProbes(8, MaxProbeReadings, false);
    for (auto _ : state) {
        std::string text = TestFileText(t);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TestFileText8x100000)->Unit(benchmark::kMillisecond);

}  // namespace
