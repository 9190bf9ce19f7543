#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>

class QTableWidget;
class QWidget;

// The commands of the "Bearbeiten" menu, which the frame hands to the active document window.
enum class EditCommand { Undo, Redo, Cut, Copy, Paste, Delete, CopyResult };

// A change of a document, made already when it is pushed onto the document's undo stack: undo
// and redo run the document's operations with the old and with the new value. Changes of the same
// merge key that follow each other (the letters typed into one field) are undone as one.
class DocumentChange : public QUndoCommand {
  public:
    using Step = std::function<void()>;
    DocumentChange(const QString& text, Step undo, Step redo, int mergeKey = -1);

    void undo() override;
    void redo() override;
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    Step undo_;
    Step redo_;
    int mergeKey_;
    bool made_ = true;  // the change is made: the first redo, on the push, has nothing to do
};

// The selected cells of a table as tab-separated rows, one line each, in the cells' own texts (numbers
// in the user's number format, so that a spreadsheet takes them as numbers); a cell with a check box
// and no text as "ja" or "nein". Cells of the selection's bounding rectangle that are not selected
// stay empty. Empty without a selection.
QString SelectedCellsText(const QTableWidget& table);
// Every row of a table with its header line, tab-separated, as SelectedCellsText writes cells.
QString WholeTableText(const QTableWidget& table);
// The lines of a panel of values: for each row of each grid of the panel, its label texts (caption,
// value, unit) tab-separated, rich captions as plain text; rows without a visible label are left out.
QString PanelRowsText(const QWidget& panel);

// Cut, copy, paste and delete of the focused text field (also the editor of a spin, date or combo
// field) or text box; whether one of them can act there now.
bool FocusedTextCanRun(EditCommand command);
void RunOnFocusedText(EditCommand command);
