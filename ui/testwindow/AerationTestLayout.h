#pragma once

class AerationTestStrip;
class AsceSummaryPanel;
class ProbeRangePanel;
class ProbeTable;
class QChartView;
class QLabel;
class QWidget;
class SummaryArea;
class TEditFloat;
class TestSummaryPanel;

// The room between the charts and the side panel, pixels.
inline constexpr int AerationTestBodySpacing = 2;

// The widgets of the window of a test of several probes, as its layout makes them.
struct AerationTestWidgets {
    AerationTestStrip* strip = nullptr;        // the test data on top
    QLabel* busyLabel = nullptr;               // "Auswertung läuft …", hidden
    QChartView* probesChartView = nullptr;     // "ChartSonden"
    QChartView* kla20ChartView = nullptr;      // "ChartKla20"
    QChartView* residualChartView = nullptr;   // "ChartR"
    QWidget* graphArea = nullptr;              // the charts over the probe table
    ProbeTable* probeTable = nullptr;          // "GridSonden"
    QWidget* sidePanel = nullptr;              // "PanelVersuch": range, cs20 and both summaries
    ProbeRangePanel* rangePanel = nullptr;     // the selected probe
    SummaryArea* summaryArea = nullptr;        // both summaries, as tabs or side by side
    TEditFloat* csField = nullptr;             // cs20, beside the summary
    TestSummaryPanel* summaryPanel = nullptr;  // the test's result and notes
    AsceSummaryPanel* ascePanel = nullptr;     // the test's result and notes by ASCE/EWRI 2-06
};

// Lays out the window: the strip, the busy note, the charts over the probe table, and the side
// panel; the strip scrolls sideways and the side panel up and down where the window is too small
// for them. Sets the order of the Tab key (the strip's fields row by row, then the table, range,
// the choice of tabs or columns, the tabs and cs20).
AerationTestWidgets BuildAerationTestWindow(QWidget& window);
