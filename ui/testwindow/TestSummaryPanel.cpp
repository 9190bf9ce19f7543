#include "TestSummaryPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "FormControls.h"
#include "LocalNumbers.h"
#include "ShownMessages.h"

namespace {

QString Fixed(const std::optional<double>& v, int decimals) {
    return v ? FormatLocalFixed(*v, 0, decimals) : QStringLiteral("-");
}

// A value of the summary in the panel's format; a count of probes as "k von n".
QString SummaryText(const QuantityInfo& info, const TestSummary& s, std::size_t probeCount) {
    switch (info.form) {
        case QuantityForm::Range: {
            const auto range = info.rangeOfTest ? info.rangeOfTest(s) : std::nullopt;
            return range ? FormatLocalFixed(range->first, 0, info.panelDecimals) + QStringLiteral(" … ") +
                               FormatLocalFixed(range->second, 0, info.panelDecimals)
                         : QStringLiteral("-");
        }
        case QuantityForm::Count: {
            const std::optional<double> count = ValueOf(info, s);
            return count ? QStringLiteral("%1 von %2").arg(static_cast<long long>(*count)).arg(probeCount)
                         : QStringLiteral("-");
        }
        case QuantityForm::Number:
            break;
    }
    const std::optional<double> value = ValueOf(info, s);
    return Fixed(value ? std::optional<double>(*value * info.shownScale) : std::nullopt, info.panelDecimals);
}

}  // namespace

TestSummaryPanel::TestSummaryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlVersuch"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Plain);
    panel->setAutoFillBackground(true);
    QPalette grey = panel->palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    panel->setPalette(grey);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const std::span<const Quantity> lines = TestSummaryPanelQuantities();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QuantityInfo& info = InfoOf(lines[i]);
        const auto line = static_cast<int>(i);
        auto* caption = new QLabel(FromUtf8View(info.richCaption), panel);
        caption->setTextFormat(Qt::RichText);
        SetHint(caption, FromUtf8View(info.hint));
        QLabel* value = NewLabel(FromUtf8View(info.widgetName), QStringLiteral("-"), panel,
                                 Qt::AlignRight | Qt::AlignVCenter);
        SetHint(value, FromUtf8View(info.hint));
        values_.push_back(value);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        grid->addWidget(NewLabel(QString(), FromUtf8View(info.unit), panel), line, 2);
    }
    grid->setColumnStretch(0, 1);
    box->addWidget(panel);

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("KommentarVersuch"));
    notes_->setReadOnly(true);
    SetHint(notes_, QStringLiteral("Hinweise zum Versuch"), 1304);
    QPalette notes = notes_->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    notes_->setPalette(notes);
    notes_->setMinimumHeight(60);
    notes_->setMaximumHeight(110);
    box->addWidget(notes_);
}

void TestSummaryPanel::ShowSummary(const TestSummary& s, std::size_t probeCount) {
    const std::span<const Quantity> lines = TestSummaryPanelQuantities();
    for (std::size_t i = 0; i < lines.size(); ++i)
        values_[i]->setText(SummaryText(InfoOf(lines[i]), s, probeCount));
    notes_->setPlainText(ShownTexts(s.notes).join(QLatin1Char('\n')));
}
