// Timings of the window of a test of several probes, offscreen: opening a test file into a shown
// window (a small test and the largest a file may hold), and a keystroke in the range of one probe.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../BenchData.h"
#include "AerationTestWindow.h"
#include "TestFile.h"

namespace {

// Handles events until none is waiting: the window has shown and painted all it was given, and the
// next input would be handled at once.
void HandleEventsUntilIdle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QCoreApplication::sendPostedEvents();
    while (dispatcher->processEvents(QEventLoop::AllEvents))
        QCoreApplication::sendPostedEvents();
}

// A test file of 8 probes of 540 readings (90 minutes at 10 s), ranges from the 7th reading.
QString WriteEightProbes(const QTemporaryDir& dir) {
    MultiProbeTest t = NoisyProbes(8, 540, false);
    for (ProbeSeries& p : t.probes)
        p.from = 7;
    const QString path = dir.filePath(QStringLiteral("acht.vyrm"));
    WriteTestFile(t, path.toStdString());
    return path;
}

// Reading the file, evaluating every probe and the test, filling the table, the charts and the
// summary, and showing the window until it has been painted.
void BM_TestWindowOpenFile(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = WriteEightProbes(dir);
    for (auto _ : state) {
        AerationTestWindow window;
        if (!window.ReadFile(path)) state.SkipWithError("file not read");
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.Evaluation().summary.kLa20Mean);
    }
}
BENCHMARK(BM_TestWindowOpenFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The largest test a file may hold: 32 probes of 100,000 readings, opened into a shown window until
// its evaluation is shown and the window has been painted and takes input again. The evaluation
// runs on a worker thread; the window waits for it as a user would (events keep being handled).
void BM_TestWindowOpenLargeTest(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gross.vyrm"));
    WriteTestFile(NoisyProbes(MaxProbes, MaxProbeReadings, false), path.toStdString());
    for (auto _ : state) {
        AerationTestWindow window;
        if (!window.ReadFile(path)) state.SkipWithError("file not read");
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        while (window.Evaluating())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        HandleEventsUntilIdle();
        benchmark::DoNotOptimize(window.Evaluation().summary.kLa20Mean);
        if (window.Evaluation().summary.probes != MaxProbes) state.SkipWithError("not every probe evaluated");
    }
}
BENCHMARK(BM_TestWindowOpenLargeTest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// One keystroke (arrow up or down) in the range start of one probe of a shown 8 × 540 test: its
// fit, its table row, the summary, the charts, then the repaint.
void BM_TestWindowRangeKeystroke(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    AerationTestWindow window;
    window.ReadFile(WriteEightProbes(dir));
    window.resize(1200, 800);
    window.show();
    window.SelectProbe(2);
    QCoreApplication::processEvents();
    auto* von = window.findChild<QSpinBox*>(QStringLiteral("edVon"));
    bool up = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(von, &press);
        QKeyEvent release(QEvent::KeyRelease, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(von, &release);
        QCoreApplication::processEvents();
        up = !up;
    }
    if (!window.Evaluation().probes[2].valid) state.SkipWithError("the range gave no result");
}
BENCHMARK(BM_TestWindowRangeKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
