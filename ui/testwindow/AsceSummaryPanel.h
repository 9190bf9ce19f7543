#pragma once

#include <QFrame>
#include <cstddef>

#include "SummaryRows.h"
#include "TestEvaluation.h"

class QLabel;

// The panel "pnlAsce" of a test window: the test evaluated by ASCE/EWRI 2-06, one line for each of
// AsceSummaryQuantities() (the barometric pressure with its source beside it in "vlAscePbQuelle",
// τ, Ω, the probes evaluated, mean, spread and coefficient of variation of KLa20 and of C*∞20,
// SOTR, SOTE, SOTE per metre, SAE, de and de/HE), and the notes of that evaluation in red in
// "KommentarAsce", wrapped to the panel's width.
class AsceSummaryPanel : public QFrame {
    Q_OBJECT
  public:
    explicit AsceSummaryPanel(QWidget* parent = nullptr);

    // `probeCount` is the number of probes of the test, included or not.
    void ShowSummary(const TestSummary& summary, std::size_t probeCount);
    // Shows no value and no note (while the test is being evaluated).
    void ShowNothing();

  private:
    SummaryRows rows_;
    QLabel* source_ = nullptr;  // "vlAscePbQuelle"
    QLabel* notes_ = nullptr;   // "KommentarAsce"
};
