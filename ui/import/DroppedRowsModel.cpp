/*
 * Shows the readings an import dropped as a flat table with three columns. It holds a shared
 * pointer to the result and reads result_->dropped whenever a view asks, so a new result appears
 * only after setResult, whose model reset tells attached views to reload.
 */
#include "DroppedRowsModel.h"

#include "LocalNumbers.h"
#include "MessageText.h"

DroppedRowsModel::DroppedRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void DroppedRowsModel::setResult(std::shared_ptr<const ImportResult> result) {
    beginResetModel();
    // A null or failed result is stored as nullptr, which gives zero rows, so data never
    // dereferences it.
    result_ = result && result->ok() ? std::move(result) : nullptr;
    endResetModel();
}

int DroppedRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !result_ ? 0 : static_cast<int>(result_->dropped.size());
}

int DroppedRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DroppedRowsModel::data(const QModelIndex& index, int role) const {
    // The check against rowCount also covers a null result_, because rowCount is 0 then.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole && index.column() == LineColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The tooltip carries the same text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const DroppedReading& d = result_->dropped[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case LineColumn:
            return d.line;
        case ProbeColumn:
            return FromUtf8View(d.probe);
        case ReasonColumn:
            return FromUtf8View(MessageText(d.reason));
        default:
            return {};
    }
}

QVariant DroppedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    switch (section) {
        case LineColumn:
            return QStringLiteral("Zeile");
        case ProbeColumn:
            return QStringLiteral("Sonde");
        case ReasonColumn:
            return QStringLiteral("Grund");
        default:
            return {};
    }
}
