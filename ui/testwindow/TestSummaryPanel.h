#pragma once

#include <QFrame>
#include <cstddef>

#include "SummaryRows.h"
#include "TestEvaluation.h"

class QPlainTextEdit;

// The summary panel "pnlVersuch" of a test window: one line for each of
// TestSummaryPanelQuantities() (the probes evaluated, the mean α·kLa20 with its 95 % interval, its
// standard deviation s and coefficient of variation, the test's α·SOTR, α·SSOTR, α·SSOTE and
// α·SAE), and the test's notes in red in "KommentarVersuch".
class TestSummaryPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TestSummaryPanel(QWidget* parent = nullptr);

    // `probeCount` is the number of probes of the test, included or not.
    void ShowSummary(const TestSummary& summary, std::size_t probeCount);

    QPlainTextEdit* notesBox() const { return notes_; }

  private:
    SummaryRows rows_;
    QPlainTextEdit* notes_ = nullptr;  // "KommentarVersuch"
};
