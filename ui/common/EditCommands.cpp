/*
 * Provides the undo command for changes already made to a document, and the text helpers behind
 * the edit commands. DocumentChange holds one step to undo and one to redo, skips a redo while its
 * change stands, and merges with a later command of the same non-negative key. The table and panel
 * helpers give lines of tab-separated cells, each line ended by a newline: from a table's
 * selection, from a whole table with its header, or from the label grids of a panel.
 * FocusedTextCanRun and RunOnFocusedText both reach the line edit inside a spin box or editable
 * combo box, so they agree on the control they act on.
 */
#include "EditCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>
#include <climits>

DocumentChange::DocumentChange(const QString& text, Step undo, Step redo, int mergeKey)
    : QUndoCommand(text), undo_(std::move(undo)), redo_(std::move(redo)), mergeKey_(mergeKey) {}

void DocumentChange::undo() {
    // Cleared so that the next redo applies the change again.
    made_ = false;
    undo_();
}

void DocumentChange::redo() {
    // A redo while the change stands does nothing; after an undo it runs the redo step and marks
    // the change as made.
    if (made_) return;
    made_ = true;
    redo_();
}

// Merging keeps this command's undo step and takes the newer redo step, so one undo goes back
// before the whole run of edits. Example: typing 1, 12 and 123 under key 5 gives one command whose
// undo restores the value before 1 and whose redo sets 123. A negative key never merges.
bool DocumentChange::mergeWith(const QUndoCommand* other) {
    const auto* change = dynamic_cast<const DocumentChange*>(other);
    if (!change || mergeKey_ < 0 || change->mergeKey_ != mergeKey_) return false;
    redo_ = change->redo_;
    return true;
}

namespace {

QString CellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    if (!item) return {};
    QString text = item->text();
    // An empty checkable cell is written as "ja" or "nein" by its check state.
    if (text.isEmpty() && (item->flags() & Qt::ItemIsUserCheckable))
        return item->checkState() == Qt::Checked ? QStringLiteral("ja") : QStringLiteral("nein");
    // A tab or a line break would split the cell.
    text.replace(u'\t', u' ').replace(u'\n', u' ');
    return text;
}

QString PlainText(const QString& text, Qt::TextFormat format) {
    // Automatic text is stripped of markup only when it looks like markup; "m<sup>3</sup>" becomes
    // "m3".
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

}  // namespace

QString SelectedCellsText(const QTableWidget& table) {
    const QModelIndexList indexes =
        table.selectionModel() ? table.selectionModel()->selectedIndexes() : QModelIndexList();
    // Without a selection model, or with nothing selected, the text is empty.
    if (indexes.isEmpty()) return {};
    // The bounding rectangle of all selected cells: the least and greatest row and column.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QModelIndex& index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QString text;
    for (int row = top; row <= bottom; ++row) {
        // Hidden rows and columns are left out entirely, so the text matches what the table shows.
        if (table.isRowHidden(row)) continue;
        QStringList cells;
        for (int column = left; column <= right; ++column) {
            if (table.isColumnHidden(column)) continue;
            const bool isSelected = table.selectionModel()->isSelected(table.model()->index(row, column));
            // Unselected cells inside the rectangle stay empty so the columns line up. Example:
            // selecting "a" at (0,0) and "f" at (1,2) gives "a\t\t\n\t\tf\n".
            cells.append(isSelected ? CellText(table, row, column) : QString());
        }
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QString WholeTableText(const QTableWidget& table) {
    QStringList header;
    for (int column = 0; column < table.columnCount(); ++column) {
        if (table.isColumnHidden(column)) continue;
        const QTableWidgetItem* item = table.horizontalHeaderItem(column);
        // Header text may carry markup or line breaks; both are flattened so the header stays one
        // line.
        header.append(item ? PlainText(item->text(), Qt::AutoText).replace(u'\n', u' ') : QString());
    }
    QString text = header.join(u'\t') + u'\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        if (table.isRowHidden(row)) continue;
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            if (!table.isColumnHidden(column)) cells.append(CellText(table, row, column));
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

QString PanelRowsText(const QWidget& panel) {
    QString text;
    // findChildren searches every level, so grids of nested widgets count; a grid whose widget is
    // hidden within the panel is skipped.
    for (const QGridLayout* grid : panel.findChildren<QGridLayout*>()) {
        const QWidget* owner = grid->parentWidget();
        if (owner && owner != &panel && !owner->isVisibleTo(&panel)) continue;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList cells;
            bool any = false;
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QLayoutItem* item = grid->itemAtPosition(row, column);
                const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
                // A label spanning several columns counts once.
                int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
                // getItemPosition gives the column where the item starts; a label spanning several
                // columns is found again at its later columns, which are then skipped.
                if (item) grid->getItemPosition(grid->indexOf(item->widget()), &r, &c, &rowSpan, &columnSpan);
                if (item && c != column) continue;
                // Hidden labels, other widgets and empty places give empty cells, so each text
                // keeps its column. Example: a label spanning columns 0 and 1 of a three-column
                // grid gives its text and then one cell for column 2.
                if (label && !label->isHidden()) {
                    cells.append(PlainText(label->text(), label->textFormat()).simplified());
                    any = true;
                } else {
                    cells.append(QString());
                }
            }
            // Trailing empty cells are dropped, and a row without any shown label is not written
            // at all.
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            if (any && !cells.isEmpty()) text += cells.join(u'\t') + u'\n';
        }
    }
    return text;
}

namespace {

QLineEdit* LineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
    // A spin box holds its text in an inner line edit; a combo box has one only when it is
    // editable, otherwise null.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return nullptr;
}

}  // namespace

bool FocusedTextCanRun(EditCommand command) {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = LineEditOf(focus)) {
        // A field whose echo mode is not Normal offers none of the three commands.
        const bool selected = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
        switch (command) {
            case EditCommand::Copy:
                return selected;
            case EditCommand::Cut:
            case EditCommand::Delete:
                return selected && !edit->isReadOnly();
            default:
                // Undo, redo, paste and "Ergebnis kopieren" are not handled here.
                return false;
        }
    }
    if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        const bool selected = text->textCursor().hasSelection();
        return command == EditCommand::Copy
                   ? selected
                   : (command == EditCommand::Cut || command == EditCommand::Delete) && selected &&
                         !text->isReadOnly();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        const bool selected = plain->textCursor().hasSelection();
        return command == EditCommand::Copy
                   ? selected
                   : (command == EditCommand::Cut || command == EditCommand::Delete) && selected &&
                         !plain->isReadOnly();
    }
    // Any other focused widget, or none, offers no text command.
    return false;
}

void RunOnFocusedText(EditCommand command) {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = LineEditOf(focus)) {
        if (command == EditCommand::Copy) edit->copy();
        if (command == EditCommand::Cut) edit->cut();
        if (command == EditCommand::Delete) edit->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        if (command == EditCommand::Copy) text->copy();
        if (command == EditCommand::Cut) text->cut();
        // Delete goes through a copy of the text cursor, which still edits the document; the
        // read-only check is made here because removing through the cursor does not make it.
        if (command == EditCommand::Delete && !text->isReadOnly()) text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (command == EditCommand::Copy) plain->copy();
        if (command == EditCommand::Cut) plain->cut();
        if (command == EditCommand::Delete && !plain->isReadOnly()) plain->textCursor().removeSelectedText();
    }
}
