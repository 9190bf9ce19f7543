#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>

#include <optional>

#include "AerationTestStrip.h"
#include "DocumentWindow.h"
#include "Evaluate.h"
#include "MeasurementDocument.h"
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

// The window of a measurement document (MeasurementDocument): one window per test. It shows the
// document and turns the user's edits into its changes; it holds the file commands, the two views
// and the reports. Its parts show the test: the test strip on top, the input page with the
// concentration table and the raw chart (input view) and the result page with the range, the
// result values, the notes and the fitted curve above the residuals (result view).
class TMDIChild : public DocumentWindow {
    Q_OBJECT
    MeasurementDocument document_;  // the shown document; before Daten, which refers to it

  public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    // The document's record (at most MaxCCnt values). Whatever is written into it directly is
    // shown by SetInput.
    TDaten& Daten{document_.Record()};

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

    // Shows the record in the window's fields, table and raw chart, and its result.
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
    // file name, the quality of its result and its result charts, drawn from the record and its
    // evaluation.
    ReportInput reportInput() override;
    ReportDocument ReportedDocument() const override { return ReportDocument::Measurement; }

    // The "&Ansicht" menu with the actions ViewInput and ViewResult, merged by the frame.
    QMenu* viewMenu() const { return MenuView; }

    // The chart "ChartF" or "ChartR" as the reports draw it, from the record and its evaluation,
    // off-screen at exactly `size`; a null image for another name.
    QImage chartImage(const QString& chartName, const QSize& size);

    // State for the frame and for tests.
    uint16_t nMax() const { return document_.ValuesBeforeThinning(); }
    bool FileFlag() const { return document_.Thinned(); }
    // What the thinning did to the series read, as "150 Werte auf 75 ausgedünnt (jeder 2. Wert)";
    // empty for a series that was not thinned.
    QString ThinningNotice() const;
    bool CalcFlag() const { return FCalcFlag; }
    int iMax() const;
    int LastRow() const;
    int Messtakt() const;
    // Charts and series by their names ("ChartM", "SeriesM1", …); nullptr for an unknown name.
    QChart* chartByName(const QString& name) const;
    QXYSeries* seriesByName(const QString& name) const;

    // Edit commands: copy, cut and delete of the concentration table's selected cells, each
    // change to undo; "Ergebnis kopieren" the result panel, the fit's quality and the notes.
    bool CanRunEdit(EditCommand command) const override;
    void RunEdit(EditCommand command) override;
    QString ResultText() override;

  protected:
    void CommitPendingEdits() override;

  private:
    // What PasteAny does, without its guard against a paste that fails.
    void PasteClipboard();

    // Creation.
    void FormCreate();
    QWidget* CreateGraphArea();
    void CreateActions();
    void SetTabOrder();
    QList<QChartView*> ChartViews() const;

    // Views and edits. The fields' change signals while the window shows the document are no edits.
    void AnyChange();
    void SeriesEdited();
    void ViewInputExecute();
    void ViewResultExecute();
    void PageControl1Change(int index);
    void TestValueValidate(TestValueField field, double value);
    void edVonChange(int value);
    void edBisChange(int value);

    // Collection, evaluation and result display.
    void GetInput();
    void Evaluate();
    // The document's result on the result page: its values, curves and notes, or why it has none.
    void ShowResult();
    // Leaves the document's modified state on the window.
    void ShowModified() { FInputModified = document_.Modified(); }

    // Undo and redo: what the user can change, as the window holds it. A change is recorded as
    // the entries before and after it; taking it back shows the entries before and takes them into
    // the document as an edit does.
    struct EntryState {
        TDaten entries;        // test values and texts, probe name, saturation value and interval
        QStringList readings;  // the table's texts
        ValueRange range;
        QString fieldTexts;  // the fields' texts, to tell states apart
    };
    EntryState CurrentEntries() const;
    // Records a change of the entries (if there is one) under `text`; changes of one field that
    // follow each other go together with a merge key.
    void RecordChange(const QString& text, int mergeKey = -1);
    void RestoreEntries(const EntryState& state);
    // The document's modified state as its undo stack says.
    void FollowUndoStack();
    bool TableFocused() const;

    AerationTestStrip* Panel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    SeriesPage* TabSheetM = nullptr;
    ResultPage* TabSheetE = nullptr;
    QStackedWidget* PageControl2 = nullptr;
    QMenu* MenuView = nullptr;
    QAction* ViewInput = nullptr;
    QAction* ViewResult = nullptr;

    bool FCalcFlag = false;   // the result view has been shown; range changes re-evaluate
    bool showing_ = false;    // the fields are being set to show the document
    bool restoring_ = false;  // a change is being undone or redone
    EntryState recorded_;     // the entries after the last recorded change
    QString changeName_;      // a change of several cells under way, recorded once complete

    TablePasteOffer FTablePasteOffer;  // see setTablePasteOffer
};
