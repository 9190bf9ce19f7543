/*
 * Builds the panel with the summary rows of TestSummaryPanelQuantities on top and a read-only
 * notes box below. ShowSummary fills both from one TestSummary.
 */
#include "TestSummaryPanel.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "FormControls.h"
#include "ShownMessages.h"

TestSummaryPanel::TestSummaryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pnlVersuch"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);

    rows_ = NewSummaryRows(TestSummaryPanelQuantities(), this);
    box->addWidget(rows_.box);

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("KommentarVersuch"));
    notes_->setReadOnly(true);
    // A long note wraps at the box's width, within a word too where it must.
    notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notes_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notes_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    SetHint(notes_, QStringLiteral("Hinweise zum Versuch"), 1304);
    // The notes box gets the same grey as the rows' box, with red text.
    QPalette notes = notes_->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    notes_->setPalette(notes);
    // With its height bounded between 60 and 110 pixels, long notes scroll instead of growing the
    // panel.
    notes_->setMinimumHeight(60);
    notes_->setMaximumHeight(110);
    box->addWidget(notes_);
}

void TestSummaryPanel::ShowSummary(const TestSummary& s, std::size_t probeCount) {
    ShowSummaryRows(rows_, s, probeCount);
    // Each shown note takes a line of its own.
    notes_->setPlainText(ShownTexts(s.notes).join(QLatin1Char('\n')));
}
