#pragma once

#include <QString>
#include <vector>

#include "MultiProbeTest.h"
#include "ReportInput.h"
#include "TestEvaluation.h"

// The template of the report of a test of several probes, in the program folder.
inline constexpr char TestReportTemplate[] = "StdVersuch.htm";

// The report input of a test of several probes: the test, its evaluation and the probes drawn in
// the chart of all probes (all when empty); its charts ("ChartSonden", "ChartKla20") are drawn
// from the test alone, so the input needs no window. fileName is the test file's full name.
ReportInput MakeTestReportInput(const MultiProbeTest& test, const TestEvaluation& evaluation,
                                const QString& fileName, const std::vector<bool>& shownInChart = {});
// The same for a test as it stands, evaluated here.
ReportInput MakeTestReportInput(const MultiProbeTest& test, const QString& fileName);
