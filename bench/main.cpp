#include <benchmark/benchmark.h>

#ifdef VYR_BENCH_UI
#include <QApplication>
#endif

int main(int argc, char** argv) {
#ifdef VYR_BENCH_UI
    // The window benchmarks need an application object; they run offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
