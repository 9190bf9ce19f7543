#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AerationTestDocument.h"
#include "DocumentWindow.h"
#include "MultiProbeTest.h"
#include "ProbeRecord.h"
#include "ReportInput.h"
#include "TestEvaluation.h"

class QChart;
class QChartView;
class QCloseEvent;
class QLabel;
class QResizeEvent;
class ProbeRangePanel;
class ProbeTable;
class TEditFloat;
class AerationTestStrip;
class AsceSummaryPanel;
class SummaryArea;
class TestDataFields;
class TestEvaluationRunner;
class TestSummaryPanel;

// The document window of a test of several probes (a .vyrm file), beside the single-probe
// document TMDIChild in the frame. It shows a test document (AerationTestDocument) and turns the
// user's edits into changes of it; showing never changes the document. It shows: the test
// strip on top (the same fields and entry rules as a single-probe document), the chart of every
// probe's readings and fitted curve, the chart of α·kLa20 per probe with the mean and its
// interval, the selected probe's residuals, the probe table, the selected probe's range and notes,
// and the summary of the test with its notes beside its evaluation by ASCE/EWRI 2-06 (as two tabs or
// side by side, as the user last chose). Every edit re-evaluates what it touches; a large
// evaluation (opening a large test) runs on worker threads while the window says
// "Auswertung läuft …" and takes no edits.
class AerationTestWindow : public DocumentWindow {
    Q_OBJECT
  public:
    explicit AerationTestWindow(QWidget* parent = nullptr);
    ~AerationTestWindow() override;

    // Reads a test file into the window and shows it; false (after one error box with the file's
    // problem) when it cannot be read, leaving the window as it was.
    bool ReadFile(const QString& AFileid) override;
    // Saves the test under AFileid through the atomic save; false (after one error box) when the
    // test breaks a rule of the file or cannot be written, leaving name and changes as they were.
    bool WriteFile(const QString& AFileid) override;
    // Shows a test that has no file of its own yet (a new or imported one). With `modified` the
    // window counts as changed, so that closing it asks first.
    void SetTest(const MultiProbeTest& test, bool modified);

    QString FileSuffix() const override { return QStringLiteral("vyrm"); }

    // The document's test (texts as typed, a value once it is confirmed) and its evaluation; while a
    // worker evaluates, the evaluation is the one shown before.
    const MultiProbeTest& Test() const { return document_.Test(); }
    const TestEvaluation& Evaluation() const { return document_.Evaluation(); }
    // An evaluation is under way on worker threads; the window takes no edits meanwhile.
    bool Evaluating() const;
    // Waits until the evaluation under way is done and shown.
    void waitForEvaluation();

    // The selected probe (the current row of the probe table); −1 without probes.
    int SelectedProbe() const;
    void SelectProbe(int index);

    // Adds a probe for each single-probe file, by the core's rules of combining files; false
    // (after one error box with the core's message) when a file cannot be read or belongs to
    // another test, and nothing is added.
    bool AddProbesFromFiles(const QStringList& fileNames);
    // Removes the selected probe after asking; false when there is none, it is the only one or
    // the user cancels.
    bool RemoveSelectedProbe();
    // Includes a probe, or excludes it after asking for the reason, which is required; false when
    // nothing changed (cancelled, or no reason given).
    bool SetProbeIncluded(int index, bool included);
    // Draws a probe in the chart of all probes or hides it there; its legend entry stays.
    void SetProbeShownInChart(int index, bool shown);
    bool ProbeShownInChart(int index) const;
    // The selected probe as a single-probe record (thinned as a long file is), or nothing.
    std::optional<ProbeRecord> SelectedProbeRecord() const;

    // Pastes the clipboard into the focused entry field.
    void PasteAny() override;

    // The report input of the test as it stands.
    ReportInput reportInput() override;
    ReportDocument ReportedDocument() const override { return ReportDocument::Test; }
    // The report of the test (preview or print).
    void VersuchDrucken(bool Preview) { PrintReport(ReportKind::Test, Preview); }

    // The charts "ChartSonden", "ChartKla20" and "ChartR" by name; nullptr for another name.
    QChart* chartByName(const QString& name) const;

    // Edit commands: undo and redo wait while the test is evaluated; copy takes the probe table's
    // selected cells; "Ergebnis kopieren" the probe table, both summaries and their notes.
    bool CanRunEdit(EditCommand command) const override;
    void RunEdit(EditCommand command) override;
    QString ResultText() override;

  protected:
    void CommitPendingEdits() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ConnectLegend();

    // Shows a test that the document has just taken, evaluating it first.
    void ShowNewTest();
    void ShowTestData();
    // The entries of the test data's fields over the test data (TestDataFields).
    TestData CollectedTestData() const;
    void TestDataEdited();
    void TestValueValidated();

    // After a change of the document: its modified state to the caption, then the evaluation of
    // what changed, shown by `show` at once or by ShowAll when a worker delivers it.
    void Changed(const std::function<void()>& show);
    void SetBusy(bool busy);
    // The summaries stand side by side only where the charts keep their least width beside them.
    void FitSummaryColumns();
    void ShowAll();
    void ShowProbeChange(int index);
    // The probe table's row of a probe as the evaluation stands.
    void ShowProbeRow(int row);
    void ShowSelectedProbe();
    void ShowSummary();

    // Takes test data into the document as a change to undo; false when nothing changed.
    bool TakeTestData(const TestData& data, const QString& text, int mergeKey);
    // Shows the document after an undone or redone change of its test data.
    void ShowTestDataChange();
    // Shows the document after an undone or redone change of a probe's range, that probe selected.
    void ShowRangeChange(int index);
    // The document's modified state as its undo stack says.
    void FollowUndoStack();

    void ProbeIncludedToggled(int row, bool included);
    void ProbeNameEdited(int row, const QString& name);
    void ProbePositionEdited(int row, const QString& position);
    void RangeStartChanged(int value);
    void RangeEndChanged(int value);
    // Sets a probe's range as a change to undo; `end` 0 for its start, 1 for its end.
    void SetRange(int index, int from, int to, int end);

    AerationTestStrip* strip_ = nullptr;
    TEditFloat* csField_ = nullptr;
    ProbeTable* probeTable_ = nullptr;
    ProbeRangePanel* rangePanel_ = nullptr;
    TestSummaryPanel* summaryPanel_ = nullptr;
    AsceSummaryPanel* ascePanel_ = nullptr;
    SummaryArea* summaryArea_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    QWidget* graphArea_ = nullptr;  // the charts over the probe table
    QLabel* busyLabel_ = nullptr;
    QPointer<QWidget> focusBeforeBusy_;  // the focus when an evaluation on a worker began
    QChartView* probesChartView_ = nullptr;
    QChartView* kla20ChartView_ = nullptr;
    QChartView* residualChartView_ = nullptr;

    AerationTestDocument document_;
    TestEvaluationRunner* runner_ = nullptr;
    std::vector<bool> shownInChart_;  // per probe: drawn in the chart of all probes (a view's choice)
    std::unique_ptr<TestDataFields> testDataFields_;
    bool showing_ = false;  // the program fills the fields
};
