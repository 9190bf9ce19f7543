#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "MeasurementFile.h"
#include "VyrFile.h"

namespace {

namespace fs = std::filesystem;

// A version-5 file of n readings every 30 s with noise of about 0.03 mg/l, range 1 … n.
std::string NoisyFile(int n) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.03);
    std::string s =
        "VYR5\r\nKA Musterstadt, Becken 1\r\n 1\r\n29.05.2019\r\n  14.5\r\n  1500\r\n   850\r\n"
        " 22.00\r\n  4.80\r\n   900\r\n-1.000\r\nS1\r\n    30\r\n" +
        FormatVyrInteger(n, 4) + "\r\n";
    for (int j = 0; j < n; ++j) {
        const double t = 30.0 * j;
        const double c = 9.8 - 9.4 * std::exp(-0.045 * t / 60) + noise(rng);
        s += FormatVyrNumber(t, 6, 0) + FormatVyrNumber(c, 6, 2) + "  0.00  0.00\r\n";
    }
    s += "  1\r\n  1\r\n" + FormatVyrInteger(n, 3) + "\r\n  0.03\r\n  0.40\r\n  9.80\r\n  2.70\r\n  50.0\r\n";
    return s;
}

// The file lies in the temporary folder for the whole run.
std::string TemporaryFile(const std::string& name, const std::string& contents) {
    const fs::path p = fs::temp_directory_path() / name;
    std::ofstream(p, std::ios::binary) << contents;
    return p.string();
}

// Opening a file as the program does: read (a 65,535-value file is thinned to 100 while it is
// read), evaluate the stored range, take over the stored results.
void BM_LoadFromFile(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const std::string path = TemporaryFile("vyr_bench_" + std::to_string(n) + ".vyr", NoisyFile(n));
    for (auto _ : state) {
        TDaten d;
        const Outcome<LoadResult> r = LoadFromFile(path, d);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(d);
    }
    fs::remove(path);
}
BENCHMARK(BM_LoadFromFile)->Arg(100)->Arg(65535)->Unit(benchmark::kMicrosecond);

// The reader alone over the bytes of a 100-value file in memory.
void BM_ReadVyr100(benchmark::State& state) {
    const std::string bytes = NoisyFile(100);
    for (auto _ : state) {
        TDaten d;
        const VyrReadResult r = ReadVyr(bytes, d);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadVyr100);

// The text of a 100-value record as the writer writes it.
void BM_VyrFileText100(benchmark::State& state) {
    const std::string bytes = NoisyFile(100);
    TDaten d;
    ReadVyr(bytes, d);
    for (auto _ : state) {
        std::string text = VyrFileText(d);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_VyrFileText100);

// Saving a 100-value record over an existing file (temporary file, flush, rename).
void BM_SaveToFile100(benchmark::State& state) {
    const std::string path = TemporaryFile("vyr_bench_save.vyr", "");
    TDaten d;
    ReadVyr(NoisyFile(100), d);
    for (auto _ : state) {
        const Outcome<void> saved = SaveToFile(path, d);
        benchmark::DoNotOptimize(saved);
    }
    fs::remove(path);
}
BENCHMARK(BM_SaveToFile100);

}  // namespace
