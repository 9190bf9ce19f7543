#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "Importer.h"

// The rows and readings that an import did not take over: line, probe (empty for a whole row)
// and the German reason, in file order.
class DroppedRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { LineColumn, ProbeColumn, ReasonColumn, ColumnCount };

    explicit DroppedRowsModel(QObject* parent = nullptr);

    // Shows the dropped rows of a result (nullptr or a failed import: none).
    void setResult(std::shared_ptr<const ImportResult> result);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const ImportResult> result_;
};
