#include "FitQualityGroup.h"

#include <QGridLayout>
#include <QLabel>

#include "FormControls.h"
#include "LocalNumbers.h"
#include "ResultRows.h"
#include "ShownMessages.h"

namespace {

// A row with a 95 % interval: its caption, the result row whose unit and decimals it takes, and
// where its value and uncertainty come from.
struct IntervalRow {
    const char* name;         // object name of the value label
    const char* richCaption;  // caption in the labels' small HTML subset
    int resultRow;            // index into ResultRows()
    std::optional<double> (*value)(const DerivedQuantities&);
    std::optional<Uncertainty> ResultUncertainties::*uncertainty;
};

using Q = DerivedQuantities;
const std::array<IntervalRow, FitQualityGroup::IntervalCount> kIntervalRows{{
    {"qualityC0", "C<sub>0</sub>", 3, [](const Q& q) -> std::optional<double> { return q.C0; },
     &ResultUncertainties::C0},
    {"qualityCX", "C*", 4, [](const Q& q) -> std::optional<double> { return q.CX; },
     &ResultUncertainties::CX},
    {"qualityKLA", "α·k<sub>L</sub>a", 1, [](const Q& q) -> std::optional<double> { return q.kLa; },
     &ResultUncertainties::KLA},
    {"qualityKLA20", "α·k<sub>L</sub>a<sub>20</sub>", 2, [](const Q& q) { return q.kLa20; },
     &ResultUncertainties::KLA20},
    {"qualitySOTR", "α·SOTR", 7, [](const Q& q) { return q.SOTR; }, &ResultUncertainties::SOTR},
}};

const QColor kGreyValue(128, 128, 128);
const QColor kRedNote(Qt::red);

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
    points_ = addWideRow(QStringLiteral("qualityPoints"), QStringLiteral("Punkte"),
                         QStringLiteral("Messwerte im ausgewerteten Bereich"));
    dof_ = addWideRow(QStringLiteral("qualityDof"), QStringLiteral("Freiheitsgrade"),
                      QStringLiteral("Freiheitsgrade der Anpassung: Punkte − 3"));
    iterations_ = addWideRow(QStringLiteral("qualityIterations"), QStringLiteral("Iterationen"),
                             QStringLiteral("Iterationen der Ausgleichsrechnung (höchstens 11)"));
    stop_ = NewLabel(QStringLiteral("qualityStop"), Dash(), this);
    stop_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetHint(stop_, QStringLiteral("Wodurch die Ausgleichsrechnung endete"));
    grid->addWidget(stop_, row++, 0, 1, 3);

    auto* header = NewLabel(QStringLiteral("qualityIntervalsHeader"), QStringLiteral("95 %-Bereiche:"), this);
    const QString intervalHint = QStringLiteral(
        "Wert ± halbe Breite des 95 %-Vertrauensbereichs\r\n(Student-t mit n − 3 Freiheitsgraden)");
    SetHint(header, intervalHint);
    grid->addWidget(header, row++, 0, 1, 3);
    for (std::size_t i = 0; i < kIntervalRows.size(); ++i) {
        const IntervalRow& r = kIntervalRows[i];
        const ResultRow& result = ResultRows()[r.resultRow];
        auto* caption = NewRichLabel(QString::fromUtf8(r.richCaption), this);
        SetHint(caption, intervalHint);
        intervals_[i] = NewLabel(QLatin1String(r.name), Dash(), this, Qt::AlignRight | Qt::AlignVCenter);
        // The value column takes the width the page leaves; a wider interval breaks before "±"
        // (FitTextsToWidth) rather than widen the page.
        intervals_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        SetHint(intervals_[i], intervalHint);
        grid->addWidget(caption, row, 0);
        grid->addWidget(intervals_[i], row, 1);
        grid->addWidget(NewLabel(QString(), FromUtf8View(result.unit), this), row, 2);
        ++row;
    }
    correlation_ =
        addWideRow(QStringLiteral("qualityCorrelation"), QStringLiteral("Korrelation k<sub>L</sub>a/C*"),
                   QStringLiteral("Korrelation der Schätzwerte von kLa und C*;\r\nnahe ±1 sind "
                                  "beide nur gemeinsam bestimmt"));
    runsZ_ = addWideRow(QStringLiteral("qualityRunsZ"), QStringLiteral("Runs-Test z"),
                        QStringLiteral("Runs-Test der Vorzeichen der Residuen;\r\nunter −1,96 folgen die "
                                       "Residuen einem Gang"));
    grid->setColumnStretch(1, 1);
}

void FitQualityGroup::SetValuesGrey(bool grey) {
    if (grey == grey_) return;
    grey_ = grey;
    QPalette values = palette();
    if (grey) values.setColor(QPalette::WindowText, kGreyValue);
    for (QLabel* label : {points_, dof_, iterations_, correlation_, runsZ_})
        label->setPalette(values);
    for (QLabel* label : intervals_)
        label->setPalette(values);
    QPalette stop = palette();
    if (grey) stop.setColor(QPalette::WindowText, kRedNote);
    stop_->setPalette(stop);
}

void FitQualityGroup::ShowQuality(const std::optional<FitQuality>& quality, const DerivedQuantities& q) {
    SetValuesGrey(quality && !quality->converged);
    if (!quality) {
        for (QLabel* label : {points_, dof_, iterations_, correlation_, runsZ_})
            label->setText(Dash());
        stopText_ = Dash();
        intervalTexts_.fill(Dash());
        FitTextsToWidth();
        return;
    }
    const FitQuality& f = *quality;
    points_->setText(QString::number(f.n));
    dof_->setText(QString::number(f.dof));
    iterations_->setText(QString::number(f.iterations));
    stopText_ = ShownText(StopReason(f.stop));
    const ResultUncertainties u = UncertaintiesOf(f, q);
    for (std::size_t i = 0; i < kIntervalRows.size(); ++i) {
        const IntervalRow& r = kIntervalRows[i];
        intervalTexts_[i] = IntervalText(r.value(q), u.*r.uncertainty, ResultRows()[r.resultRow].decimals);
    }
    FitTextsToWidth();
    correlation_->setText(f.corrKLaCX ? FormatLocalFixed(*f.corrKLaCX, 0, 3) : Dash());
    runsZ_->setText(f.runsZ ? FormatLocalFixed(*f.runsZ, 0, 2) : Dash());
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
        QString text = intervalTexts_[i];
        if (!fits(intervals_[i], text)) text.replace(QStringLiteral(" ± "), QStringLiteral("\n± "));
        intervals_[i]->setText(text);
    }
}

void FitQualityGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    FitTextsToWidth();
}
