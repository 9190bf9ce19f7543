#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "MultiProbeTest.h"
#include "TestEvaluation.h"
#include "TestFile.h"

namespace {

namespace fs = std::filesystem;

// A test of `probes` probes of n readings every 10 s, noise about 0.03 mg/l, each probe with a
// slightly different transfer coefficient; with `timed`, the probes give explicit times.
MultiProbeTest NoisyProbes(int probes, int n, bool timed) {
    MultiProbeTest t;
    t.data.Kennung = "KA Musterstadt, Becken 2";
    t.data.Temp = 12.3;
    t.data.Volumen = 1500;
    t.data.Leitf = 850;
    t.data.Leistung = 22.5;
    t.data.EBT = 4.8;
    t.data.QL = 900;
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    for (int k = 0; k < probes; ++k) {
        ProbeSeries p;
        p.name = "S" + std::to_string(k + 1);
        const double kLa = 5.0 + 0.2 * k;  // 1/h
        for (int j = 0; j < n; ++j) {
            const double t = 10.0 * j;
            // Two decimals, as probes read.
            p.values.push_back(std::round((11.2 - 10.8 * std::exp(-kLa * t / 3600) + noise(rng)) * 100) /
                               100);
            if (timed) p.times.push_back(t);
        }
        if (!timed) p.interval = 10;
        p.to = n;
        t.probes.push_back(std::move(p));
    }
    return t;
}

// The whole evaluation of a test of four probes of 540 readings (90 minutes at 10 s).
void BM_EvaluateTest(benchmark::State& state) {
    const MultiProbeTest t = NoisyProbes(4, 540, false);
    for (auto _ : state) {
        TestEvaluation e = EvaluateTest(t);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EvaluateTest)->Unit(benchmark::kMicrosecond);

// Reading a test file of eight probes of 100,000 readings from disk, with the readings given
// by an interval (0) or by explicit times (1).
void BM_ReadTestFile8x100000(benchmark::State& state) {
    const bool timed = state.range(0) != 0;
    const fs::path path = fs::temp_directory_path() / (timed ? "vyr_bench_timed.vyrm" : "vyr_bench.vyrm");
    const std::string text = TestFileText(NoisyProbes(8, MaxProbeReadings, timed));
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        TestFileRead r = ReadTestFile(path.string());
        if (!r.test) state.SkipWithError(r.error.c_str());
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
