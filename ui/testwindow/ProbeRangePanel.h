#pragma once

#include <QGroupBox>

#include "MultiProbeTest.h"
#include "TestEvaluation.h"

class QLabel;
class QPlainTextEdit;
class QSpinBox;

// The selected probe's part of a test window, "grpSonde": its value count, its range fields edVon
// and edBis (every change re-evaluates the probe at once) and its notes in red in "KommentarSonde".
class ProbeRangePanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit ProbeRangePanel(QWidget* parent = nullptr);

    // Shows a probe: name, count, range (limited to its readings) and notes. Setting the range
    // fields here reports no change.
    void ShowProbe(const ProbeSeries& probe, const ProbeEvaluation& evaluation);
    // Shows the notes of the probe's evaluation after a change of its range.
    void ShowNotes(const ProbeSeries& probe, const ProbeEvaluation& evaluation);
    // No probe selected: everything empty and disabled.
    void ShowNone();

    QSpinBox* rangeStart() const { return rangeStart_; }
    QSpinBox* rangeEnd() const { return rangeEnd_; }

  signals:
    void rangeStartChanged(int value);  // edVon changed by the user
    void rangeEndChanged(int value);    // edBis changed by the user

  private:
    QLabel* countLabel_ = nullptr;     // "lbAnz"
    QSpinBox* rangeStart_ = nullptr;   // "edVon"
    QSpinBox* rangeEnd_ = nullptr;     // "edBis"
    QPlainTextEdit* notes_ = nullptr;  // "KommentarSonde"
    bool showing_ = false;             // the program sets the fields
};
