#include "ConcentrationTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "FormControls.h"
#include "LocalNumbers.h"

namespace {

// Property of a cell editor: the table row (from 0) it edits.
constexpr char kEditorRow[] = "editorRow";

// Hands what an editor confirms to the table, which checks it before it enters the cell.
class CellEntryDelegate : public QStyledItemDelegate {
  public:
    explicit CellEntryDelegate(ConcentrationTable* table) : QStyledItemDelegate(table), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->setProperty(kEditorRow, index.row());
        return editor;
    }

    // A reading shows two decimals; the cell keeps the number as entered or read, which the
    // editor, the evaluation and a copy take.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        if (const NumberReading reading = ReadNumberText(value.toString());
            reading.kind == NumberReading::Kind::Number)
            return FormatLocalFixed(reading.value, 0, 2);
        return QStyledItemDelegate::displayText(value, locale);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (const auto* edit = qobject_cast<QLineEdit*>(editor))
            table_->takeEntry(index.row() + 1, edit->text());
    }

  private:
    ConcentrationTable* table_;
};

}  // namespace

ConcentrationTable::ConcentrationTable(int rows, QWidget* parent) : QTableWidget(rows, 1, parent) {
    setObjectName(QStringLiteral("GridKonz"));
    SetHint(this, QStringLiteral("Messreihe der O2-Konzentration"), 1104);
    setHorizontalHeaderLabels({QString()});
    setItemDelegate(new CellEntryDelegate(this));
    // No edit on a click of the selected cell: its delayed editor would replace the one that
    // the next keystroke opens, and the typed value would be lost.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    setFrameShape(QFrame::NoFrame);
    QHeaderView* rowHeader = verticalHeader();
    rowHeader->setMinimumSectionSize(10);
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    rowHeader->setDefaultSectionSize(19);  // 18 pixels of row and one of grid line
    rowHeader->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowHeader->setFixedWidth(48);
    QHeaderView* columns = horizontalHeader();
    columns->setMinimumSectionSize(10);
    columns->setFixedHeight(19);
    columns->setStretchLastSection(true);
    QFont cellFont = font();
    cellFont.setBold(false);
    setFont(cellFont);
    for (int r = 0; r < rows; ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(r, 0, item);
    }
}

QLineEdit* ConcentrationTable::openEditor() const {
    if (state() != QAbstractItemView::EditingState) return nullptr;
    for (QLineEdit* edit : viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->property(kEditorRow).isValid()) return edit;
    return nullptr;
}

void ConcentrationTable::commitOpenEditor() {
    if (QLineEdit* edit = openEditor()) {
        commitData(edit);
        closeEditor(edit, QAbstractItemDelegate::NoHint);
    }
}

void ConcentrationTable::discardOpenEditor() {
    if (QLineEdit* edit = openEditor()) closeEditor(edit, QAbstractItemDelegate::RevertModelCache);
}

bool ConcentrationTable::takeEntry(int row, const QString& entry) {
    QTableWidgetItem* cell = item(row - 1, 0);
    if (!cell) return false;
    const NumberReading reading = ReadNumberText(entry);
    if (reading.kind == NumberReading::Kind::Ambiguous || reading.kind == NumberReading::Kind::NoNumber) {
        emit entryRefused(NumberRefusal(entry, reading) +
                          QStringLiteral(" Der Wert in Zeile %1 wurde nicht geändert.").arg(row));
        return false;
    }
    const QString text = LocalNumberText(entry, reading);
    if (text != cell->text()) {
        cell->setText(text);
        emit cellEdited(row);
    }
    return true;
}

void ConcentrationTable::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        MoveToNextRow();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void ConcentrationTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in the editor confirms with SubmitModelCache; leaving the row does too, but then the
    // current row is already another one.
    const bool confirmedByEnter = hint == QAbstractItemDelegate::SubmitModelCache &&
                                  editor->property(kEditorRow).toInt() == currentRow();
    QTableWidget::closeEditor(editor, hint);
    if (confirmedByEnter) MoveToNextRow();
}

void ConcentrationTable::MoveToNextRow() {
    const int row = currentRow();
    if (row + 1 < rowCount())
        setCurrentCell(row + 1, 0);
    else
        emit lastRowConfirmed();
}
