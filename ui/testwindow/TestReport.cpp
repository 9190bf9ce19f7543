/*
 * Bundles a test, its evaluation and one colour per probe into shared report data. It also gives
 * the report a chart callback that draws from that data alone.
 */
#include "TestReport.h"

#include <memory>

#include "TestCharts.h"

ReportInput MakeTestReportInput(const MultiProbeTest& test, const TestEvaluation& evaluation,
                                const QString& fileName, const std::vector<bool>& shownInChart) {
    auto data = std::make_shared<TestReportData>(TestReportData{test, evaluation, shownInChart, {}});
    for (std::size_t i = 0; i < test.probes.size(); ++i)
        data->probeColors.push_back(ProbeColor(i));
    ReportInput input;
    input.fileName = fileName;
    input.test = data;
    // The lambda holds the shared data, so the data lives as long as renderChart is kept, beyond
    // this function.
    input.renderChart = [data](const QString& chartName, const QSize& size) {
        return RenderTestChart(data->test, data->evaluation, data->shownInChart, chartName, size);
    };
    return input;
}

ReportInput MakeTestReportInput(const MultiProbeTest& test, const QString& fileName) {
    return MakeTestReportInput(test, EvaluateTest(test), fileName);
}
