#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Importer.h"

namespace {

namespace fs = std::filesystem;

// A logger memory export of 100,000 lines: semicolons, decimal comma, Windows-1252, four probes
// interleaved, one reading each every 5 s (25,000 per probe, 35 hours), with noise.
std::string LoggerExport() {
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    std::string s =
        "Nr.;Datum/Zeit;Sensor;Sauerstoff [mg/l];Temperatur [\xB0"
        "C]\r\n";
    s.reserve(5'000'000);
    char line[128];
    int number = 1;
    for (int j = 0; number < 100'000; ++j) {
        const long seconds = 11L * 3600 + 5L * j;
        const long day = 15 + seconds / 86400;
        const long t = seconds % 86400;
        for (int probe = 1; probe <= 4 && number < 100'000; ++probe, ++number) {
            const double c = 9.1 - (9.1 - 0.3 * probe) * std::exp(-0.0008 * 5 * j) + noise(rng);
            std::snprintf(line, sizeof line, "%d;%02ld.04.2020 %02ld:%02ld:%02ld;FDO %d;%.2f;19,%d\r\n",
                          number, day, t / 3600, t / 60 % 60, t % 60, probe, c, probe);
            for (char* p = line; *p; ++p)
                if (*p == '.' && p[-1] >= '0' && p[1] >= '0' && p[3] == ';') *p = ',';
            s += line;
        }
    }
    return s;
}

// The file is written once; VYR_BENCH_IMPORT_CSV names a path where it is kept for a comparison
// with other readers (bench/compare_pandas.sh).
std::string ExportFile() {
    const char* kept = std::getenv("VYR_BENCH_IMPORT_CSV");
    const fs::path p = kept && *kept ? fs::path(kept) : fs::temp_directory_path() / "vyr_bench_import.csv";
    std::ofstream(p, std::ios::binary) << LoggerExport();
    return p.string();
}

void BM_ImportCsv(benchmark::State& state) {
    const std::string path = ExportFile();
    for (auto _ : state) {
        const ImportResult r = ImportFile(path);
        if (!r.ok() || r.probes.size() != 4) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(path)));
    const char* kept = std::getenv("VYR_BENCH_IMPORT_CSV");
    if (!(kept && *kept)) fs::remove(path);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
