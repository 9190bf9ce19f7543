#pragma once

#include <QFrame>
#include <array>

#include "ResultRows.h"

class QLabel;

// The result panel "pnlRes": one line for each of ResultRows(), top to bottom, with its caption
// (hl00 … hl010), its right-aligned value (vl00 … vl10) and its unit (hl20 … hl210).
class ResultPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ResultPanel(QWidget* parent = nullptr);

    // Shows the values of rows first … last, each in its row's format; "-" where a value cannot be
    // computed. The other rows keep what they show.
    void ShowRows(const DerivedQuantities& q, int first, int last);
    // Shows "-" in every row: the range has no result.
    void ShowNone();

  private:
    std::array<QLabel*, ResultRowCount> vl{};  // the value labels vl00 … vl10
};
