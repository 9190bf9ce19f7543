#pragma once

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <array>

#include "ConcentrationTable.h"
#include "TDaten.h"

class QChartView;
class QLineEdit;
class QScatterSeries;
class QSpinBox;
class TEditFloat;

// The input page "TabSheetM" of a document and, on the graph area, the raw chart's page "PageM":
// the probe name edMessBez, the saturation value edCS, the interval edInterv, the concentration
// table GridKonz and the raw chart ChartM with its series SeriesM. Table and raw chart move in step
// row by row: a row is committed to its point when the selection leaves it.
class SeriesPage : public QWidget {
    Q_OBJECT
  public:
    explicit SeriesPage(QWidget* parent = nullptr);

    // The raw chart's page for the graph area, which takes it over.
    QWidget* graphPage() const { return PageM; }
    QChartView* chartView() const { return ChartMView; }
    ConcentrationTable* table() const { return GridKonz; }
    // The page's fields in keyboard order.
    QList<QWidget*> TabOrder() const;

    // Shows the probe name, the interval and the saturation value of a record. Each field whose
    // text changes reports it, as an edit does; a new interval rescales the raw chart.
    void ShowProbeData(const TDaten& d);
    // Shows the values of a record in the table and the raw chart, each in the row of its time;
    // a value that has no row is left out.
    void ShowValues(const TDaten& d);
    // Copies interval, saturation value and probe name into the record, then the values of the
    // table rows 1 … iMax + 1 that hold a number: value k is the k-th such row, T[k] its time.
    void CollectSeries(TDaten& d) const;
    // Empties the value column and makes every raw point a null point.
    void ClearSeries();
    // Pastes the clipboard text into the table as a column of numbers, one a line, from the
    // current row on; an open cell editor is closed first. Each line is read with either decimal
    // separator; an empty line empties its cell. A line that is no number or is ambiguous refuses
    // the whole paste with a message naming it; lines beyond the last row are reported.
    void PasteIntoTable();
    // True when the focused widget is the table or its open cell editor.
    bool HasTableFocus(const QWidget* focused) const;
    // Takes an entry not yet confirmed: the open cell editor's text and the current row, so that
    // a value typed last is not lost when the document is collected or closed.
    void CommitPendingEntry();

    // The texts of every table row, top to bottom.
    QStringList Readings() const;
    // Shows those texts in the table, each changed row committed to its point; true when any row
    // changed.
    bool ShowReadings(const QStringList& readings);
    // Empties the selected cells, each committed to its point; true when any held a value.
    bool ClearSelectedCells();

    int iMax() const { return FiMax; }
    int LastRow() const { return FLastRow; }
    int Messtakt() const { return FMesstakt; }

  signals:
    // The text of a field changed, or the interval with it the raw chart.
    void entryChanged();
    // A value of the series changed: a cell was edited or pasted, or a committed row changed its point.
    void seriesEdited();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateChartPage();
    void GridKonzSelectCell(int Col, int Row);
    bool CommitRow(int row);
    void edIntervChange();
    void SeriesMClickPointer(int ValueIndex);
    void FormResize();
    QString CellText(int row) const;
    void SetCellText(int row, const QString& text);
    void SetRawPoint(int k, double x, double y, bool isValue);
    void ReplaceRawSeries(const QList<QPointF>& points);
    void SetRawBottomMax(double seconds);
    void UpdateRawLeftAxis();

    QLineEdit* edMessBez = nullptr;
    TEditFloat* edCS = nullptr;
    QSpinBox* edInterv = nullptr;
    ConcentrationTable* GridKonz = nullptr;
    QWidget* PageM = nullptr;
    QChartView* ChartMView = nullptr;
    QScatterSeries* SeriesM = nullptr;

    int FiMax = 0;                            // highest committed table row, counted from 0
    int FMesstakt = 60;                       // interval (s) that the raw chart's x values belong to
    int FLastRow = 1;                         // table row (from 1) committed when the selection moves on
    std::array<bool, MaxCCnt> valuePoint_{};  // raw point k is a value point (else a null point)
};
