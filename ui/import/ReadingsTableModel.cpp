/*
 * Presents an import result as a flat table of readings, built only for a successful result.
 * setResult flattens every probe's readings into (probe, reading) index pairs. It then sorts them
 * by their line in the file, and data turns a pair into text only when the view asks for a cell.
 * result_ is kept alive through the shared pointer, so the pairs stay valid until the next
 * setResult.
 */
#include "ReadingsTableModel.h"

#include <QLocale>
#include <algorithm>

#include "LocalNumbers.h"

namespace {

// The shortest text that reads back as the value, with at least the two decimals that meters
// write for mg/l: the number as the file wrote it ("0,40", "0,901").
QString ValueText(double v) {
    // Example in a German locale: 0.4 gives "0,4", which is padded to "0,40"; 3 gives "3", then
    // "3," and then "3,00"; 0.901 stays "0,901".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(v, 'f', QLocale::FloatingPointShortest);
    const QString point = locale.decimalPoint();
    qsizetype at = text.indexOf(point);
    if (at < 0) {
        at = text.size();
        text += point;
    }
    while (text.size() - at - point.size() < 2)
        text += QLatin1Char('0');
    return text;
}

}  // namespace

ReadingsTableModel::ReadingsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReadingsTableModel::setResult(std::shared_ptr<const ImportResult> result) {
    // The reset brackets the swap of result_ and rows_, so views drop every old index before it
    // can outlive the data.
    beginResetModel();
    result_ = std::move(result);
    rows_.clear();
    // A failed result is kept but gives no rows.
    if (result_ && result_->ok()) {
        std::size_t count = 0;
        for (const ImportedProbe& p : result_->probes)
            count += p.values.size();
        rows_.reserve(count);
        for (std::size_t k = 0; k < result_->probes.size(); ++k)
            for (std::size_t j = 0; j < result_->probes[k].values.size(); ++j)
                rows_.emplace_back(static_cast<int>(k), static_cast<int>(j));
        // By line; the probes of one line in their order.
        const auto& probes = result_->probes;
        // Stable, so readings on the same line stay in probe order. Probes 0 and 1, each on lines
        // {5, 6}, give the rows (0,0), (1,0), (0,1), (1,1).
        std::stable_sort(rows_.begin(), rows_.end(), [&probes](const auto& a, const auto& b) {
            return probes[a.first].lines[a.second] < probes[b.first].lines[b.second];
        });
    }
    endResetModel();
}

int ReadingsTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReadingsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ReadingsTableModel::data(const QModelIndex& index, int role) const {
    // Guards the access to rows_ below.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == ProbeColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Rows are only ever used at an index below rows_.size(), so result_ is non-null here.
    if (role != Qt::DisplayRole) return {};
    const auto [k, j] = rows_[static_cast<std::size_t>(index.row())];
    const ImportedProbe& p = result_->probes[static_cast<std::size_t>(k)];
    const auto at = static_cast<std::size_t>(j);
    switch (index.column()) {
        case LineColumn:
            return p.lines[at];
        case ProbeColumn:
            return FromUtf8View(p.name);
        case TimeColumn:
            return FormatLocalFixed(p.times[at], 0, 3);
        case ValueColumn:
            return ValueText(p.values[at]);
        default:
            return {};
    }
}

QVariant ReadingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
        case LineColumn:
            return QStringLiteral("Zeile");
        case ProbeColumn:
            return QStringLiteral("Sonde");
        case TimeColumn:
            return QStringLiteral("Zeit [s]");
        case ValueColumn:
            return QStringLiteral("O2 [mg/l]");
        default:
            return {};
    }
}
