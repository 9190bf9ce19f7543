#include "SeriesPage.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ChartSetup.h"
#include "Codepage.h"
#include "ConcentrationTable.h"
#include "DialogService.h"
#include "Evaluate.h"
#include "FormControls.h"
#include "LocalNumbers.h"
#include "TEditFloat.h"

namespace {

// The number a cell holds, its text read with either decimal separator; an ambiguous text holds none.
std::optional<double> ReadCellNumber(const QString& text) {
    const NumberReading reading = ReadNumberText(text);
    if (reading.kind == NumberReading::Kind::Number) return reading.value;
    return std::nullopt;
}

}  // namespace

SeriesPage::SeriesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetM"));
    auto* box = new QVBoxLayout(this);
    // The table starts 96 pixels down, so that whole rows fill the page below it.
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    edMessBez = new QLineEdit(this);
    edMessBez->setObjectName(QStringLiteral("edMessBez"));
    edMessBez->setMaxLength(6);
    SetHint(edMessBez, QStringLiteral("Bezeichnung der Sonde\r\nbzw. der Messstelle\r\n(zur Dokumentation)"),
            1101);
    edCS = NewFloatField(QStringLiteral("edCS"), this);
    SetHint(
        edCS,
        QStringLiteral("Sauerstoff-Sättigungswert bei 20 Grad C (ohne Angabe wird Standardwert verwendet)"),
        1102);
    edInterv = NewSpinField(QStringLiteral("edInterv"), 1, 86400, this);
    SetHint(edInterv, QStringLiteral("Zeitabstand der Messwerte \r\nin der Konzentrationstabelle"), 1103);

    grid->addWidget(NewLabel(QStringLiteral("lbSondBez"), QStringLiteral("Bezeichn."), this), 0, 0);
    grid->addWidget(edMessBez, 0, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbCS20"), QStringLiteral("cs20"), this), 1, 0);
    grid->addWidget(edCS, 1, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbEinhCS20"), QStringLiteral("mg/l"), this), 1, 2);
    grid->addWidget(NewLabel(QStringLiteral("lbIntv"), QStringLiteral("Intervall"), this), 2, 0);
    grid->addWidget(edInterv, 2, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbEinhIntv"), QStringLiteral("Sek."), this), 2, 2);
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);
    box->addWidget(NewLabel(QStringLiteral("lbTabO2"), QStringLiteral("O2-Konzentrationen"), this));
    GridKonz = new ConcentrationTable(MaxCCnt, this);
    box->addWidget(GridKonz);
    box->addStretch(1);
    CreateChartPage();

    connect(edMessBez, &QLineEdit::textChanged, this, &SeriesPage::entryChanged);
    connect(edCS, &QLineEdit::textChanged, this, &SeriesPage::entryChanged);
    connect(edInterv, &QSpinBox::valueChanged, this, [this] { edIntervChange(); });
    // A new series: one value a minute, an empty table.
    FMesstakt = 60;
    edInterv->setValue(60);
    ClearSeries();
    // The table starts on its first cell, as a grid does, without a selection event.
    GridKonz->setCurrentCell(0, 0);
    connect(GridKonz, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int previousRow, int) {
                if (row < 0) return;
                // After a paste the row to commit lies past the pasted ones; the row left may
                // have been typed into meanwhile.
                if (previousRow >= 0 && previousRow + 1 != FLastRow && CommitRow(previousRow + 1))
                    emit seriesEdited();
                GridKonzSelectCell(column + 1, row + 1);
            });
    connect(GridKonz, &ConcentrationTable::cellEdited, this, &SeriesPage::seriesEdited);
    // Enter on the last row commits it in place.
    connect(GridKonz, &ConcentrationTable::lastRowConfirmed, this,
            [this] { GridKonzSelectCell(1, GridKonz->currentRow() + 1); });
    // Shown once the cell's edit has ended.
    connect(
        GridKonz, &ConcentrationTable::entryRefused, this,
        [this](const QString& message) { DialogService::instance().error(this, message); },
        Qt::QueuedConnection);
    FLastRow = 1;
    FiMax = 0;
}

void SeriesPage::CreateChartPage() {
    PageM = new QWidget(this);
    PageM->setObjectName(QStringLiteral("PageM"));
    auto* m = new QVBoxLayout(PageM);
    m->setContentsMargins(0, 0, 0, 0);
    ChartMView = NewChartView(CreateRawChart(), PageM);
    SetHint(ChartMView,
            QStringLiteral("Darstellung der ausgewerteten Messreihe\r\nund der Ausgleichsfunktion"), 1202);
    m->addWidget(ChartMView);
    SeriesM = qobject_cast<QScatterSeries*>(FindSeries(*ChartMView->chart(), QStringLiteral("SeriesM")));
    // Queued: the chart must finish handling the click before the series it draws changes.
    connect(
        SeriesM, &QXYSeries::clicked, this,
        [this](const QPointF& p) {
            // The clicked value point; hidden (null) points emit nothing.
            for (int k = 0; k < MaxCCnt && k < SeriesM->count(); ++k)
                if (valuePoint_[k] && SeriesM->at(k) == p) return SeriesMClickPointer(k);
        },
        Qt::QueuedConnection);
}

QList<QWidget*> SeriesPage::TabOrder() const {
    return {edMessBez, edCS, edInterv, GridKonz};
}

void SeriesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void SeriesPage::FormResize() {
    // The table shows whole rows only: 18 pixels of row and one of grid line each, header included.
    const int h = std::max(0, (height() - 100) / 19) * 19 + 1;
    GridKonz->setFixedHeight(h);
}

void SeriesPage::SeriesMClickPointer(int ValueIndex) {
    // Moving the current row raises the table's selection event, which commits the row left.
    GridKonz->setCurrentCell(ValueIndex, 0);
}

QString SeriesPage::CellText(int row) const {
    if (row < 1 || row > MaxCCnt) return {};
    const QTableWidgetItem* item = GridKonz->item(row - 1, 0);
    return item ? item->text() : QString();
}

void SeriesPage::SetCellText(int row, const QString& text) {
    if (row < 1 || row > MaxCCnt) return;
    GridKonz->item(row - 1, 0)->setText(text);
}

void SeriesPage::ShowProbeData(const TDaten& d) {
    edMessBez->setText(QString::fromStdString(Cp1252ToUtf8(d.SondBez.str())));
    // A long name is shown from its start.
    edMessBez->setCursorPosition(0);
    if (std::isfinite(d.Interv))
        edInterv->setValue(static_cast<int>(std::clamp(std::nearbyint(d.Interv), 0.0, 1e6)));
    edCS->setValue(d.CS);
}

void SeriesPage::ShowValues(const TDaten& d) {
    ClearSeries();
    // Each value goes to the table row of its time; a value that has no row is left out.
    QList<QPointF> points = SeriesM->points();
    int lastRow = -1;
    double lastTime = 0;
    const int count = std::min<int>(d.AnzWert, MaxCCnt);
    for (int i = 1; i <= count; ++i) {
        const double t = d.T[i];
        if (!(d.Interv > 0) || !std::isfinite(t) || !std::isfinite(d.C[i])) continue;
        const double row = std::trunc(t / d.Interv);
        if (row < 0 || row >= MaxCCnt) continue;
        const int k = static_cast<int>(row);
        SetCellText(k + 1, FormatLocalGeneral(d.C[i], 9));
        points[k] = QPointF(t, d.C[i]);
        valuePoint_[k] = true;
        lastRow = std::max(lastRow, k);
        lastTime = std::max(lastTime, t);
    }
    ReplaceRawSeries(points);
    if (lastRow >= 0) {
        FiMax = lastRow;
        SetRawBottomMax(lastTime);
    }
    SeriesM->setMarkerSize(MarkerPixelSize(MarkerSizeForSpan(d.AnzWert)));
}

void SeriesPage::CollectSeries(TDaten& d) const {
    d.Interv = edInterv->value();
    d.CS = edCS->Value();
    d.SondBez = Utf8ToCp1252(edMessBez->text().toStdString());
    // Only rows holding a number become values; an empty row leaves a gap in time.
    int n = 0;
    for (int r = 1; r <= FiMax + 1 && r <= MaxCCnt; ++r) {
        if (const auto v = ReadCellNumber(CellText(r))) {
            ++n;
            d.C[n] = *v;
            d.T[n] = (r - 1) * d.Interv;
        }
    }
    d.AnzWert = static_cast<uint16_t>(n);
}

void SeriesPage::ClearSeries() {
    for (int r = 1; r <= MaxCCnt; ++r)
        SetCellText(r, QString());
    QList<QPointF> points;
    points.reserve(MaxCCnt);
    for (int k = 0; k < MaxCCnt; ++k)
        points.append(QPointF(k, 0));
    valuePoint_.fill(false);
    ReplaceRawSeries(points);
}

void SeriesPage::ReplaceRawSeries(const QList<QPointF>& points) {
    SeriesM->replace(points);
    // Null points stay in the series (indices are table rows) but are not drawn.
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> hidden;
    for (int k = 0; k < points.size() && k < MaxCCnt; ++k)
        if (!valuePoint_[k]) hidden[k][QXYSeries::PointConfiguration::Visibility] = false;
    SeriesM->setPointsConfiguration(hidden);
    UpdateRawLeftAxis();
}

void SeriesPage::SetRawPoint(int k, double x, double y, bool isValue) {
    if (k < 0 || k >= MaxCCnt || k >= SeriesM->count()) return;
    valuePoint_[k] = isValue;
    SeriesM->replace(k, QPointF(x, y));
    if (isValue)
        SeriesM->clearPointConfiguration(k, QXYSeries::PointConfiguration::Visibility);
    else
        SeriesM->setPointConfiguration(k, QXYSeries::PointConfiguration::Visibility, false);
    UpdateRawLeftAxis();
}

void SeriesPage::SetRawBottomMax(double seconds) {
    // An axis needs some width even before the first value.
    SetRangeFromZero(*RawBottomAxis(*ChartMView->chart()), seconds > 0 ? seconds : std::max(1, FMesstakt));
}

void SeriesPage::UpdateRawLeftAxis() {
    double top = 0;
    for (int k = 0; k < MaxCCnt && k < SeriesM->count(); ++k)
        if (valuePoint_[k]) top = std::max(top, SeriesM->at(k).y());
    SetNiceRange(*LeftAxis(*ChartMView->chart()), 0, std::max(top, 1.0));
}

void SeriesPage::GridKonzSelectCell(int, int Row) {
    const bool changed = CommitRow(FLastRow);
    FLastRow = Row;
    // Only a changed value counts as a change of the document; the shown result stays valid.
    if (changed) emit seriesEdited();
}

bool SeriesPage::CommitRow(int row) {
    const int k = row - 1;
    // After a paste down to the last row, the row left may lie past the table: no point there.
    if (k < 0 || k >= MaxCCnt || k >= SeriesM->count()) return false;
    const std::optional<double> v = ReadCellNumber(CellText(row));
    const bool changed = valuePoint_[k] != v.has_value() || (v && SeriesM->at(k).y() != *v);
    const double x = static_cast<double>(k) * edInterv->value();
    if (v) {
        SetRawPoint(k, x, *v, true);
        if (FiMax < k) {
            FiMax = k;
            SetRawBottomMax(x);
        }
    } else {
        SetRawPoint(k, 0, 0, false);
    }
    return changed;
}

void SeriesPage::edIntervChange() {
    const int interval = edInterv->value();
    QList<QPointF> points = SeriesM->points();
    double lastValueTime = 0;
    for (int k = 0; k < points.size(); ++k) {
        if (FMesstakt > 0) points[k].setX(points[k].x() * interval / FMesstakt);
        if (k < MaxCCnt && valuePoint_[k]) lastValueTime = std::max(lastValueTime, points[k].x());
    }
    if (!points.isEmpty()) SeriesM->replace(points);
    FMesstakt = interval;
    // The last committed value at the new interval, and every rescaled point stays in view.
    SetRawBottomMax(std::max(static_cast<double>(FiMax) * interval, lastValueTime));
    emit entryChanged();
}

void SeriesPage::PasteIntoTable() {
    // The column replaces whatever the open editor held.
    GridKonz->discardOpenEditor();
    const QString text = QApplication::clipboard()->text();
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // A line break after the last value ends no further line.
    if (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
    const int first = std::max(1, GridKonz->currentRow() + 1);
    const int fitting = std::min<int>(int(lines.size()), MaxCCnt - first + 1);
    QStringList cells;
    for (int i = 0; i < fitting; ++i) {
        const QString line = lines[i].toString();
        const NumberReading reading = ReadNumberText(line);
        if (reading.kind == NumberReading::Kind::Ambiguous || reading.kind == NumberReading::Kind::NoNumber) {
            DialogService::instance().error(
                this, QStringLiteral("Zeile %1 der Zwischenablage: %2 Es wurde nichts eingefügt.")
                          .arg(i + 1)
                          .arg(NumberRefusal(line, reading)));
            return;
        }
        cells.append(LocalNumberText(line, reading));
    }
    // Each value written is committed by moving the row to commit on, as leaving the row does.
    int line = first;
    for (const QString& cell : cells) {
        SetCellText(line, cell);
        ++line;
        GridKonzSelectCell(1, line);
    }
    if (!cells.isEmpty()) emit seriesEdited();
    int left = 0;
    for (qsizetype i = fitting; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) ++left;
    if (left > 0)
        DialogService::instance().information(
            this, QStringLiteral("Die Tabelle endet mit Zeile %1: %2 weitere Werte der Zwischenablage wurden "
                                 "nicht eingefügt.")
                      .arg(MaxCCnt)
                      .arg(left));
}

bool SeriesPage::HasTableFocus(const QWidget* focused) const {
    return focused && (focused == GridKonz || GridKonz->isAncestorOf(focused));
}

void SeriesPage::CommitPendingEntry() {
    GridKonz->commitOpenEditor();
    if (const int row = GridKonz->currentRow(); row >= 0 && CommitRow(row + 1)) emit seriesEdited();
}

QStringList SeriesPage::Readings() const {
    QStringList texts;
    texts.reserve(MaxCCnt);
    for (int r = 1; r <= MaxCCnt; ++r)
        texts.append(CellText(r));
    return texts;
}

bool SeriesPage::ShowReadings(const QStringList& readings) {
    bool changed = false;
    for (int r = 1; r <= MaxCCnt && r <= readings.size(); ++r) {
        if (CellText(r) == readings[r - 1]) continue;
        SetCellText(r, readings[r - 1]);
        CommitRow(r);
        changed = true;
    }
    return changed;
}

bool SeriesPage::ClearSelectedCells() {
    bool changed = false;
    for (const QModelIndex& index : GridKonz->selectionModel()->selectedIndexes()) {
        const int row = index.row() + 1;
        if (CellText(row).isEmpty()) continue;
        SetCellText(row, QString());
        CommitRow(row);
        changed = true;
    }
    return changed;
}
