// Entry transfer between the window and the record, the concentration table and the paste.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ChartSetup.h"
#include "Codepage.h"
#include "Evaluate.h"
#include "LocalNumbers.h"
#include "TEditFloat.h"
#include "TMDIChild.h"

namespace {

// Record texts are code-page bytes; the UTF-8 form of the field text is converted into them.
std::string ToRecordText(const QString& s) {
    return Utf8ToCp1252(s.toStdString());
}

QString FromRecordText(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

// The date as the record holds it; nothing when the text is no date.
QDate ParseRecordDate(const QString& text) {
    // The patterns are tried in order and the first valid parse wins; the locale's short format is
    // the last one tried. If none matches, an invalid QDate is returned.
    const QString t = text.trimmed();
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                                  QLocale().dateFormat(QLocale::ShortFormat)}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

// Rows are counted from 1 and table rows from 0; a row outside 1..MaxCCnt, or a cell without an
// item, reads as empty text.
QString TMDIChild::CellText(int row) const {
    if (row < 1 || row > MaxCCnt) return {};
    const QTableWidgetItem* item = GridKonz->item(row - 1, 0);
    return item ? item->text() : QString();
}

void TMDIChild::SetCellText(int row, const QString& text) {
    // Uses the same 1-based mapping; a row out of range is ignored.
    if (row < 1 || row > MaxCCnt) return;
    GridKonz->item(row - 1, 0)->setText(text);
}

// Copies every field into Daten, rebuilds the value list from the table and clamps the evaluation
// range to the value count. The range handlers and edVonChange/edBisChange call it before
// Evaluate.
void TMDIChild::GetInput() {
    Daten.Kennung = ToRecordText(edKennung->text());
    // The test number is kept in the record as decimal text.
    Daten.VersNr = ToRecordText(QString::number(edVersNr->value()));
    Daten.Datum = ToRecordText(edDatum->text());
    Daten.Leistung = edLeistung->Value();
    Daten.Volumen = edVolumen->Value();
    Daten.Temp = edTemp->Value();
    Daten.Leitf = edLeitf->Value();
    Daten.QL = edQLuft->Value();
    Daten.EBT = edHe->Value();
    Daten.Interv = edInterv->value();
    Daten.CS = edCS->Value();
    Daten.SondBez = ToRecordText(edMessBez->text());

    // Only rows holding a number become values; an empty row leaves a gap in time.
    int n = 0;
    // FiMax is the highest 0-based row that received a value, so row FiMax+1 is the last one to
    // read. Values start at index 1. For example, with an interval of 30 and rows 1 and 3 filled,
    // n becomes 2, T[1] becomes 0 and T[2] becomes 60.
    for (int r = 1; r <= FiMax + 1 && r <= MaxCCnt; ++r) {
        if (const auto v = ParseLocalNumber(CellText(r))) {
            ++n;
            Daten.C[n] = *v;
            Daten.T[n] = (r - 1) * Daten.Interv;
        }
    }
    // The count is narrowed to the record's 16-bit field.
    Daten.AnzWert = static_cast<uint16_t>(n);
    lbAnz->setText(QString::asprintf("Messreihe umfasst %3d Werte,\n\rauswerten", n));

    // Each correction runs the field's range handler at once.
    const auto corrected = [this] { return CorrectedRange({edVon->value(), edBis->value()}, Daten.AnzWert); };
    // The end is corrected against the start as it stands after its own correction, so the lambda
    // is called a second time instead of reusing the first result.
    if (const int anf = corrected().Anf; anf != edVon->value()) edVon->setValue(anf);
    if (const int ende = corrected().Ende; ende != edBis->value()) edBis->setValue(ende);
    Daten.E.Anf = edVon->value();
    Daten.E.Ende = edBis->value();
}

// The reverse of GetInput: fills the fields from Daten, rebuilds the table and the raw chart,
// shows any stored result and then marks the window as unmodified.
void TMDIChild::SetInput() {
    edKennung->setText(FromRecordText(Daten.Kennung.str()));
    bool ok = false;
    const int nr = QString::fromStdString(Daten.VersNr.str()).trimmed().toInt(&ok);
    edVersNr->setValue(ok ? nr : 0);
    // The date field keeps its current date when the record text is no date.
    if (const QDate d = ParseRecordDate(FromRecordText(Daten.Datum.str())); d.isValid()) edDatum->setDate(d);
    edTemp->setValue(Daten.Temp);
    edVolumen->setValue(Daten.Volumen);
    edLeitf->setValue(Daten.Leitf);
    edLeistung->setValue(Daten.Leistung);
    edHe->setValue(Daten.EBT);
    edQLuft->setValue(Daten.QL);
    edMessBez->setText(FromRecordText(Daten.SondBez.str()));
    // Long names are shown from their start.
    edKennung->setCursorPosition(0);
    edMessBez->setCursorPosition(0);
    // A non-finite interval leaves the field as it was. Otherwise the value is rounded and clamped
    // to [0, 1e6] before the int cast, so the cast stays in range; 29.6 becomes 30, for example.
    if (std::isfinite(Daten.Interv))
        edInterv->setValue(static_cast<int>(std::clamp(std::nearbyint(Daten.Interv), 0.0, 1e6)));
    edCS->setValue(Daten.CS);
    edVon->setValue(Daten.E.Anf);
    edBis->setValue(Daten.E.Ende);
    // Leaves MaxCCnt hidden placeholder points, so points[k] below is valid for every row k that
    // can occur.
    ClearSeries();

    // Each value goes to the table row of its time; a value that has no row is left out.
    QList<QPointF> points = SeriesM->points();
    int lastRow = -1;
    double lastTime = 0;
    const int count = std::min<int>(Daten.AnzWert, MaxCCnt);
    for (int i = 1; i <= count; ++i) {
        const double t = Daten.T[i];
        // The !(Interv > 0) test also rejects NaN; without a positive interval no value can be
        // mapped to a row.
        if (!(Daten.Interv > 0) || !std::isfinite(t) || !std::isfinite(Daten.C[i])) continue;
        // The row is the time divided by the interval, truncated: with an interval of 30, t = 95
        // gives 3.17 and so row index 3, which is table row 4. A later value in the same row
        // overwrites an earlier one.
        const double row = std::trunc(t / Daten.Interv);
        if (row < 0 || row >= MaxCCnt) continue;
        const int k = static_cast<int>(row);
        SetCellText(k + 1, FormatLocalGeneral(Daten.C[i], 9));
        points[k] = QPointF(t, Daten.C[i]);
        FValuePoint[k] = true;
        lastRow = std::max(lastRow, k);
        lastTime = std::max(lastTime, t);
    }
    ReplaceRawSeries(points);
    // Only when at least one value was placed are FiMax and the axis width updated; otherwise both
    // keep their previous state.
    if (lastRow >= 0) {
        FiMax = lastRow;
        SetRawBottomMax(lastTime);
    }
    SeriesM->setMarkerSize(MarkerPixelSize(MarkerSizeForSpan(Daten.AnzWert)));
    UpdateResults();
    // Cleared last, after every setter above has run, so the freshly loaded record counts as
    // unmodified.
    FInputModified = false;
}

// Placeholders have x = k and y = 0, so the series keeps one point per table row.
void TMDIChild::ClearSeries() {
    for (int r = 1; r <= MaxCCnt; ++r)
        SetCellText(r, QString());
    QList<QPointF> points;
    points.reserve(MaxCCnt);
    for (int k = 0; k < MaxCCnt; ++k)
        points.append(QPointF(k, 0));
    // With every flag false, ReplaceRawSeries hides all the placeholders.
    FValuePoint.fill(false);
    ReplaceRawSeries(points);
}

// A series index equals the table row minus one. The visibility map is passed as a whole, so only
// the points without a value flag end up hidden.
void TMDIChild::ReplaceRawSeries(const QList<QPointF>& points) {
    SeriesM->replace(points);
    // Null points stay in the series (indices are table rows) but are not drawn.
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> hidden;
    for (int k = 0; k < points.size() && k < MaxCCnt; ++k)
        if (!FValuePoint[k]) hidden[k][QXYSeries::PointConfiguration::Visibility] = false;
    SeriesM->setPointsConfiguration(hidden);
    UpdateRawLeftAxis();
}

void TMDIChild::SetRawPoint(int k, double x, double y, bool isValue) {
    // Checks the index against both the table size and the series length.
    if (k < 0 || k >= MaxCCnt || k >= SeriesM->count()) return;
    FValuePoint[k] = isValue;
    SeriesM->replace(k, QPointF(x, y));
    if (isValue)
        SeriesM->clearPointConfiguration(k, QXYSeries::PointConfiguration::Visibility);
    else
        SeriesM->setPointConfiguration(k, QXYSeries::PointConfiguration::Visibility, false);
    UpdateRawLeftAxis();
}

// The axis runs from 0 to the given seconds. Without a positive width it uses the sample interval,
// at least 1, so with no values and FMesstakt 0 it spans 0..1.
void TMDIChild::SetRawBottomMax(double seconds) {
    // An axis needs some width even before the first value.
    SetRangeFromZero(*RawBottomAxis(*ChartMView->chart()), seconds > 0 ? seconds : std::max(1, FMesstakt));
}

void TMDIChild::UpdateRawLeftAxis() {
    double top = 0;
    // Only points flagged as values count towards the maximum, so the zero placeholders never set
    // it.
    for (int k = 0; k < MaxCCnt && k < SeriesM->count(); ++k)
        if (FValuePoint[k]) top = std::max(top, SeriesM->at(k).y());
    // The minimum top is 1: with a highest value of 0.4 the axis is still asked for the range
    // 0..1.
    SetNiceRange(*LeftAxis(*ChartMView->chart()), 0, std::max(top, 1.0));
}

// Commits the row being left, FLastRow (1-based), to the raw chart, and then remembers Row as the
// next row to commit.
void TMDIChild::GridKonzSelectCell(int, int Row) {
    // Every move of the selection counts as a change; the shown result stays valid.
    FInputModified = true;
    const int k = FLastRow - 1;
    // After a paste down to the last row, the row left may lie past the table: no point there.
    if (k >= 0 && k < MaxCCnt) {
        // The time comes from the interval field, so it matches the interval currently shown
        // rather than Daten.Interv.
        const double x = static_cast<double>(k) * edInterv->value();
        if (const auto v = ParseLocalNumber(CellText(FLastRow))) {
            SetRawPoint(k, x, *v, true);
            // A value below the last filled row leaves FiMax and the axis as they are; a new last
            // row widens both.
            if (FiMax < k) {
                FiMax = k;
                SetRawBottomMax(x);
            }
        } else {
            // A cell without a number becomes a hidden point at the origin.
            SetRawPoint(k, 0, 0, false);
        }
    }
    FLastRow = Row;
}

// Scales every point's time by the ratio of the new interval to the old one: going from 30 to 60,
// a point at 90 moves to 180. When FMesstakt is 0 the times stay as they are.
void TMDIChild::edIntervChange() {
    const int interval = edInterv->value();
    QList<QPointF> points = SeriesM->points();
    double lastValueTime = 0;
    for (int k = 0; k < points.size(); ++k) {
        if (FMesstakt > 0) points[k].setX(points[k].x() * interval / FMesstakt);
        if (k < MaxCCnt && FValuePoint[k]) lastValueTime = std::max(lastValueTime, points[k].x());
    }
    if (!points.isEmpty()) SeriesM->replace(points);
    // Stored after the scaling, so the next change scales from this interval.
    FMesstakt = interval;
    // The last committed value at the new interval, and every rescaled point stays in view.
    SetRawBottomMax(std::max(static_cast<double>(FiMax) * interval, lastValueTime));
    AnyChange();
}

// Only the derived quantities are refreshed. RecomputeDerivedValues does not call ShowFit, so the
// fit curves and notes stay as they are.
void TMDIChild::edVolumenValidate() {
    Daten.Volumen = edVolumen->Value();
    RecomputeDerivedValues();
    AnyChange();
}

void TMDIChild::edTempValidate() {
    Daten.Temp = edTemp->Value();
    RecomputeDerivedValues();
    AnyChange();
}

void TMDIChild::edLeistungValidate() {
    Daten.Leistung = edLeistung->Value();
    RecomputeDerivedValues();
    AnyChange();
}

void TMDIChild::edQLuftValidate() {
    Daten.QL = edQLuft->Value();
    RecomputeDerivedValues();
    AnyChange();
}

void TMDIChild::edHeValidate() {
    Daten.EBT = edHe->Value();
    RecomputeDerivedValues();
    AnyChange();
}

// Stores the start at once. With FCalcFlag set it reads every entry and refits; Evaluate only
// queues the request if a fit is already running.
void TMDIChild::edVonChange() {
    Daten.E.Anf = edVon->value();
    AnyChange();
    if (FCalcFlag) {
        GetInput();
        Evaluate();
    }
}

void TMDIChild::edBisChange() {
    Daten.E.Ende = edBis->value();
    AnyChange();
    if (FCalcFlag) {
        GetInput();
        Evaluate();
    }
}

// Sends the paste to the focused widget. FInputModified is set for any focused widget, even one
// that took no paste.
void TMDIChild::PasteAny() {
    QWidget* focused = focusWidget();
    if (!focused) return;
    if (focused == GridKonz) {
        PasteIntoTable();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
        // A spin box pastes through its inner line edit.
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->paste();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        // Text fields, float fields and the table's open cell editor.
        edit->paste();
        if (auto* field = qobject_cast<TEditFloat*>(edit)) field->Validate();
    }
    FInputModified = true;
}

void TMDIChild::PasteIntoTable() {
    // The clipboard text is capped at 32768 characters.
    const QString text = QApplication::clipboard()->text().left(32768);
    // Starts at the current row, 1-based; with no current row, currentRow() gives -1 and the paste
    // starts at row 1.
    int line = std::max(1, GridKonz->currentRow() + 1);
    const int col = 1;
    QString s;
    for (const QChar c : text) {
        if (line > MaxCCnt) break;
        // Only digits and the decimal comma are kept; dots, signs, tabs, carriage returns and
        // spaces are dropped, so "12,5\r\n" writes "12,5".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')) {
            s += c;
        } else if (c == QLatin1Char('\n')) {
            // A line feed ends a value; committing it moves the row to commit next.
            SetCellText(line, s);
            s.clear();
            ++line;
            // The next line is passed, so this call commits the row stored in FLastRow and then
            // stores the next line; at the following line feed, the row just written is the one
            // that gets committed.
            GridKonzSelectCell(col, line);
        }
    }
}
