/*
 * Lays out a group box of labels for a fit's quality in one grid. The grid holds the rows of
 * FitCountQuantities, the stop reason across the grid, a header with one caption-interval-unit row
 * per IntervalQuantities, then the rows of QualityGroupShapeQuantities. ShowQuality reads every
 * value from one ProbeEvaluation and stores the stop reason and the intervals unbroken in
 * stopText_ and intervalTexts_. FitTextsToWidth breaks those stored texts to the labels' widths,
 * and resizeEvent runs it again, so the texts must be stored before it runs. SetValuesGrey swaps
 * the palettes only when the converged state changes.
 */
#include "FitQualityGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "FormControls.h"
#include "LocalNumbers.h"
#include "ShownMessages.h"

namespace {

const QColor kGreyValue(128, 128, 128);
const QColor kRedNote(Qt::red);

// Rich text, unlike NewLabel's plain text, so that the captions' markup is rendered.
QLabel* NewRichLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

QString Dash() {
    return QStringLiteral("-");
}

}  // namespace

QString IntervalText(const std::optional<double>& value, const std::optional<Uncertainty>& u, int decimals) {
    // Width 0 adds no padding, and both numbers take the row's decimals so that they round alike.
    if (!value) return Dash();
    return FormatLocalFixed(*value, 0, decimals) + QStringLiteral(" ± ") +
           (u ? FormatLocalFixed(u->halfWidth, 0, decimals) : Dash());
}

FitQualityGroup::FitQualityGroup(QWidget* parent) : QGroupBox(QStringLiteral("Güte der Anpassung"), parent) {
    setObjectName(QStringLiteral("fitQuality"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // row is shared by reference with both lambdas, so each added row goes below the last
    // whichever way it was added.
    int row = 0;
    // A row whose caption takes the caption and value columns and whose value stands at the right.
    const auto addWideRow = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* captionLabel = NewRichLabel(caption, this);
        SetHint(captionLabel, hint);
        QLabel* value = NewLabel(name, Dash(), this, Qt::AlignRight | Qt::AlignVCenter);
        SetHint(value, hint);
        grid->addWidget(captionLabel, row, 0, 1, 2);
        grid->addWidget(value, row, 2);
        ++row;
        return value;
    };
    const auto addValueRows = [&](std::span<const Quantity> quantities) {
        for (const Quantity q : quantities) {
            const QuantityInfo& info = InfoOf(q);
            values_.push_back({q, addWideRow(FromUtf8View(info.widgetName), FromUtf8View(info.richCaption),
                                             FromUtf8View(info.hint))});
        }
    };
    addValueRows(FitCountQuantities());
    stop_ = NewLabel(QStringLiteral("qualityStop"), Dash(), this);
    // Ignored horizontally, like the intervals, so that a long stop reason is broken by
    // FitTextsToWidth instead of widening the group.
    stop_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetHint(stop_, QStringLiteral("Wodurch die Ausgleichsrechnung endete"));
    grid->addWidget(stop_, row++, 0, 1, 3);

    auto* header = NewLabel(QStringLiteral("qualityIntervalsHeader"), QStringLiteral("95 %-Bereiche:"), this);
    const QString intervalHint = QStringLiteral(
        "Wert ± halbe Breite des 95 %-Vertrauensbereichs\r\n(Student-t mit n − 3 Freiheitsgraden)");
    SetHint(header, intervalHint);
    grid->addWidget(header, row++, 0, 1, 3);
    for (const Quantity q : IntervalQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        auto* caption = NewRichLabel(FromUtf8View(ShortRichCaption(info)), this);
        SetHint(caption, intervalHint);
        QLabel* interval =
            NewLabel(FromUtf8View(info.intervalWidgetName), Dash(), this, Qt::AlignRight | Qt::AlignVCenter);
        // The value column takes the width the page leaves; a wider interval breaks before "±"
        // (FitTextsToWidth) rather than widen the page.
        interval->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        SetHint(interval, intervalHint);
        intervals_.push_back(interval);
        grid->addWidget(caption, row, 0);
        grid->addWidget(interval, row, 1);
        grid->addWidget(NewLabel(QString(), FromUtf8View(info.unit), this), row, 2);
        ++row;
    }
    // One slot per interval label, so that FitTextsToWidth can index both with the same i even
    // before the first ShowQuality.
    intervalTexts_.resize(intervals_.size());
    addValueRows(QualityGroupShapeQuantities());
    // Column 1 takes the spare width, which the interval labels need to stay on one line.
    grid->setColumnStretch(1, 1);
}

void FitQualityGroup::SetValuesGrey(bool grey) {
    if (grey == grey_) return;
    grey_ = grey;
    // Each palette starts from the group's own, so turning grey off gives the labels their
    // ordinary colours back.
    QPalette values = palette();
    if (grey) values.setColor(QPalette::WindowText, kGreyValue);
    for (const ValueLabel& value : values_)
        value.label->setPalette(values);
    for (QLabel* label : intervals_)
        label->setPalette(values);
    QPalette stop = palette();
    if (grey) stop.setColor(QPalette::WindowText, kRedNote);
    stop_->setPalette(stop);
}

void FitQualityGroup::ShowQuality(const std::optional<FitQuality>& quality, const DerivedQuantities& q) {
    // Grey only for a quality that did not converge; with no quality, the dashes show in ordinary
    // colours.
    SetValuesGrey(quality && !quality->converged);
    if (!quality) {
        for (const ValueLabel& value : values_)
            value.label->setText(Dash());
        stopText_ = Dash();
        std::fill(intervalTexts_.begin(), intervalTexts_.end(), Dash());
        FitTextsToWidth();
        return;
    }
    // One probe carries the derived quantities, the quality and their uncertainties, the inputs
    // from which ValueOf and UncertaintyOf read each quantity.
    ProbeEvaluation probe;
    probe.q = q;
    probe.quality = quality;
    probe.uncertainties = UncertaintiesOf(*quality, q);
    const std::span<const Quantity> withInterval = IntervalQuantities();
    // Index i names the same quantity in withInterval, intervalTexts_ and intervals_, as long as
    // IntervalQuantities gives the same sequence as at construction.
    for (std::size_t i = 0; i < withInterval.size(); ++i) {
        const QuantityInfo& info = InfoOf(withInterval[i]);
        intervalTexts_[i] =
            IntervalText(ValueOf(info, probe), UncertaintyOf(info, probe), info.panelDecimals);
    }
    stopText_ = ShownText(StopReason(quality->stop));
    FitTextsToWidth();
    for (const ValueLabel& value : values_) {
        const QuantityInfo& info = InfoOf(value.quantity);
        const std::optional<double> v = ValueOf(info, probe);
        // A count is cut to a whole number, so 12.0 shows as "12"; other values use the row's
        // decimals in the local format.
        if (!v)
            value.label->setText(Dash());
        else if (info.form == QuantityForm::Count)
            value.label->setText(QString::number(static_cast<long long>(*v)));
        else
            value.label->setText(FormatLocalFixed(*v, 0, info.panelDecimals));
    }
}

void FitQualityGroup::FitTextsToWidth() {
    // The labels break their lines here rather than wrap words themselves: a word-wrapping label
    // measures its text again at every layout of the page, that is at every range keystroke.
    const auto fits = [](const QLabel* label, const QString& text) {
        return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    };
    // The stop reason breaks between words.
    QString stop;
    QString line;
    for (const QString& word : stopText_.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        // A word starts a new line only when the line is not empty, so a single word wider than
        // the label stays whole on its own line. With the words "A B C", where "A B" fits and "A B
        // C" does not, the label gets "A B\nC".
        if (!line.isEmpty() && !fits(stop_, longer)) {
            stop += line + u'\n';
            line = word;
        } else {
            line = longer;
        }
    }
    stop_->setText(stop + line);
    // An interval breaks before "±".
    for (std::size_t i = 0; i < intervals_.size(); ++i) {
        // Each call starts again from the one-line text, so a break made while the label was
        // narrow goes away once it is wide enough.
        QString text = intervalTexts_[i];
        if (!fits(intervals_[i], text)) text.replace(QStringLiteral(" ± "), QStringLiteral("\n± "));
        intervals_[i]->setText(text);
    }
}

void FitQualityGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    FitTextsToWidth();
}
