/*
 * Builds the selected probe's group box and keeps the user's edits of its two range spin boxes
 * apart from the program's own setting of them. ShowProbe and ShowNone set the ranges and values
 * inside a ShowingScope. The valueChanged handlers check showing_, so they emit rangeStartChanged
 * or rangeEndChanged only for the user's changes. ShowNotes builds the red note text by itself, so
 * it can run after a range change without touching the fields. The constructor ends in ShowNone,
 * so the panel starts empty and disabled.
 */
#include "ProbeRangePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Evaluate.h"
#include "FormControls.h"
#include "ShownMessages.h"

namespace {

// Marks the program's own setting of the fields for as long as it lives.
class ShowingScope {
  public:
    explicit ShowingScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets the flag back to false, not to its earlier value, so these scopes must not nest.
    ~ShowingScope() { flag_ = false; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

ProbeRangePanel::ProbeRangePanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("grpSonde"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 4, 6, 6);
    box->setSpacing(4);
    countLabel_ = NewLabel(QStringLiteral("lbAnz"), QString(), this);
    box->addWidget(countLabel_);
    auto* range = new QHBoxLayout;
    rangeStart_ = NewSpinField(QStringLiteral("edVon"), 1, 1, this);
    SetHint(rangeStart_, QStringLiteral("Beginn des auszuwertenden Bereichs der gewählten Sonde"), 1105);
    rangeEnd_ = NewSpinField(QStringLiteral("edBis"), 1, 1, this);
    SetHint(rangeEnd_, QStringLiteral("Ende des auszuwertenden Bereichs der gewählten Sonde"), 1106);
    range->addWidget(NewLabel(QStringLiteral("lbVon"), QStringLiteral("von"), this));
    range->addWidget(rangeStart_, 1);
    range->addWidget(NewLabel(QStringLiteral("lbBis"), QStringLiteral("bis"), this));
    range->addWidget(rangeEnd_, 1);
    box->addLayout(range);

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("KommentarSonde"));
    notes_->setReadOnly(true);
    // A long note wraps at the box's width, within a word too where it must.
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetHint(notes_, QStringLiteral("Hinweise zur gewählten Sonde"), 1303);
    QPalette notes = notes_->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    notes_->setPalette(notes);
    notes_->setMinimumHeight(48);
    notes_->setMaximumHeight(90);
    box->addWidget(notes_);

    // Any valueChanged while showing_ is set, including a clamp by setRange, is swallowed here.
    connect(rangeStart_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) emit rangeStartChanged(v);
    });
    connect(rangeEnd_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!showing_) emit rangeEndChanged(v);
    });
    ShowNone();
}

void ProbeRangePanel::ShowProbe(const ProbeSeries& probe, const ProbeEvaluation& evaluation) {
    const ShowingScope showing(showing_);
    // This undoes the disabling done by ShowNone.
    setEnabled(true);
    setTitle(QStringLiteral("Sonde ") + QString::fromStdString(probe.name));
    const int count = static_cast<int>(probe.values.size());
    countLabel_->setText(QStringLiteral("%1 Messwerte, auswerten").arg(count));
    // A probe without readings still gets the valid range 1..1 instead of an empty one.
    rangeStart_->setRange(1, std::max(count, 1));
    rangeEnd_->setRange(1, std::max(count, 1));
    // The value is set after the range, so QSpinBox clamps it into 1..count. For example, a from
    // of 0 on a probe with 5 readings shows 1. Setting the value first would clamp it to the old
    // range.
    rangeStart_->setValue(probe.from);
    rangeEnd_->setValue(probe.to);
    ShowNotes(probe, evaluation);
}

void ProbeRangePanel::ShowNotes(const ProbeSeries& probe, const ProbeEvaluation& e) {
    QStringList notes;
    // At most one leading line: either the exclusion with its reason, or why an included probe
    // gives the test no result. The evaluation's notes and quality notes follow it.
    if (!probe.included) {
        notes.append(probe.reason.empty()
                         ? QStringLiteral("Sonde ausgeschlossen")
                         : QStringLiteral("Sonde ausgeschlossen: ") + QString::fromStdString(probe.reason));
    } else if (!e.valid) {
        // A fit that stopped at the iteration cap has a quality; a range without fit says why.
        if (e.quality)
            notes.append(QStringLiteral("Kein Ergebnis für den Versuch: Anpassung ") +
                         ShownText(StopReason(e.quality->stop)) + QStringLiteral(" !"));
        else
            notes.append(ShownText(NoResultNote(ValueRange{probe.from, probe.to})));
    }
    // These notes are appended for an excluded probe too, after its exclusion line.
    notes.append(ShownTexts(e.notes));
    notes.append(ShownTexts(e.qualityNotes));
    // One note per line; with no notes the box ends up empty.
    notes_->setPlainText(notes.join(QLatin1Char('\n')));
}

void ProbeRangePanel::ShowNone() {
    const ShowingScope showing(showing_);
    setTitle(QStringLiteral("Sonde"));
    countLabel_->clear();
    // Narrowing both ranges to 1..1 also sets both values to 1; showing_ keeps this from being
    // reported.
    rangeStart_->setRange(1, 1);
    rangeEnd_->setRange(1, 1);
    notes_->clear();
    // Disabled last, after the fields are cleared.
    setEnabled(false);
}
