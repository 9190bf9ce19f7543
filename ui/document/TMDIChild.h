#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include <optional>

#include "AerationTestStrip.h"
#include "DocumentWindow.h"
#include "FitQuality.h"
#include "ReportInput.h"
#include "TDaten.h"

class QAction;
class QChart;
class QChartView;
class QCloseEvent;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QXYSeries;
class ResultPage;
class SeriesPage;

// The measurement document: one window per test. It owns the test's record `Daten`, its file
// commands, its two views and the scheduling of its evaluations, and it makes its reports. Its
// parts show the test: the test strip on top, the input page with the concentration table and the
// raw chart (input view) and the result page with the range, the result values, the notes and the
// fitted curve above the residuals (result view). The parts report their edits; the window keeps
// the record and the result in step with them.
class TMDIChild : public DocumentWindow {
    Q_OBJECT
  public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    TDaten Daten;  // the document's record (at most MaxCCnt values)

    // Reads a measurement file into the document and shows it; false (after one error box) when
    // it cannot be read, leaving the record and the window as they were.
    bool ReadFile(const QString& AFileid) override;
    // Saves the document under AFileid, warning first when a thinned series would overwrite a file;
    // true when it was written.
    bool WriteFile(const QString& AFileid) override;
    // Shows a record that has no file of its own (a probe of a test). `readings` is the count before
    // thinning: above MaxCCnt the document counts as thinned, so that saving over a file warns.
    void ShowRecord(const TDaten& record, int readings);

    QString FileSuffix() const override { return QStringLiteral("vyr"); }
    QString StatusNote() const override { return ThinningNotice(); }

    // Shows the record in the window's fields, table and raw chart.
    void SetInput();
    // Pastes the clipboard into the focused control; into the table as a column of numbers. A
    // paste that fails (not memory enough) gets a message and changes nothing.
    void PasteAny() override;
    // Shows a record that has no file yet, such as an import; the document counts as changed.
    void ShowNewRecord(const TDaten& record);

    // Offered the clipboard text before it is pasted into the concentration table or its open
    // cell editor; true when it took the text (the frame offers a table of several columns to the
    // import), so that nothing is pasted and the document stays as it was.
    using TablePasteOffer = std::function<bool(const QString& text)>;
    void setTablePasteOffer(TablePasteOffer offer) { FTablePasteOffer = std::move(offer); }

    // The chart or the table report of the document (preview or print).
    void GrafikDrucken(bool Preview) { PrintReport(ReportKind::Chart, Preview); }
    void ListeDrucken(bool Preview) { PrintReport(ReportKind::Table, Preview); }

    // The report input of the document as it stands, collected and evaluated first: its record,
    // file name, the quality of its result and its result charts.
    ReportInput reportInput() override;
    ReportDocument ReportedDocument() const override { return ReportDocument::Measurement; }

    // The "&Ansicht" menu with the actions ViewInput and ViewResult, merged by the frame.
    QMenu* viewMenu() const { return MenuView; }

    // The chart "ChartF" or "ChartR" with its current content, rendered off-screen at exactly `size`.
    QImage chartImage(const QString& chartName, const QSize& size);

    // State for the frame and for tests.
    uint16_t nMax() const { return FnMax; }
    bool FileFlag() const { return FFileFlag; }
    // What the thinning did to the series read, as "150 Werte auf 75 ausgedünnt (jeder 2. Wert)";
    // empty for a series that was not thinned.
    QString ThinningNotice() const;
    bool CalcFlag() const { return FCalcFlag; }
    int iMax() const;
    int LastRow() const;
    int Messtakt() const;
    // True while a fit of this document runs (it lets the event loop turn once per iteration).
    bool isEvaluating() const { return FEvaluating; }
    // Charts and series by their names ("ChartM", "SeriesM1", …); nullptr for an unknown name.
    QChart* chartByName(const QString& name) const;
    QXYSeries* seriesByName(const QString& name) const;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void CommitPendingEdits() override;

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
    // What PasteAny does, without its guard against a paste that fails.
    void PasteClipboard();

    // Creation.
    void FormCreate();
    QWidget* CreateGraphArea();
    void CreateActions();
    void SetTabOrder();
    QList<QChartView*> ChartViews() const;

    // Views and edits.
    void AnyChange();
    void ViewInputExecute();
    void ViewResultExecute();
    void PageControl1Change(int index);
    void TestValueValidate(TestValueField field, double value);
    void edVonChange(int value);
    void edBisChange(int value);

    // Collection, evaluation and result display.
    void GetInput();
    void Evaluate();
    void RunEvaluation();
    void UpdateResults();
    // The range gave no result: the record drops its result values and the result page says why.
    void ShowNoResult();
    // A test value changed: SOTR and the values that follow from it, without a new fit.
    void RecomputeDerivedValues();

    AerationTestStrip* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    SeriesPage* TabSheetM = nullptr;
    ResultPage* TabSheetE = nullptr;
    QStackedWidget* PageControl2 = nullptr;
    QMenu* MenuView = nullptr;
    QAction* ViewInput = nullptr;
    QAction* ViewResult = nullptr;

    uint16_t FnMax = 0;           // values the loaded file held before thinning
    bool FFileFlag = false;       // the loaded file was thinned to the capacity
    bool FDamagedOnRead = false;  // the loaded file was incomplete or damaged; until saved
    bool FCalcFlag = false;       // the result view has been shown; range changes re-evaluate

    // The quality of the fit behind the shown result, assessed once per evaluation; none before
    // the first evaluation of the window and after a load (whose results are the file's).
    std::optional<FitQuality> FFitQuality;
    // The record's result values belong to its range: its last evaluation gave a result. Without
    // one the record holds no result values and the result page shows "-".
    bool FHasResult = false;

    bool FEvaluating = false;         // a fit of this document runs
    bool FEvaluationPending = false;  // an evaluation was asked for while one ran
    bool FClosePending = false;       // a close was asked for while a fit ran

    TablePasteOffer FTablePasteOffer;  // see setTablePasteOffer
};
