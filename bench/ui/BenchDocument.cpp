// Document window timings, offscreen: a keystroke in a range field and opening a file.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../BenchData.h"
#include "MeasurementFile.h"
#include "TMDIChild.h"

namespace {

// A measurement file of 100 readings every 30 s with noise of about 0.03 mg/l.
QString WriteTestFile(const QTemporaryDir& dir) {
    TDaten d = NoisyTest(7);
    d.Kennung = "Becken 1";
    d.VersNr = "1";
    d.Datum = "29.05.2019";
    const QString path = dir.filePath("bench.vyr");
    SaveToFile(path.toStdString(), d);
    return path;
}

// One keystroke (arrow up or down) in the range start of a shown 100-value test in the result
// view: collection, fit, result panel and both result charts, then the repaint.
void BM_DocumentRangeKeystroke(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    TMDIChild child;
    child.ReadFile(WriteTestFile(dir));
    child.resize(1000, 700);
    child.show();
    child.findChild<QAction*>("ViewResult")->trigger();
    QCoreApplication::processEvents();
    auto* von = child.findChild<QSpinBox*>("edVon");
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(von, &press);
        QKeyEvent release(QEvent::KeyRelease, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(von, &release);
        QCoreApplication::processEvents();
        up = !up;
    }
    if (!child.Daten.E.Flag) state.SkipWithError("the range gave no result");
}
BENCHMARK(BM_DocumentRangeKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// A new document window that opens a 100-value file (read, thinning check, evaluation of the
// stored range, transfer into the window).
void BM_DocumentOpenFile(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir);
    for (auto _ : state) {
        TMDIChild child;
        if (!child.ReadFile(path)) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(child.Daten.AnzWert);
    }
}
BENCHMARK(BM_DocumentOpenFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
