#include "ProbeTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <algorithm>
#include <iterator>
#include <utility>

#include "FormControls.h"
#include "LocalNumbers.h"
#include "Quantities.h"
#include "ShownMessages.h"
#include "TestCharts.h"

namespace {

// Marks the program's own writing of cells for as long as it lives.
class FillingScope {
  public:
    explicit FillingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~FillingScope() { flag_ = was_; }
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

  private:
    bool& flag_;
    bool was_;
};

struct ColumnLayout {
    const char* caption;
    const char* hint;
    int width;
};

const ColumnLayout kColumns[ProbeTable::ColumnCount] = {
    {"", "Sonde geht in das Ergebnis des Versuchs ein\r\n(ohne Haken: ausgeschlossen, mit Grund)", 24},
    {"Sonde", "Name der Sonde (1 bis 20 Zeichen)", 124},  // a meter's serial number whole
    {"Position", "Lage der Sonde im Becken (zur Dokumentation)", 120},
    {"Werte", "Zahl der Messwerte der Sonde", 48},
    {"von", "Erster ausgewerteter Messwert", 40},
    {"bis", "Letzter ausgewerteter Messwert", 40},
    {"C0", "Berechnete O2-Konzentration am Beginn des Bereichs, mg/l", 48},
    {"C*", "Sättigungswert unter Versuchsbedingungen, mg/l", 48},
    {"α·kLa", "Belüftungskoeffizient unter Versuchsbedingungen, 1/h", 52},
    {"α·kLa20 (95 %)", "Belüftungskoeffizient bei 20 °C, 1/h,\r\nmit dem halben 95 %-Bereich der Anpassung",
     104},
    {"E.E.", "Standardabweichung der gemessenen von den berechneten O2-Konzentrationen, mg/l", 50},
    // The captions and hints of the values by ASCE/EWRI 2-06 come from the quantity table.
    {nullptr, nullptr, 92},
    {nullptr, nullptr, 92},
    {"Hinweise", "Hinweise der Sonde, bei einer ausgeschlossenen Sonde der Grund", 220},
};

// The widest that the position column is made, pixels.
constexpr int kWidestPosition = 180;

// The columns of a probe's result and the quantity each shows; ProbeTableInterval with the
// half-width of its 95 % interval.
struct ResultColumn {
    ProbeTable::Column column;
    Quantity quantity;
};
constexpr ResultColumn kResultColumns[] = {{ProbeTable::C0, Quantity::C0},
                                           {ProbeTable::CX, Quantity::CX},
                                           {ProbeTable::KLA, Quantity::KLa},
                                           {ProbeTable::KLA20, Quantity::KLa20},
                                           {ProbeTable::EE, Quantity::EE}};
// The columns of a probe's values by ASCE/EWRI 2-06, in the order of AsceProbeQuantities().
constexpr ProbeTable::Column kAsceColumns[] = {ProbeTable::AsceKLA20, ProbeTable::AsceCINF20};

// A column's caption and hint: its own, or that of its quantity by ASCE/EWRI 2-06.
std::pair<QString, QString> HeaderOf(int column) {
    const std::span<const Quantity> asce = AsceProbeQuantities();
    for (std::size_t k = 0; k < asce.size() && k < std::size(kAsceColumns); ++k) {
        if (kAsceColumns[k] != column) continue;
        const QuantityInfo& info = InfoOf(asce[k]);
        return {FromUtf8View(info.caption),
                FromUtf8View(info.hint) + QStringLiteral(", ") + FromUtf8View(info.unit)};
    }
    return {QString::fromUtf8(kColumns[column].caption), QString::fromUtf8(kColumns[column].hint)};
}

QIcon ColorIcon(const QColor& color) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(130));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

QString Number(const std::optional<double>& v, int decimals) {
    return v ? FormatLocalFixed(*v, 0, decimals) : QStringLiteral("-");
}

}  // namespace

ProbeTable::ProbeTable(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("GridSonden"));
    SetHint(this, QStringLiteral("Sonden des Versuchs mit ihren Ergebnissen"), 1302);
    setColumnCount(ColumnCount);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < ColumnCount; ++c) {
        auto [caption, hint] = HeaderOf(c);
        auto* header = new QTableWidgetItem(caption);
        header->setToolTip(hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        setHorizontalHeaderItem(c, header);
        setColumnWidth(c, kColumns[c].width);
    }
    connect(this, &QTableWidget::itemChanged, this, &ProbeTable::CellChanged);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous && !filling_) emit currentProbeChanged(row);
    });
}

QTableWidgetItem* ProbeTable::Cell(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        // Only the check box, the name and the position take the user's edits.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (column == Included) flags |= Qt::ItemIsUserCheckable;
        if (column == Name || column == Position) flags |= Qt::ItemIsEditable;
        cell->setFlags(flags);
        if (column >= Values && column < Notes) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    return cell;
}

void ProbeTable::ShowTest(const MultiProbeTest& test, const TestEvaluation& evaluation) {
    const FillingScope filling(filling_);
    const int current = currentRow();
    setRowCount(static_cast<int>(test.probes.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const auto i = static_cast<std::size_t>(row);
        const std::vector<std::optional<AsceProbeValues>>& asce = evaluation.summary.asce.probeValues;
        ShowProbe(row, test.probes[i],
                  i < evaluation.probes.size() ? evaluation.probes[i] : ProbeEvaluation{},
                  i < asce.size() ? asce[i] : std::nullopt);
    }
    if (rowCount() > 0) setCurrentCell(std::clamp(current, 0, rowCount() - 1), Name);
    FitColumnsToContent();
}

void ProbeTable::FitColumnsToContent() {
    // Every column but the notes, which take the rest of the width, is as wide as its widest
    // entry or its caption: a meter's serial number shows whole, and so does every value.
    for (int c = 0; c < Notes; ++c)
        resizeColumnToContents(c);
    // A long position, free text, leaves room for the values; its tool tip shows it whole.
    setColumnWidth(Position, std::min(columnWidth(Position), kWidestPosition));
}

void ProbeTable::ShowProbe(int row, const ProbeSeries& probe, const ProbeEvaluation& e,
                           const std::optional<AsceProbeValues>& asce) {
    if (row < 0 || row >= rowCount()) return;
    // A probe shown by itself, not as a part of the whole test, may widen its columns.
    const bool byItself = !filling_;
    const FillingScope filling(filling_);
    Cell(row, Included)->setCheckState(probe.included ? Qt::Checked : Qt::Unchecked);
    QTableWidgetItem* name = Cell(row, Name);
    name->setText(QString::fromStdString(probe.name));
    name->setIcon(ColorIcon(ProbeColor(static_cast<std::size_t>(row))));
    // The whole name and position also where the user has made their column narrow.
    name->setToolTip(name->text());
    QTableWidgetItem* position = Cell(row, Position);
    position->setText(QString::fromStdString(probe.position));
    position->setToolTip(position->text());
    Cell(row, Values)->setText(QString::number(probe.values.size()));
    Cell(row, From)->setText(QString::number(probe.from));
    Cell(row, To)->setText(QString::number(probe.to));
    // A fit that did not converge shows its values, greyed, as the result page of a single probe does.
    const bool fitted = e.fit.has_value();
    for (const ResultColumn& c : kResultColumns) {
        const QuantityInfo& info = InfoOf(c.quantity);
        QString text;
        if (fitted) {
            const std::optional<double> value = ValueOf(info, e);
            text = Number(value, info.panelDecimals);
            const std::optional<Uncertainty> u = UncertaintyOf(info, e);
            if (c.quantity == ProbeTableInterval && value && u)
                text += QStringLiteral(" ± ") + FormatLocalFixed(u->halfWidth, 0, info.panelDecimals);
        }
        Cell(row, c.column)->setText(text);
    }
    // Only a probe that the test's summary takes has values by ASCE/EWRI 2-06.
    const std::span<const Quantity> asceQuantities = AsceProbeQuantities();
    for (std::size_t k = 0; k < asceQuantities.size() && k < std::size(kAsceColumns); ++k) {
        const QuantityInfo& info = InfoOf(asceQuantities[k]);
        Cell(row, kAsceColumns[k])->setText(Number(ValueOf(info, asce), info.panelDecimals));
    }

    QStringList notes;
    if (!probe.included) {
        notes.append(probe.reason.empty()
                         ? QStringLiteral("ausgeschlossen")
                         : QStringLiteral("ausgeschlossen: ") + QString::fromStdString(probe.reason));
    } else if (!e.valid && e.quality) {
        notes.append(QStringLiteral("ohne Ergebnis: Anpassung ") + ShownText(StopReason(e.quality->stop)));
    } else if (!e.valid) {
        notes.append(QStringLiteral("ohne Ergebnis"));
    }
    notes.append(ShownTexts(e.notes));
    notes.append(ShownTexts(e.qualityNotes));
    QTableWidgetItem* notesCell = Cell(row, Notes);
    notesCell->setText(notes.join(QStringLiteral("; ")));
    // A tooltip reads markup; an excluded probe's reason stands as the user wrote it.
    notesCell->setToolTip(Qt::convertFromPlainText(notes.join(QLatin1Char('\n')), Qt::WhiteSpaceNormal));
    notesCell->setForeground(notes.isEmpty() ? QBrush(Qt::black) : QBrush(QColor(200, 0, 0)));
    // An excluded probe's values stand back, and so do those of a fit that gives the test no result.
    const QBrush text = probe.included ? QBrush(Qt::black) : QBrush(QColor(140, 140, 140));
    for (int c = Name; c < Notes; ++c)
        Cell(row, c)->setForeground(text);
    if (probe.included && !e.valid) {
        for (int c = C0; c < Notes; ++c)
            Cell(row, c)->setForeground(QBrush(QColor(140, 140, 140)));
    }
    if (byItself) FitColumnsToContent();
}

void ProbeTable::ShowNoAsceValues() {
    const FillingScope filling(filling_);
    for (int row = 0; row < rowCount(); ++row)
        for (ProbeTable::Column column : kAsceColumns)
            Cell(row, column)->setText(QString());
}

void ProbeTable::CellChanged(QTableWidgetItem* cell) {
    if (filling_) return;
    const int row = cell->row();
    switch (cell->column()) {
        case Included:
            emit includedToggled(row, cell->checkState() == Qt::Checked);
            break;
        case Name:
            emit nameEdited(row, cell->text());
            break;
        case Position:
            emit positionEdited(row, cell->text());
            break;
        default:
            break;
    }
}
