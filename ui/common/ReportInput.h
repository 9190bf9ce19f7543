#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EvaluationPipeline.h"
#include "TDaten.h"
#include "TestReportData.h"

// Draws one of the reported test's charts, "ChartF" (measured points and fitted curve) or "ChartR"
// (residuals), or for a test of several probes "ChartSonden" (all probes) or "ChartKla20" (α·kLa20
// per probe), at exactly the given size in pixels; a null image when it cannot.
using ReportChartRenderer = std::function<QImage(const QString& chartName, const QSize& size)>;

// Everything a report is made from, apart from any window: the document builds one for each of
// its reports, and anything else that holds a record (a command without a window) can build one.
// Everything derived is derived once per report.
struct ReportInput {
    TDaten record;     // the test as collected and evaluated for the report
    QString fileName;  // full name of the test's file; empty while it has none
    // The record's result (RecordResult): its derived quantities, and the quality of the fit behind
    // it with the 95 % intervals of C0, C*, kLa, kLa20 and SOTR; no quality when the record holds
    // no valid result (E.Flag false).
    ProbeEvaluation evaluation;
    // The notes of the result, UTF-8: the plausibility notes, then the notes on the fit's quality;
    // without a valid result the one note that says why the range has none.
    std::optional<std::vector<std::string>> notes;
    // The series was thinned on reading: every thinningStep-th value was kept (1: not thinned).
    int thinningStep = 1;
    ReportChartRenderer renderChart;  // the test's result charts as pictures
    // A test of several probes, for its report (StdVersuch.htm); record and quantities are then
    // not used. Shared, as a test can hold millions of readings.
    std::shared_ptr<const TestReportData> test;
};

// The input of a report over a record and the quality of the fit behind its result, as the caller
// assessed it after its evaluation. The result is the record's as it stands (RecordResult, with the
// SOTR E.OC that it holds). A record without a valid result gets no quality, and as notes the
// reason why its range has none.
ReportInput MakeReportInput(const TDaten& record, const QString& fileName, std::optional<FitQuality> quality,
                            ReportChartRenderer renderChart);

// Puts the notice of a file that was read but is incomplete or damaged before the notes: the
// paper says what the window said when the file was opened.
void NoteDamagedFile(ReportInput& input);

// The same for a record alone: the quality is assessed from a fit of the record's range E.Anf …
// E.Ende, when the record holds a valid result.
ReportInput MakeReportInput(const TDaten& record, const QString& fileName, ReportChartRenderer renderChart);
