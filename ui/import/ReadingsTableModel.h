#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <utility>
#include <vector>

#include "Importer.h"

// The readings of an import as a table: one row per reading, all probes together in the order
// of their lines in the file, with the line, the probe, the time (s from the probe's first
// reading, to 1 ms) and the value (mg/l, as written). The texts of a row are made when the view
// asks for them, so that a file of 100,000 readings shows at once.
class ReadingsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { LineColumn, ProbeColumn, TimeColumn, ValueColumn, ColumnCount };

    explicit ReadingsTableModel(QObject* parent = nullptr);

    // Shows the readings of a result (nullptr or a failed import: none).
    void setResult(std::shared_ptr<const ImportResult> result);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const ImportResult> result_;
    std::vector<std::pair<int, int>> rows_;  // (probe, reading) of each row, in file order
};
