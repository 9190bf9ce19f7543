// Import dialog timings, offscreen: a logger export of 100,000 lines with four probes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>

#include "../BenchData.h"
#include "ImportDialog.h"

namespace {

ImportSource LoggerSource() {
    ImportSource source;
    source.bytes = LoggerExport();
    source.plant = QStringLiteral("bench");
    source.caption = QStringLiteral("bench.csv");
    return source;
}

// Opening the dialog on the export: import, first lines, table, chart, shown and painted once.
void BM_ImportDialogOpen(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ImportSource source = LoggerSource();
    for (auto _ : state) {
        ImportDialog dialog(source);
        dialog.show();
        QCoreApplication::processEvents();
        if (!dialog.importResult()->ok() || dialog.importResult()->probes.size() != 4)
            state.SkipWithError("the export was not imported");
    }
}
BENCHMARK(BM_ImportDialogOpen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// A changed setting: the export imported again and every view of the dialog refilled and painted.
void BM_ImportDialogReparse(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ImportDialog dialog(LoggerSource());
    dialog.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        dialog.Reparse();
        QCoreApplication::processEvents();
    }
    if (!dialog.importResult()->ok()) state.SkipWithError("the export was not imported");
}
BENCHMARK(BM_ImportDialogReparse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
