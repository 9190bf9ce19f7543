/*
 * Times ImportFile over a 100,000-line logger export of four probes that is written to disk before
 * timing. Each run is checked for success and for exactly four probes, and throughput is reported
 * against the file's size on disk. The file is removed at the end unless VYR_BENCH_IMPORT_CSV
 * names where to keep it.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchData.h"
#include "Importer.h"
#include "MessageText.h"

namespace {

namespace fs = std::filesystem;

// The file is written once; VYR_BENCH_IMPORT_CSV names a path where it is kept for a comparison
// with other readers (bench/compare_pandas.sh).
std::string ExportFile() {
    const char* kept = std::getenv("VYR_BENCH_IMPORT_CSV");
    // A variable that is unset and one that is empty both fall back to the temporary folder, and
    // the check before removal uses the same test, so a named file is never deleted.
    const fs::path p = kept && *kept ? fs::path(kept) : fs::temp_directory_path() / "vyr_bench_import.csv";
    std::ofstream(p, std::ios::binary) << LoggerExport();
    return p.string();
}

void BM_ImportCsv(benchmark::State& state) {
    const std::string path = ExportFile();
    for (auto _ : state) {
        const ImportResult r = ImportFile(path);
        if (!r.ok()) state.SkipWithError(MessageText(r.error()).c_str());
        if (r.ok() && r.probes.size() != 4) state.SkipWithError("not four probes");
        benchmark::DoNotOptimize(r);
    }
    // Bytes per iteration are the whole file's size, so the rate is the bytes of the export read
    // per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fs::file_size(path)));
    const char* kept = std::getenv("VYR_BENCH_IMPORT_CSV");
    if (!(kept && *kept)) fs::remove(path);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
