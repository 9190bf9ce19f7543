#pragma once

#include <QWidget>

class AsceSummaryPanel;
class QCheckBox;
class QLabel;
class QTabBar;
class TEditFloat;
class TestSummaryPanel;

// The two evaluations of a test in the side panel of a test window: the program's own (heading
// "Versuch": cs20 and the summary panel) and the one by ASCE/EWRI 2-06 (heading "ASCE/EWRI 2-06"),
// either as two tabs "tabAuswertung" or side by side in two columns, as the user chooses with the
// check box "cbNebeneinander". Side by side needs room for both columns: where the window does not
// give it, the two stand as tabs, and side by side again once there is room.
class SummaryArea : public QWidget {
    Q_OBJECT
  public:
    // The width of one evaluation's column, pixels.
    static constexpr int ColumnWidth = 264;
    static constexpr int ColumnSpacing = 6;
    // The width of both columns side by side.
    static constexpr int ColumnsWidth = 2 * ColumnWidth + ColumnSpacing;

    explicit SummaryArea(QWidget* parent = nullptr);

    TEditFloat* csField() const { return csField_; }
    TestSummaryPanel* summaryPanel() const { return summaryPanel_; }
    AsceSummaryPanel* ascePanel() const { return ascePanel_; }
    QCheckBox* sideBySideBox() const { return sideBySide_; }
    QTabBar* tabBar() const { return tabs_; }

    // The user's choice: side by side where there is room.
    bool SideBySide() const;
    // Shows the evaluations side by side or as tabs, without reporting it as the user's choice.
    void SetSideBySide(bool sideBySide);
    // Whether the window has room for both columns beside its other parts.
    void SetRoomForColumns(bool room);
    // The evaluations stand side by side now.
    bool ShowsColumns() const;

  signals:
    // The user chose to see the evaluations side by side (true) or as tabs (false).
    void sideBySideChosen(bool sideBySide);

  private:
    void Arrange();

    bool roomForColumns_ = true;
    QCheckBox* sideBySide_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QWidget* ownColumn_ = nullptr;   // heading "Versuch", cs20 and the summary panel
    QWidget* asceColumn_ = nullptr;  // heading "ASCE/EWRI 2-06" and its panel
    QLabel* ownHeading_ = nullptr;
    QLabel* asceHeading_ = nullptr;
    TEditFloat* csField_ = nullptr;
    TestSummaryPanel* summaryPanel_ = nullptr;
    AsceSummaryPanel* ascePanel_ = nullptr;
};
