#pragma once

#include <QFrame>
#include <vector>

#include "Quantities.h"

class QLabel;

// The result panel "pnlRes": one line for each of ResultPanelQuantities(), top to bottom. The
// labels of line i are named after it: its caption hl0<i>, its right-aligned value vl<ii> (two
// digits) and its unit hl2<i> (hl00, vl00, hl20 … hl010, vl10, hl210 for eleven lines).
class ResultPanel : public QFrame {
    Q_OBJECT
  public:
    explicit ResultPanel(QWidget* parent = nullptr);

    // Shows the value of every line in its format; "-" where a value cannot be computed.
    void ShowValues(const ProbeEvaluation& probe);
    // Shows "-" in every line: the range has no result.
    void ShowNone();

  private:
    std::vector<QLabel*> vl;  // the value labels, top to bottom
};
