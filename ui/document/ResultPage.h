#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "Evaluate.h"
#include "EvaluationPipeline.h"
#include "TDaten.h"

class FitQualityGroup;
class QChart;
class QChartView;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class ResultPanel;

// The result page "TabSheetE" of a document and, on the graph area, the result charts' page
// "PageR": the value count lbAnz, the range fields edVon and edBis, the result panel pnlRes, the
// notes Kommentar, the group "Güte der Anpassung", and the fit chart ChartF above the residual
// chart ChartR.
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
    // Every line of the result panel.
    void ShowResults(const DerivedQuantities& q);
    // The fitted curve and the residuals of the record's range, and of its result (the evaluation
    // pipeline's): the fit's quality and the notes, the plausibility notes of the
    // result, then the notes on its quality.
    void ShowFit(const TDaten& d, const ProbeEvaluation& result);
    // The quality of the shown fit and its notes anew, after a test value changed the result's
    // quantities or the notes on its quality (a missing temperature or volume is a note); the
    // plausibility notes of the shown result stay.
    void ShowQuality(const ProbeEvaluation& result);
    // The range of the record has no result: every value shows "-", the fitted curve and the
    // residuals are gone, and the notes say why. The fit chart shows the points of the range when
    // it lies within the series, else none.
    void ShowNoResult(const TDaten& d, const QString& reason);

  signals:
    void rangeStartChanged(int value);  // edVon changed, typed or set by the program
    void rangeEndChanged(int value);    // edBis changed

  private:
    QWidget* CreateQualityArea();
    void FitNotesHeight(const QStringList& notes);
    void CreateChartPage();

    QLabel* lbAnz = nullptr;
    QSpinBox* edVon = nullptr;
    QSpinBox* edBis = nullptr;
    ResultPanel* pnlRes = nullptr;
    QPlainTextEdit* Kommentar = nullptr;
    FitQualityGroup* qualityGroup_ = nullptr;
    QStringList plausibilityNotes_;  // the notes of the shown result that no test value changes
    QWidget* PageR = nullptr;
    QChartView* ChartFView = nullptr;
    QChartView* ChartRView = nullptr;
};
