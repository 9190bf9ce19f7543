/*
 * Builds the result panel as a grid with one row per entry of ResultPanelQuantities(): a caption,
 * a right-aligned value label kept in vl, and a unit. ShowValues walks the same list again. Its
 * i-th quantity lands in vl[i] only because both loops use the same order. ShowNone puts "-" in
 * every value label without looking at the quantities.
 */
#include "ResultPanel.h"

#include <QGridLayout>
#include <QLabel>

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
    const std::span<const Quantity> lines = ResultPanelQuantities();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QuantityInfo& info = InfoOf(lines[i]);
        const auto line = static_cast<int>(i);
        const QString number = QString::number(line);
        auto* caption = new QLabel(FromUtf8View(info.richCaption), this);
        caption->setObjectName(QStringLiteral("hl0") + number);
        // Rich text is used only when the rich caption differs from the plain one; otherwise the
        // caption is shown as plain text.
        caption->setTextFormat(info.richCaption == info.caption ? Qt::PlainText : Qt::RichText);
        SetHint(caption, FromUtf8View(info.hint));
        QLabel* value = NewLabel(QStringLiteral("vl%1").arg(line, 2, 10, QLatin1Char('0')), QString(), this,
                                 Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(56);
        vl.push_back(value);
        auto* unit = NewLabel(QStringLiteral("hl2") + number, FromUtf8View(info.unit), this);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        grid->addWidget(unit, line, 2);
    }
    // Only the caption column stretches, so the values and units keep their widths at the right
    // edge.
    grid->setColumnStretch(0, 1);
}

void ResultPanel::ShowValues(const ProbeEvaluation& probe) {
    const std::span<const Quantity> lines = ResultPanelQuantities();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QuantityInfo& info = InfoOf(lines[i]);
        const std::optional<double> value = ValueOf(info, probe);
        // Without a value the line shows "-". With one, the value is formatted with the quantity's
        // own decimals at the shared ResultValueWidth.
        vl[i]->setText(value ? FormatLocalFixed(*value, ResultValueWidth, info.panelDecimals)
                             : QStringLiteral("-"));
    }
}

void ResultPanel::ShowNone() {
    for (QLabel* value : vl)
        value->setText(QStringLiteral("-"));
}
