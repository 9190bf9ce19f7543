/*
 * Builds and fills the panel of the ASCE/EWRI 2-06 evaluation. The constructor lays out three
 * parts: the summary rows from NewSummaryRows, an extra row for the pressure source in the same
 * grid, and a wrapped red notes label below them. ShowSummary fills all three parts from one
 * TestSummary, and ShowNothing empties all three.
 */
#include "AsceSummaryPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AsceEvaluation.h"
#include "FormControls.h"
#include "LocalNumbers.h"
#include "ShownMessages.h"

AsceSummaryPanel::AsceSummaryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlAsce"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    // Where the pressure comes from stands right under it.
    rows_ = NewSummaryRows(AsceSummaryQuantities(), this, Quantity::AscePressure);
    // One hint serves both the caption and the value of the source row, so hovering either shows
    // the same text.
    const QString sourceHint =
        QStringLiteral("Luftdruck gemessen, aus der Höhe geschätzt\r\noder angenommen");
    QLabel* sourceCaption = NewLabel(QString(), QStringLiteral("Quelle"), rows_.box);
    SetHint(sourceCaption, sourceHint);
    source_ =
        NewLabel(QStringLiteral("vlAscePbQuelle"), QString(), rows_.box, Qt::AlignRight | Qt::AlignVCenter);
    SetHint(source_, sourceHint);
    rows_.grid->addWidget(sourceCaption, rows_.freeRow, 0);
    // The value spans columns 1 and 2, so a long source name has the width of the value and its
    // unit together.
    rows_.grid->addWidget(source_, rows_.freeRow, 1, 1, 2);
    box->addWidget(rows_.box);

    // A label grows with its text: the notes wrap, and none is cut.
    notes_ = NewLabel(QStringLiteral("KommentarAsce"), QString(), this, Qt::AlignLeft | Qt::AlignTop);
    notes_->setWordWrap(true);
    notes_->setTextFormat(Qt::PlainText);
    notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notes_->setFrameShape(QFrame::StyledPanel);
    notes_->setMargin(3);
    notes_->setAutoFillBackground(true);
    SetHint(notes_, QStringLiteral("Hinweise zur Auswertung nach ASCE/EWRI 2-06"), 1304);
    QPalette notes = notes_->palette();
    notes.setColor(QPalette::Window, QColor(240, 240, 240));
    notes.setColor(QPalette::WindowText, Qt::red);
    notes_->setPalette(notes);
    // At least one text line plus 8 pixels for the margin and frame, so the box keeps its height
    // without notes.
    notes_->setMinimumHeight(notes_->fontMetrics().lineSpacing() + 8);
    box->addWidget(notes_);
}

void AsceSummaryPanel::ShowSummary(const TestSummary& s, std::size_t probeCount) {
    ShowSummaryRows(rows_, s, probeCount);
    source_->setText(FromUtf8View(PressureSourceName(s.asce.pressureSource)));
    // Each note of the evaluation stands on its own line; no notes leave the label empty.
    notes_->setText(ShownTexts(s.asce.notes).join(QLatin1Char('\n')));
}

void AsceSummaryPanel::ShowNothing() {
    ClearSummaryRows(rows_);
    source_->clear();
    notes_->clear();
}
