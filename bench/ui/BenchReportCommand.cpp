// `vyr --report` without a window, offscreen: twenty chart reports of 100-value files in one call.
#include <benchmark/benchmark.h>

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include "../BenchData.h"
#include "MeasurementFile.h"
#include "ReportCommand.h"

namespace {

constexpr int kReports = 20;

// One call of the command for twenty measurement files of 100 readings every 30 s with noise of
// about 0.03 mg/l: reading, evaluation, both chart pictures, the page and the PDF of each.
void BM_ReportCommandTwentyCharts(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    QStringList arguments{QStringLiteral("--report"), QStringLiteral("grafik"), QStringLiteral("--out-dir"),
                          dir.filePath(QStringLiteral("berichte"))};
    for (int i = 0; i < kReports; ++i) {
        TDaten d = NoisyTest(static_cast<unsigned>(i + 1));
        d.Kennung = "Becken " + std::to_string(i + 1);
        d.VersNr = "1";
        d.Datum = "29.05.2019";
        const QString path = dir.filePath(QStringLiteral("messung%1.vyr").arg(i + 1));
        SaveToFile(path.toStdString(), d);
        arguments.append(path);
    }
    const ReportCommand command(QStringLiteral(VYR_TEMPLATE_DIR "/"));
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    for (auto _ : state) {
        if (command.Run(arguments, outStream, errStream) != ReportCommand::AllWritten)
            state.SkipWithError("a report was not written");
    }
}
BENCHMARK(BM_ReportCommandTwentyCharts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
