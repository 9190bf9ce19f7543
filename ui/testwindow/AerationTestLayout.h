#pragma once

class AerationTestStrip;
class ProbeRangePanel;
class ProbeTable;
class QChartView;
class QLabel;
class QWidget;
class TEditFloat;
class TestSummaryPanel;

// The widgets of the window of a test of several probes, as its layout makes them.
struct AerationTestWidgets {
    AerationTestStrip* strip = nullptr;        // the test data on top
    QLabel* busyLabel = nullptr;               // "Auswertung läuft …", hidden
    QChartView* probesChartView = nullptr;     // "ChartSonden"
    QChartView* kla20ChartView = nullptr;      // "ChartKla20"
    QChartView* residualChartView = nullptr;   // "ChartR"
    ProbeTable* probeTable = nullptr;          // "GridSonden"
    QWidget* sidePanel = nullptr;              // "PanelVersuch": range, cs20 and summary
    ProbeRangePanel* rangePanel = nullptr;     // the selected probe
    TEditFloat* csField = nullptr;             // cs20, beside the summary
    TestSummaryPanel* summaryPanel = nullptr;  // the test's result and notes
};

// Lays out the window: the strip, the busy note, the charts over the probe table, and the side
// panel; sets the order of the Tab key (table, range, cs20, then the strip's fields).
AerationTestWidgets BuildAerationTestWindow(QWidget& window);
