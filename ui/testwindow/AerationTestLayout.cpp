#include "AerationTestLayout.h"

#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "AerationTestStrip.h"
#include "ChartSetup.h"
#include "FittedScrollArea.h"
#include "FormControls.h"
#include "ProbeRangePanel.h"
#include "ProbeTable.h"
#include "SplitterStore.h"
#include "SummaryArea.h"
#include "TEditFloat.h"
#include "TestCharts.h"
#include "TestSummaryPanel.h"

namespace {

// A splitter that the user drags: it opens where it was left, in any test window.
void RememberPositions(QSplitter& splitter) {
    const QByteArray stored = SplitterStore::state(splitter.objectName());
    if (!stored.isEmpty()) splitter.restoreState(stored);
    QObject::connect(&splitter, &QSplitter::splitterMoved, &splitter,
                     [&splitter] { SplitterStore::setState(splitter.objectName(), splitter.saveState()); });
}

// The charts above the probe table: all probes on top, α·kLa20 and the residuals below.
QWidget* CreateGraphArea(QWidget& window, AerationTestWidgets& w) {
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    splitter->setObjectName(QStringLiteral("SplitterVersuch"));
    splitter->setHandleWidth(5);
    splitter->setChildrenCollapsible(false);
    w.probesChartView = NewChartView(CreateProbesChart(), splitter);
    SetHint(w.probesChartView,
            QStringLiteral(
                "Messwerte und Ausgleichsfunktionen aller Sonden\r\n(Klick auf einen Namen der Legende "
                "blendet die Sonde aus oder ein)"),
            1301);
    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    lower->setObjectName(QStringLiteral("SplitterDiagramme"));
    lower->setChildrenCollapsible(false);
    w.kla20ChartView = NewChartView(CreateKla20Chart(), lower);
    SetHint(w.kla20ChartView,
            QStringLiteral("α·kLa20 je Sonde mit 95 %-Bereich;\r\nMittelwert mit Vertrauensbereich als Band"),
            1305);
    w.residualChartView = NewChartView(CreateResidualChart(), lower);
    SetHint(w.residualChartView, QStringLiteral("Residuen der gewählten Sonde"), 1203);
    lower->addWidget(w.kla20ChartView);
    lower->addWidget(w.residualChartView);
    lower->setHandleWidth(5);
    w.probeTable = new ProbeTable(splitter);
    QFont plain = window.font();
    plain.setBold(false);
    w.probeTable->setFont(plain);
    splitter->addWidget(w.probesChartView);
    splitter->addWidget(lower);
    splitter->addWidget(w.probeTable);
    // The table shows about eight probes at first; the user drags the dividers from there.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 3);
    splitter->setSizes({300, 180, 200});
    RememberPositions(*splitter);
    RememberPositions(*lower);
    return splitter;
}

// The selected probe's range and the two summaries of the test (cs20 beside the program's own),
// scrolled up and down where the window is not high enough for them.
QWidget* CreateSidePanel(QWidget& window, AerationTestWidgets& w) {
    auto* side = new QWidget(&window);
    w.sidePanel = side;
    side->setObjectName(QStringLiteral("PanelVersuch"));
    // As wide as the summaries: one column, or two side by side.
    side->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* box = new QVBoxLayout(side);
    box->setContentsMargins(2, 2, 4, 2);
    box->setSpacing(6);

    w.rangePanel = new ProbeRangePanel(side);
    w.rangePanel->setSizePolicy(QSizePolicy::Ignored, w.rangePanel->sizePolicy().verticalPolicy());
    box->addWidget(w.rangePanel);

    w.summaryArea = new SummaryArea(side);
    w.csField = w.summaryArea->csField();
    w.summaryPanel = w.summaryArea->summaryPanel();
    w.ascePanel = w.summaryArea->ascePanel();
    box->addWidget(w.summaryArea);
    box->addStretch(1);
    return new FittedScrollArea(Qt::Vertical, side, &window);
}

}  // namespace

AerationTestWidgets BuildAerationTestWindow(QWidget& window) {
    AerationTestWidgets w;
    w.strip = new AerationTestStrip(AerationTestStrip::Keys::Test, &window);
    auto* main = new QVBoxLayout(&window);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    // The strip keeps its fields' room and scrolls where the window is narrower.
    main->addWidget(new FittedScrollArea(Qt::Horizontal, w.strip, &window));
    w.busyLabel = new QLabel(QStringLiteral("Auswertung läuft …"), &window);
    w.busyLabel->setObjectName(QStringLiteral("lbAuswertungLaeuft"));
    w.busyLabel->setAlignment(Qt::AlignCenter);
    w.busyLabel->hide();
    main->addWidget(w.busyLabel);
    auto* body = new QHBoxLayout;
    body->setSpacing(AerationTestBodySpacing);
    w.graphArea = CreateGraphArea(window, w);
    body->addWidget(w.graphArea, 1);
    body->addWidget(CreateSidePanel(window, w));
    main->addLayout(body, 1);

    // The strip row by row, then the page: table, range, the summaries and cs20.
    QList<QWidget*> order = w.strip->TabOrder();
    order += {w.probeTable,
              w.rangePanel->rangeStart(),
              w.rangePanel->rangeEnd(),
              w.summaryArea->sideBySideBox(),
              w.summaryArea->tabBar(),
              w.csField};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return w;
}
