/*
 * Builds a grey framed grid of caption, value and unit labels for a list of quantities, then fills
 * or clears the value labels. The value label at index i belongs to quantities[i]. ShowSummaryRows
 * relies on that pairing. SummaryValueText picks the text format from the quantity's form.
 */
#include "SummaryRows.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "FormControls.h"
#include "LocalNumbers.h"

namespace {

// A missing value shows "-", the same placeholder the labels get when built and when cleared.
QString Fixed(const std::optional<double>& v, int decimals) {
    return v ? FormatLocalFixed(*v, 0, decimals) : QStringLiteral("-");
}

}  // namespace

QString SummaryValueText(const QuantityInfo& info, const TestSummary& s, std::size_t probeCount) {
    switch (info.form) {
        case QuantityForm::Range: {
            // A range quantity without a rangeOfTest function also shows "-".
            const auto range = info.rangeOfTest ? info.rangeOfTest(s) : std::nullopt;
            return range ? FormatLocalFixed(range->first, 0, info.panelDecimals) + QStringLiteral(" … ") +
                               FormatLocalFixed(range->second, 0, info.panelDecimals)
                         : QStringLiteral("-");
        }
        case QuantityForm::Count: {
            const std::optional<double> count = ValueOf(info, s);
            // The count is shown as an integer against all probes. For example, 3 computed out of
            // 5 probes reads "3 von 5".
            return count ? QStringLiteral("%1 von %2").arg(static_cast<long long>(*count)).arg(probeCount)
                         : QStringLiteral("-");
        }
        case QuantityForm::Number:
            break;
    }
    const std::optional<double> value = ValueOf(info, s);
    // The scale is applied before rounding: a value of 0.0123 with shownScale 1000 and
    // panelDecimals 1 shows 12.3.
    return Fixed(value ? std::optional<double>(*value * info.shownScale) : std::nullopt, info.panelDecimals);
}

SummaryRows NewSummaryRows(std::span<const Quantity> quantities, QWidget* parent,
                           std::optional<Quantity> freeRowAfter) {
    SummaryRows rows;
    rows.quantities = quantities;
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    // The Window colour only paints because auto-fill is on.
    panel->setAutoFillBackground(true);
    QPalette grey = panel->palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    panel->setPalette(grey);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int line = 0;
    // line counts grid rows apart from i, because a free row shifts the lines below it. With A, B,
    // C and freeRowAfter B: A is row 0, B is row 1, freeRow is 2 and C is row 3.
    for (std::size_t i = 0; i < quantities.size(); ++i, ++line) {
        const QuantityInfo& info = InfoOf(quantities[i]);
        auto* caption = new QLabel(FromUtf8View(info.richCaption), panel);
        caption->setTextFormat(Qt::RichText);
        SetHint(caption, FromUtf8View(info.hint));
        QLabel* value = NewLabel(FromUtf8View(info.widgetName), QStringLiteral("-"), panel,
                                 Qt::AlignRight | Qt::AlignVCenter);
        SetHint(value, FromUtf8View(info.hint));
        rows.values.push_back(value);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        grid->addWidget(NewLabel(QString(), FromUtf8View(info.unit), panel), line, 2);
        // An empty freeRowAfter never equals a quantity, so freeRow stays −1.
        if (quantities[i] == freeRowAfter) rows.freeRow = ++line;
    }
    // Column 0 takes the spare width, so values and units stay at the right edge.
    grid->setColumnStretch(0, 1);
    rows.box = panel;
    rows.grid = grid;
    return rows;
}

// Needs values to be as long as quantities, as NewSummaryRows makes them.
void ShowSummaryRows(const SummaryRows& rows, const TestSummary& s, std::size_t probeCount) {
    for (std::size_t i = 0; i < rows.quantities.size(); ++i)
        rows.values[i]->setText(SummaryValueText(InfoOf(rows.quantities[i]), s, probeCount));
}

void ClearSummaryRows(const SummaryRows& rows) {
    for (QLabel* value : rows.values)
        value->setText(QStringLiteral("-"));
}
