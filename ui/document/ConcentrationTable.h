#pragma once

#include <QAbstractItemDelegate>
#include <QTableWidget>

class QLineEdit;

// The concentration table "GridKonz": the row numbers 1 … MaxCCnt and one value column, edited as
// in a spreadsheet. A click only selects a cell; typing opens its editor with the key typed, F2
// or a double click opens it on the cell's text, and Enter confirms the entry and moves on to
// the next row. A confirmed entry is read with either decimal separator and stored in the user's
// number format; one that is no number or is ambiguous is refused, and the cell keeps its text.
class ConcentrationTable : public QTableWidget {
    Q_OBJECT
  public:
    explicit ConcentrationTable(int rows, QWidget* parent = nullptr);

    // The cell editor while one is open, else nullptr.
    QLineEdit* openEditor() const;
    // Confirms the open editor's entry into its cell and closes the editor.
    void commitOpenEditor();
    // Closes the open editor without taking its entry.
    void discardOpenEditor();

    // Takes a confirmed entry of a row (from 1) into its cell; false, after entryRefused, when
    // it is no number or an ambiguous one.
    bool takeEntry(int row, const QString& entry);

  signals:
    // The user changed the text of a cell (row from 1).
    void cellEdited(int row);
    // An entry was refused; the message names it. Reported after the edit has ended.
    void entryRefused(const QString& message);
    // Enter on the last row confirmed it, with no row to move on to.
    void lastRowConfirmed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void MoveToNextRow();
};
