#pragma once

#include <QList>
#include <QWidget>

#include "Evaluate.h"
#include "StandardConditions.h"
#include "TDaten.h"

class QChart;
class QChartView;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class ResultPanel;

// The result page "TabSheetE" of a document and, on the graph area, the result charts' page
// "PageR": the value count lbAnz, the range fields edVon and edBis, the result panel pnlRes, the
// notes Kommentar, and the fit chart ChartF above the residual chart ChartR.
class ResultPage : public QWidget {
    Q_OBJECT
  public:
    explicit ResultPage(QWidget* parent = nullptr);

    // The result charts' page for the graph area, which takes it over.
    QWidget* graphPage() const { return PageR; }
    QChartView* fitChartView() const { return ChartFView; }
    QChartView* residualChartView() const { return ChartRView; }
    // The page's fields in keyboard order.
    QList<QWidget*> TabOrder() const;

    // The value count of the collected series, as lbAnz shows it.
    void ShowValueCount(int count);
    // The range as the two range fields hold it.
    ValueRange Range() const;
    // Each change of a range field reports it at once.
    void SetRangeStart(int value);
    void SetRangeEnd(int value);

    // Shows the measured points of an evaluated range in the fit chart, with markers of the size
    // step of the evaluation.
    void ShowFitPoints(const TDaten& d, int markerSizeStep);
    // Rows 1 to 10 of the result panel.
    void ShowResults(const DerivedQuantities& q);
    // The fitted curve and the residuals of the record's range, tA/t90 (row 0) and the notes.
    void ShowFit(const TDaten& d, const DerivedQuantities& q);

  signals:
    void rangeStartChanged(int value);  // edVon changed, typed or set by the program
    void rangeEndChanged(int value);    // edBis changed

  private:
    void CreateChartPage();

    QLabel* lbAnz = nullptr;
    QSpinBox* edVon = nullptr;
    QSpinBox* edBis = nullptr;
    ResultPanel* pnlRes = nullptr;
    QPlainTextEdit* Kommentar = nullptr;
    QWidget* PageR = nullptr;
    QChartView* ChartFView = nullptr;
    QChartView* ChartRView = nullptr;
};
