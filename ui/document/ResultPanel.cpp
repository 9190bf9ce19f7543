#include "ResultPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "FormControls.h"
#include "LocalNumbers.h"

ResultPanel::ResultPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlRes"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    grey.setColor(QPalette::Base, QColor(240, 240, 240));
    setPalette(grey);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < ResultRowCount; ++i) {
        const ResultRow& row = ResultRows()[i];
        // The last row is hl010/hl210, the others hl00 … hl09 and hl20 … hl29.
        const QString suffix = i < 10 ? QString::number(i) : QStringLiteral("10");
        auto* caption = new QLabel(FromUtf8View(row.richCaption), this);
        caption->setObjectName(QStringLiteral("hl0") + suffix);
        caption->setTextFormat(row.richCaption == row.caption ? Qt::PlainText : Qt::RichText);
        SetHint(caption, FromUtf8View(row.hint));
        vl[i] = NewLabel(QStringLiteral("vl%1").arg(i, 2, 10, QLatin1Char('0')), QString(), this,
                         Qt::AlignRight | Qt::AlignVCenter);
        vl[i]->setMinimumWidth(56);
        auto* unit = NewLabel(QStringLiteral("hl2") + suffix, FromUtf8View(row.unit), this);
        grid->addWidget(caption, i, 0);
        grid->addWidget(vl[i], i, 1);
        grid->addWidget(unit, i, 2);
    }
    grid->setColumnStretch(0, 1);
}

void ResultPanel::ShowRows(const DerivedQuantities& q, int first, int last) {
    for (int i = std::max(first, 0); i <= last && i < ResultRowCount; ++i) {
        const ResultRow& row = ResultRows()[i];
        const std::optional<double> value = row.value(q);
        vl[i]->setText(value ? FormatLocalFixed(*value, ResultValueWidth, row.decimals)
                             : QStringLiteral("-"));
    }
}

void ResultPanel::ShowNone() {
    for (QLabel* value : vl)
        value->setText(QStringLiteral("-"));
}
