#pragma once

#include <QColor>
#include <vector>

#include "MultiProbeTest.h"
#include "TestEvaluation.h"

// A test of several probes as its report takes it: the test as the window holds it, its
// evaluation, which probes the chart of all probes draws, and each probe's colour in the charts.
struct TestReportData {
    MultiProbeTest test;
    TestEvaluation evaluation;        // of `test` as it stands
    std::vector<bool> shownInChart;   // per probe; all are drawn when it is empty
    std::vector<QColor> probeColors;  // per probe
};
