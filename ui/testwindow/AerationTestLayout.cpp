#include "AerationTestLayout.h"

#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <string_view>

#include "AerationTestStrip.h"
#include "ChartSetup.h"
#include "FormControls.h"
#include "ProbeRangePanel.h"
#include "ProbeTable.h"
#include "TEditFloat.h"
#include "TestCharts.h"
#include "TestKeys.h"
#include "TestSummaryPanel.h"

namespace {

// The charts above the probe table: all probes on top, α·kLa20 and the residuals below.
QWidget* CreateGraphArea(QWidget& window, AerationTestWidgets& w) {
    auto* splitter = new QSplitter(Qt::Vertical, &window);
    splitter->setObjectName(QStringLiteral("SplitterVersuch"));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    w.probesChartView = NewChartView(CreateProbesChart(), splitter);
    SetHint(w.probesChartView,
            QStringLiteral(
                "Messwerte und Ausgleichsfunktionen aller Sonden\r\n(Klick auf einen Namen der Legende "
                "blendet die Sonde aus oder ein)"),
            1301);
    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    lower->setHandleWidth(3);
    lower->setChildrenCollapsible(false);
    w.kla20ChartView = NewChartView(CreateKla20Chart(), lower);
    SetHint(w.kla20ChartView,
            QStringLiteral("α·kLa20 je Sonde mit 95 %-Bereich;\r\nMittelwert mit Vertrauensbereich als Band"),
            1305);
    w.residualChartView = NewChartView(CreateResidualChart(), lower);
    SetHint(w.residualChartView, QStringLiteral("Residuen der gewählten Sonde"), 1203);
    lower->addWidget(w.kla20ChartView);
    lower->addWidget(w.residualChartView);
    w.probeTable = new ProbeTable(splitter);
    QFont plain = window.font();
    plain.setBold(false);
    w.probeTable->setFont(plain);
    splitter->addWidget(w.probesChartView);
    splitter->addWidget(lower);
    splitter->addWidget(w.probeTable);
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);
    splitter->setSizes({340, 200, 150});
    return splitter;
}

// The selected probe's range, cs20 and the summary of the test.
QWidget* CreateSidePanel(QWidget& window, AerationTestWidgets& w) {
    auto* side = new QWidget(&window);
    w.sidePanel = side;
    side->setObjectName(QStringLiteral("PanelVersuch"));
    side->setFixedWidth(270);
    auto* box = new QVBoxLayout(side);
    box->setContentsMargins(2, 2, 4, 2);
    box->setSpacing(6);

    w.rangePanel = new ProbeRangePanel(side);
    box->addWidget(w.rangePanel);

    // cs20 stands beside the summary, not in the strip.
    const TestKey& csKey = *FindTestKey("CS");
    const auto text = [](std::string_view t) {
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    auto* cs = new QHBoxLayout;
    w.csField = NewFloatField(text(csKey.field), side);
    SetHint(w.csField, text(csKey.hint), csKey.help);
    cs->addWidget(NewLabel(text(csKey.labelName), text(csKey.label), side));
    cs->addWidget(w.csField);
    cs->addWidget(NewLabel(text(csKey.unitName), text(csKey.unit), side));
    cs->addStretch(1);
    box->addWidget(NewLabel(QStringLiteral("lbVersuch"), QStringLiteral("Versuch"), side));
    box->addLayout(cs);
    w.summaryPanel = new TestSummaryPanel(side);
    box->addWidget(w.summaryPanel);
    box->addStretch(1);
    return side;
}

}  // namespace

AerationTestWidgets BuildAerationTestWindow(QWidget& window) {
    AerationTestWidgets w;
    w.strip = new AerationTestStrip(AerationTestStrip::Keys::Test, &window);
    auto* main = new QVBoxLayout(&window);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addWidget(w.strip);
    w.busyLabel = new QLabel(QStringLiteral("Auswertung läuft …"), &window);
    w.busyLabel->setObjectName(QStringLiteral("lbAuswertungLaeuft"));
    w.busyLabel->setAlignment(Qt::AlignCenter);
    w.busyLabel->hide();
    main->addWidget(w.busyLabel);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(CreateGraphArea(window, w), 1);
    body->addWidget(CreateSidePanel(window, w));
    main->addLayout(body, 1);

    QList<QWidget*> order = {w.probeTable, w.rangePanel->rangeStart(), w.rangePanel->rangeEnd(), w.csField};
    order += w.strip->TabOrder();
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return w;
}
