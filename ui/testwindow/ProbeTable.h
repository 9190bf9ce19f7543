#pragma once

#include <QTableWidget>

#include "MultiProbeTest.h"
#include "TestEvaluation.h"

// The probe table "GridSonden" of a test window: one row per probe with whether it is included
// (a check box), its name in its colour, position, value count, range, C0, C*, α·kLa, α·kLa20 with
// its 95 % interval, E.E., its KLa20 and C*∞20 by ASCE/EWRI 2-06 (AsceProbeQuantities) and its notes
// (or the reason it is excluded). A fit that did not
// converge shows its values in grey and its stop reason first among the notes: the probe gives
// the test no result. Name and position are edited in place; the rest follows the test.
class ProbeTable : public QTableWidget {
    Q_OBJECT
  public:
    enum Column {
        Included,
        Name,
        Position,
        Values,
        From,
        To,
        C0,
        CX,
        KLA,
        KLA20,
        EE,
        AsceKLA20,
        AsceCINF20,
        Notes,
        ColumnCount
    };

    explicit ProbeTable(QWidget* parent = nullptr);

    // Fills every row anew (one per probe).
    void ShowTest(const MultiProbeTest& test, const TestEvaluation& evaluation);
    // Refreshes the row of one probe; `asce` holds its values by ASCE/EWRI 2-06, if it has them.
    void ShowProbe(int row, const ProbeSeries& probe, const ProbeEvaluation& evaluation,
                   const std::optional<AsceProbeValues>& asce);

    // Empties every row's values by ASCE/EWRI 2-06 (while the test is being evaluated).
    void ShowNoAsceValues();

    // The probe of the current row; −1 without one.
    int currentProbe() const { return currentRow(); }

  signals:
    // The user ticked or cleared a probe's check box; the box already shows the new state.
    void includedToggled(int row, bool included);
    // The user finished editing a probe's name or position.
    void nameEdited(int row, const QString& name);
    void positionEdited(int row, const QString& position);
    // Another probe became the current one.
    void currentProbeChanged(int row);

  private:
    void CellChanged(QTableWidgetItem* item);
    void FitColumnsToContent();
    QTableWidgetItem* Cell(int row, int column);

    bool filling_ = false;  // the program is writing cells
};
