#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "ReportInput.h"
#include "StandardConditions.h"
#include "TDaten.h"

class QAction;
class QChart;
class QChartView;
class QCloseEvent;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScatterSeries;
class QLineSeries;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QXYSeries;
class TEditFloat;

// The measurement document: one window per test. It owns the test's record `Daten`, shows the
// test data, the concentration table and the raw chart (input view) or the evaluated range with
// its fitted curve, residuals, result values and notes (result view), and reads and writes the
// test's file.
class TMDIChild : public QWidget {
    Q_OBJECT
  public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    TDaten Daten;  // the document's record (at most MaxCCnt values)

    // Reads a measurement file into the document and shows it; false (after one error box) when
    // it cannot be read, leaving the record and the window as they were.
    bool ReadFile(const QString& AFileid);
    // Saves the document under AFileid, warning first when a thinned series would overwrite a file.
    void WriteFile(const QString& AFileid);

    // Full name of the document's file; empty while it has none. Setting it sets the caption.
    QString FileId() const { return FFileId; }
    void setFileId(const QString& id);

    bool InputModified() const { return FInputModified; }
    // Shows the record in the window's fields, table and raw chart.
    void SetInput();
    // Pastes the clipboard into the focused control; into the table as a column of numbers.
    void PasteAny();

    // Collects and evaluates the test, then hands it to the report executor (chart or table report).
    void GrafikDrucken(bool Preview);
    void ListeDrucken(bool Preview);

    // The "&Ansicht" menu with the actions ViewInput and ViewResult, merged by the frame.
    QMenu* viewMenu() const { return MenuView; }

    // The chart "ChartF" or "ChartR" with its current content, rendered off-screen at exactly `size`.
    QImage chartImage(const QString& chartName, const QSize& size);

    // The report input of the document as it stands: its record, file name and result charts.
    ReportInput reportInput();

    // Makes a report from a document's input (the report window, installed at start-up; tests
    // install their own). Without one the report commands only collect and evaluate.
    using ReportExecutor =
        std::function<bool(const ReportInput& input, const QString& templateName, bool preview)>;
    static void setReportExecutor(ReportExecutor executor);

    // State for the frame and for tests.
    uint16_t nMax() const { return FnMax; }
    bool FileFlag() const { return FFileFlag; }
    bool CalcFlag() const { return FCalcFlag; }
    int iMax() const { return FiMax; }
    int LastRow() const { return FLastRow; }
    int Messtakt() const { return FMesstakt; }
    // True while a fit of this document runs (it lets the event loop turn once per iteration).
    bool isEvaluating() const { return FEvaluating; }
    // Charts and series by their names ("ChartM", "SeriesM1", …); nullptr for an unknown name.
    QChart* chartByName(const QString& name) const;
    QXYSeries* seriesByName(const QString& name) const;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Marks the document as evaluating for as long as it lives.
    class EvaluationScope {
      public:
        explicit EvaluationScope(TMDIChild& w) : w_(w) { w_.FEvaluating = true; }
        ~EvaluationScope() { w_.FEvaluating = false; }
        EvaluationScope(const EvaluationScope&) = delete;
        EvaluationScope& operator=(const EvaluationScope&) = delete;

      private:
        TMDIChild& w_;
    };
    // A close asked for during a fit is repeated once the fit is over.
    void RepeatPendingClose();

    // Creation and layout.
    void FormCreate();
    QWidget* CreateTestStrip();
    QWidget* CreateInputPage();
    QWidget* CreateResultPage();
    QWidget* CreateGraphArea();
    void CreateActions();
    void SetTabOrder();

    // Window (views, close, resize, raw chart).
    void AnyChange();
    void ViewInputExecute();
    void ViewResultExecute();
    void PageControl1Change(int index);
    void SeriesMClickPointer(int ValueIndex);
    void FormResize();

    // Entry transfer and concentration table.
    void GetInput();
    void ClearSeries();
    void GridKonzSelectCell(int Col, int Row);
    void edIntervChange();
    void edVolumenValidate();
    void edTempValidate();
    void edLeistungValidate();
    void edQLuftValidate();
    void edHeValidate();
    void edVonChange();
    void edBisChange();
    void PasteIntoTable();
    QString CellText(int row) const;
    void SetCellText(int row, const QString& text);
    void SetRawPoint(int k, double x, double y, bool isValue);
    void ReplaceRawSeries(const QList<QPointF>& points);
    void SetRawBottomMax(double seconds);
    void UpdateRawLeftAxis();

    // Evaluation and result display.
    void Evaluate();
    void RunEvaluation();
    void UpdateResults();
    // A test value changed: SOTR and the values that follow from it, without a new fit.
    void RecomputeDerivedValues();
    void ShowResults(const DerivedQuantities& q);
    void ShowFit(const DerivedQuantities& q);
    void FillFitChartPoints(const TDaten& d, int markerSize);
    void Report(const QString& templateName, bool preview);

    // Test strip.
    QFrame* Panel1 = nullptr;
    QLineEdit* edKennung = nullptr;
    TEditFloat* edVolumen = nullptr;
    TEditFloat* edTemp = nullptr;
    TEditFloat* edLeitf = nullptr;
    QDateEdit* edDatum = nullptr;
    QSpinBox* edVersNr = nullptr;
    TEditFloat* edLeistung = nullptr;
    TEditFloat* edQLuft = nullptr;
    TEditFloat* edHe = nullptr;

    // Right-hand page control.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetM = nullptr;
    QWidget* TabSheetE = nullptr;
    QLineEdit* edMessBez = nullptr;
    TEditFloat* edCS = nullptr;
    QSpinBox* edInterv = nullptr;
    QTableWidget* GridKonz = nullptr;
    QLabel* lbAnz = nullptr;
    QSpinBox* edVon = nullptr;
    QSpinBox* edBis = nullptr;
    QFrame* pnlRes = nullptr;
    std::array<QLabel*, 11> vl{};  // value labels vl00 … vl10
    QPlainTextEdit* Kommentar = nullptr;

    // Graph area.
    QStackedWidget* PageControl2 = nullptr;
    QWidget* PageM = nullptr;
    QWidget* PageR = nullptr;
    QChartView* ChartMView = nullptr;
    QChartView* ChartFView = nullptr;
    QChartView* ChartRView = nullptr;
    QScatterSeries* SeriesM = nullptr;
    QScatterSeries* SeriesM1 = nullptr;
    QLineSeries* SeriesF = nullptr;
    QLineSeries* SeriesR = nullptr;

    QMenu* MenuView = nullptr;
    QAction* ViewInput = nullptr;
    QAction* ViewResult = nullptr;

    bool FInputModified = false;  // changes that are not saved
    uint16_t FnMax = 0;           // values the loaded file held before thinning
    int FiMax = 0;                // highest committed table row, counted from 0
    int FMesstakt = 60;           // interval (s) that the raw chart's x values belong to
    int FLastRow = 1;             // table row (from 1) committed when the selection moves on
    bool FFileFlag = false;       // the loaded file was thinned to the capacity
    bool FCalcFlag = false;       // the result view has been shown; range changes re-evaluate
    QString FFileId;
    std::array<bool, MaxCCnt> FValuePoint{};  // raw point k is a value point (else a null point)

    bool FEvaluating = false;         // a fit of this document runs
    bool FEvaluationPending = false;  // an evaluation was asked for while one ran
    bool FClosePending = false;       // a close was asked for while a fit ran
};
