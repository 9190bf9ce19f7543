/*
 * Shows and edits one aeration test of several probes, held in document_, and keeps its widgets,
 * charts and undo history in step with it. Each edit from the strip, the probe table or the range
 * panel goes through TakeTestData, SetRange or a SetProbe… method. These change document_ and push
 * an undo step whose undo and redo lambdas change document_ again and redraw. Changed then asks
 * runner_ to evaluate; when Evaluate() returns true the given show runs at once, and the runner's
 * evaluated signal also runs ShowAll. While ShowingScope holds showing_, the window's own filling
 * of fields is not taken as a user edit. shownInChart_ holds one flag per probe.
 */
#include "AerationTestWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QUndoStack>
#include <algorithm>

#include "AerationTestLayout.h"
#include "AerationTestStrip.h"
#include "AsceSummaryPanel.h"
#include "ChartSetup.h"
#include "DialogService.h"
#include "FormControls.h"
#include "InputFailure.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "ProbeRangePanel.h"
#include "ProbeTable.h"
#include "ShownMessages.h"
#include "SummaryArea.h"
#include "SummaryLayoutStore.h"
#include "TEditFloat.h"
#include "TestCharts.h"
#include "TestDataFields.h"
#include "TestEvaluationRunner.h"
#include "TestFromVyrFiles.h"
#include "TestReport.h"
#include "TestSummaryPanel.h"

namespace {

// Marks the program's own filling of the fields for as long as it lives.
class ShowingScope {
  public:
    // The earlier value is saved and restored rather than set to false, so nested scopes keep the
    // flag set until the outermost one ends.
    explicit ShowingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~ShowingScope() { flag_ = was_; }
    // Copying is deleted because each copy's destructor would restore the flag again.
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// Code points of UTF-8 text.
std::size_t Characters(const QString& s) {
    // Counts code points, not QString's UTF-16 units: a character outside the Basic Multilingual
    // Plane counts once here, although size() counts it twice.
    return static_cast<std::size_t>(s.toUcs4().size());
}

}  // namespace

AerationTestWindow::AerationTestWindow(QWidget* parent) : DocumentWindow(parent) {
    SetUpDocumentWindow(*this);
    setProperty("helpContext", 1300);  // F1 outside a field with its own topic: the test chapter
    const AerationTestWidgets w = BuildAerationTestWindow(*this);
    strip_ = w.strip;
    csField_ = w.csField;
    probeTable_ = w.probeTable;
    rangePanel_ = w.rangePanel;
    summaryPanel_ = w.summaryPanel;
    ascePanel_ = w.ascePanel;
    summaryArea_ = w.summaryArea;
    sidePanel_ = w.sidePanel;
    graphArea_ = w.graphArea;
    busyLabel_ = w.busyLabel;
    probesChartView_ = w.probesChartView;
    kla20ChartView_ = w.kla20ChartView;
    residualChartView_ = w.residualChartView;
    // Needs strip_ and csField_, so it must follow the copying of the pointers from the layout.
    testDataFields_ = std::make_unique<TestDataFields>(*strip_, *csField_);

    // entryChanged drives TestDataEdited, which takes only texts; numeric values wait for
    // OnValidate below.
    connect(strip_, &AerationTestStrip::entryChanged, this, &AerationTestWindow::TestDataEdited);
    // Every test value, the conductivity and cs20 included, updates the results once it is confirmed.
    for (TEditFloat* field : findChildren<TEditFloat*>())
        connect(field, &TEditFloat::OnValidate, this, &AerationTestWindow::TestValueValidated);
    // Typing in cs20 is followed like the strip's entries, so an unconfirmed cs20 value already
    // marks the window as changed.
    connect(csField_, &QLineEdit::textChanged, this, &AerationTestWindow::TestDataEdited);
    connect(probeTable_, &ProbeTable::includedToggled, this, &AerationTestWindow::ProbeIncludedToggled);
    connect(probeTable_, &ProbeTable::nameEdited, this, &AerationTestWindow::ProbeNameEdited);
    connect(probeTable_, &ProbeTable::positionEdited, this, &AerationTestWindow::ProbePositionEdited);
    connect(probeTable_, &ProbeTable::currentProbeChanged, this, &AerationTestWindow::ShowSelectedProbe);
    connect(rangePanel_, &ProbeRangePanel::rangeStartChanged, this, &AerationTestWindow::RangeStartChanged);
    connect(rangePanel_, &ProbeRangePanel::rangeEndChanged, this, &AerationTestWindow::RangeEndChanged);

    // Tabs or columns, as the user last chose.
    summaryArea_->SetSideBySide(SummaryLayoutStore::sideBySide());
    connect(summaryArea_, &SummaryArea::sideBySideChosen, this, &SummaryLayoutStore::setSideBySide);
    connect(summaryArea_, &SummaryArea::sideBySideChosen, this, &AerationTestWindow::FitSummaryColumns);

    // Every push, undo or redo moves the stack's index, and FollowUndoStack then recomputes the
    // modified flag.
    connect(undoStack(), &QUndoStack::indexChanged, this, &AerationTestWindow::FollowUndoStack);
    // A changed selection in the table can enable or disable Copy.
    connect(probeTable_, &QTableWidget::itemSelectionChanged, this, &DocumentWindow::editStateChanged);
    for (QWidget* w : std::initializer_list<QWidget*>{probeTable_, summaryPanel_, ascePanel_})
        AddEditContextMenu(w);

    // The runner must exist before SetTest below, since ShowNewTest calls Changed and so
    // runner_->Evaluate().
    runner_ = new TestEvaluationRunner(document_, this);
    connect(runner_, &TestEvaluationRunner::busyChanged, this, &AerationTestWindow::SetBusy);
    connect(runner_, &TestEvaluationRunner::evaluated, this, &AerationTestWindow::ShowAll);

    // A new test: number 1 of today, no values given, no probes yet.
    MultiProbeTest fresh;
    fresh.data.Datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    fresh.data.VersNr = std::string(1, '1');
    // Passing false makes the fresh test start unmodified.
    SetTest(fresh, false);
}

AerationTestWindow::~AerationTestWindow() = default;

// Looks up the three charts by their objectName; returns nullptr when none matches.
QChart* AerationTestWindow::chartByName(const QString& name) const {
    for (QChartView* view : {probesChartView_, kla20ChartView_, residualChartView_})
        if (view->chart()->objectName() == name) return view->chart();
    return nullptr;
}

// ---- Showing the test ---------------------------------------------------------------------

void AerationTestWindow::SetTest(const MultiProbeTest& test, bool modified) {
    document_.SetTest(test, modified);
    ShowNewTest();
}

void AerationTestWindow::ShowNewTest() {
    // A new test in the window: nothing of the one before is undone into it.
    MarkUnchanged(document_.Modified(), true);
    // A new test shows every probe in the chart, one flag per probe.
    shownInChart_.assign(document_.Test().probes.size(), true);
    ShowTestData();
    // The table starts afresh, on the first probe once the evaluation is shown.
    probeTable_->setRowCount(0);
    Changed([this] { ShowAll(); });
}

void AerationTestWindow::Changed(const std::function<void()>& show) {
    // The window's changed state follows the document before the evaluation starts.
    FInputModified = document_.Modified();
    if (runner_->Evaluate()) show();
}

bool AerationTestWindow::Evaluating() const {
    return runner_->Busy();
}

void AerationTestWindow::waitForEvaluation() {
    runner_->WaitForEvaluation();
}

void AerationTestWindow::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    // A new width can make room for the two summary columns, or take it away.
    FitSummaryColumns();
}

void AerationTestWindow::FitSummaryColumns() {
    // The side panel with both columns: its margins and, where it scrolls, its scroll bar.
    const QMargins margins = sidePanel_->contentsMargins();
    // The scroll bar's width is always counted, even when the panel does not scroll. For example,
    // with a graph area hinting 500, spacing 2 and a side of 640, columns are allowed from a
    // window width of 1142.
    const int side = margins.left() + SummaryArea::ColumnsWidth + margins.right() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    summaryArea_->SetRoomForColumns(graphArea_->minimumSizeHint().width() + AerationTestBodySpacing + side <=
                                    width());
}

// While a worker evaluates, nothing that changes the test takes input, and the window says why.
void AerationTestWindow::SetBusy(bool busy) {
    // The field being typed into loses the focus while it takes no input, and gets it back.
    if (busy) focusBeforeBusy_ = focusWidget();
    for (QWidget* w : std::initializer_list<QWidget*>{strip_, probeTable_, sidePanel_})
        w->setEnabled(!busy);
    busyLabel_->setVisible(busy);
    if (busy) {
        // The values by ASCE/EWRI 2-06 wait for the evaluation under way; none of an older one stands.
        ascePanel_->ShowNothing();
        probeTable_->ShowNoAsceValues();
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        if (focusBeforeBusy_) focusBeforeBusy_->setFocus();
    }
}

void AerationTestWindow::ShowTestData() {
    // Filling the fields fires their change signals; showing_ makes TestDataEdited and
    // TestValueValidated return at once for them.
    const ShowingScope showing(showing_);
    testDataFields_->Show(document_.Test().data);
}

TestData AerationTestWindow::CollectedTestData() const {
    return testDataFields_->Collected(document_.Test().data);
}

void AerationTestWindow::TestDataEdited() {
    // Runs on every keystroke in a text field and in cs20.
    if (showing_) return;
    // Texts go straight into the test; a value counts once it is confirmed.
    TestData data = document_.Test().data;
    const TestData collected = CollectedTestData();
    CopyTestTexts(collected, data);
    // The letters typed into one text field are taken back together.
    const TestData& before = document_.Test().data;
    // Key 1 for Kennung, 2 for Datum, 3 for any other text. Typing "AB" into Kennung pushes twice
    // with key 1, which the comment above takes back as one step.
    const int field = data.Kennung != before.Kennung ? 1 : data.Datum != before.Datum ? 2 : 3;
    TakeTestData(data, QStringLiteral("Versuchsdaten"), field);
    // A value typed but not yet confirmed is a change of the window already.
    FInputModified = document_.Modified() || !SameTestData(collected, document_.Test().data);
}

void AerationTestWindow::TestValueValidated() {
    if (showing_) return;
    // Uses -1 rather than a field key, and evaluates only when the data really changed.
    if (TakeTestData(CollectedTestData(), QStringLiteral("Versuchswert"), -1)) Changed([this] { ShowAll(); });
}

void AerationTestWindow::CommitPendingEdits() {
    // Skipped while a worker evaluates, as the inputs are disabled then. Saving, the report and
    // the result text call this so that unconfirmed entries count.
    if (!showing_ && !runner_->Busy() &&
        TakeTestData(CollectedTestData(), QStringLiteral("Versuchswert"), -1))
        Changed([this] { ShowAll(); });
}

bool AerationTestWindow::TakeTestData(const TestData& data, const QString& text, int mergeKey) {
    // Copied by value, as document_ is about to change.
    const TestData before = document_.Test().data;
    // When SetTestData returns false, no undo step is pushed and the caller skips the evaluation.
    if (!document_.SetTestData(data)) return false;
    // The lambdas hold their own copies of the old and new data; each sets it, refills the fields
    // and evaluates again.
    PushChange(
        text,
        [this, before] {
            document_.SetTestData(before);
            ShowTestDataChange();
        },
        [this, data] {
            document_.SetTestData(data);
            ShowTestDataChange();
        },
        mergeKey);
    return true;
}

void AerationTestWindow::ShowTestDataChange() {
    ShowTestData();
    Changed([this] { ShowAll(); });
}

void AerationTestWindow::FollowUndoStack() {
    // The document counts as modified exactly when the undo stack stands away from its clean
    // point.
    document_.SetModified(ChangedSinceClean());
    FInputModified = document_.Modified();
}

void AerationTestWindow::ShowAll() {
    const ShowingScope showing(showing_);
    const MultiProbeTest& test = document_.Test();
    const TestEvaluation& evaluation = document_.Evaluation();
    // Read before ShowTest fills the rows, so it tells whether the table was empty until now.
    const bool fresh = probeTable_->rowCount() == 0;
    probeTable_->ShowTest(test, evaluation);
    ShowProbes(*probesChartView_->chart(), test, evaluation, shownInChart_);
    // The legend is wired again after each ShowProbes, so that clicks on its current markers reach
    // this window.
    ConnectLegend();
    ShowKla20(*kla20ChartView_->chart(), test, evaluation);
    ShowSummary();
    // Only a table that was empty gets its current cell set; otherwise the user's selection stays.
    if (fresh && !test.probes.empty()) probeTable_->setCurrentCell(0, ProbeTable::Name);
    ShowSelectedProbe();
}

// Redraws only the one probe's row and curve, but the α·kLa20 chart and both summaries in full,
// since they depend on all probes.
void AerationTestWindow::ShowProbeChange(int index) {
    const auto i = static_cast<std::size_t>(index);
    const MultiProbeTest& test = document_.Test();
    const TestEvaluation& evaluation = document_.Evaluation();
    ShowProbeRow(index);
    ShowProbe(*probesChartView_->chart(), test, evaluation, i);
    ShowKla20(*kla20ChartView_->chart(), test, evaluation);
    ShowSummary();
    // The notes and residuals follow the changed probe only when it is the one selected.
    if (index == SelectedProbe()) {
        rangePanel_->ShowNotes(test.probes[i], evaluation.probes[i]);
        ShowProbeResiduals(*residualChartView_->chart(), test.probes[i], evaluation.probes[i], ProbeColor(i));
    }
}

void AerationTestWindow::ShowProbeRow(int row) {
    const auto i = static_cast<std::size_t>(row);
    const TestEvaluation& evaluation = document_.Evaluation();
    // The ASCE list can be shorter than the probes; a probe without an entry is shown with
    // nullopt.
    const std::vector<std::optional<AsceProbeValues>>& asce = evaluation.summary.asce.probeValues;
    probeTable_->ShowProbe(row, document_.Test().probes[i], evaluation.probes[i],
                           i < asce.size() ? asce[i] : std::nullopt);
}

void AerationTestWindow::ShowSelectedProbe() {
    const int index = SelectedProbe();
    if (index < 0) {
        // With no probe selected, the residual chart is emptied and drawn with the first probe's
        // colour.
        rangePanel_->ShowNone();
        ShowProbeResiduals(*residualChartView_->chart(), ProbeSeries{}, ProbeEvaluation{}, ProbeColor(0));
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    const ProbeSeries& probe = document_.Test().probes[i];
    const ProbeEvaluation& evaluation = document_.Evaluation().probes[i];
    rangePanel_->ShowProbe(probe, evaluation);
    ShowProbeResiduals(*residualChartView_->chart(), probe, evaluation, ProbeColor(i));
}

void AerationTestWindow::ShowSummary() {
    const TestSummary& summary = document_.Evaluation().summary;
    summaryPanel_->ShowSummary(summary, document_.Test().probes.size());
    ascePanel_->ShowSummary(summary, document_.Test().probes.size());
}

void AerationTestWindow::ConnectLegend() {
    QChart* chart = probesChartView_->chart();
    for (QLegendMarker* marker : chart->legend()->markers()) {
        // Drops this window's earlier connections to the marker, so that a marker kept across
        // redraws toggles once per click, not once per ShowAll.
        marker->disconnect(this);
        connect(marker, &QLegendMarker::clicked, this, [this, marker] {
            const QString name = marker->series()->objectName();  // "Kurve1", …
            // "Kurve3" gives "3", so index 2. A name without a number gives 0 and index -1, which
            // SetProbeShownInChart ignores.
            const int index = name.mid(5).toInt() - 1;
            SetProbeShownInChart(index, !ProbeShownInChart(index));
        });
    }
}

// ---- Probes -------------------------------------------------------------------------------

int AerationTestWindow::SelectedProbe() const {
    const int row = probeTable_->currentProbe();
    // A current row beyond the test's probes counts as no selection, -1.
    return row >= 0 && row < static_cast<int>(document_.Test().probes.size()) ? row : -1;
}

void AerationTestWindow::SelectProbe(int index) {
    // Out-of-range indexes are ignored; after undoing an addition to an empty test, show(first -
    // 1) passes -1 and nothing is selected.
    if (index < 0 || index >= static_cast<int>(document_.Test().probes.size())) return;
    probeTable_->setCurrentCell(index, ProbeTable::Name);
}

void AerationTestWindow::RangeStartChanged(int value) {
    const int index = SelectedProbe();
    if (index < 0) return;
    const ProbeSeries& probe = document_.Test().probes[static_cast<std::size_t>(index)];
    // The end that was not moved keeps the document's value; 0 marks the start.
    SetRange(index, value, probe.to, 0);
}

void AerationTestWindow::RangeEndChanged(int value) {
    const int index = SelectedProbe();
    if (index < 0) return;
    const ProbeSeries& probe = document_.Test().probes[static_cast<std::size_t>(index)];
    // 1 marks the end.
    SetRange(index, probe.from, value, 1);
}

void AerationTestWindow::SetRange(int index, int from, int to, int end) {
    const auto i = static_cast<std::size_t>(index);
    // The old ends are copied before SetProbeRange changes the probe.
    const int oldFrom = document_.Test().probes[i].from;
    const int oldTo = document_.Test().probes[i].to;
    // An unchanged or refused range pushes no step and starts no evaluation.
    if (!document_.SetProbeRange(i, from, to)) return;
    // The steps of one field of one probe are taken back together.
    PushChange(
        QStringLiteral("Bereich"),
        [this, index, oldFrom, oldTo] {
            document_.SetProbeRange(static_cast<std::size_t>(index), oldFrom, oldTo);
            ShowRangeChange(index);
        },
        [this, index, from, to] {
            document_.SetProbeRange(static_cast<std::size_t>(index), from, to);
            ShowRangeChange(index);
        },
        1000 + 2 * index + end);
    // Only the changed probe is redrawn, not the whole table.
    Changed([this, index] { ShowProbeChange(index); });
}

void AerationTestWindow::ShowRangeChange(int index) {
    // Selecting first makes SelectedProbe equal index, so ShowProbeChange also refreshes the notes
    // and residuals, and ShowSelectedProbe then refreshes the range panel's fields.
    SelectProbe(index);
    Changed([this, index] {
        ShowProbeChange(index);
        ShowSelectedProbe();
    });
}

void AerationTestWindow::ProbeIncludedToggled(int row, bool included) {
    // The table's box has already changed when this runs.
    if (!SetProbeIncluded(row, included)) {
        // The box goes back to what the probe is.
        ShowProbeRow(row);
    }
}

bool AerationTestWindow::SetProbeIncluded(int index, bool included) {
    if (index < 0 || index >= static_cast<int>(document_.Test().probes.size())) return false;
    const auto i = static_cast<std::size_t>(index);
    const ProbeSeries& probe = document_.Test().probes[i];
    // A toggle to the state the probe already has does nothing.
    if (probe.included == included) return false;
    std::string reason;
    // Only excluding needs a reason; including stores an empty one.
    if (!included) {
        const QString name = QString::fromStdString(probe.name);
        const std::optional<QString> asked = DialogService::instance().askText(
            this, QStringLiteral("Sonde ausschließen"),
            QStringLiteral("Grund für den Ausschluss der Sonde %1 (wird im Bericht genannt):").arg(name));
        // Cancelling the question leaves the probe as it was.
        if (!asked) return false;
        // A reason of only spaces is refused like an empty one.
        if (asked->trimmed().isEmpty()) {
            DialogService::instance().error(
                this,
                QStringLiteral("Die Sonde %1 bleibt im Versuch: ohne Grund wird keine Sonde ausgeschlossen.")
                    .arg(name));
            return false;
        }
        reason = asked->trimmed().toStdString();
    }
    // Copied before the change, as probe refers into the document.
    const bool wasIncluded = probe.included;
    const std::string oldReason = probe.reason;
    document_.SetProbeIncluded(i, included, reason);
    // Undo and redo both evaluate, redraw all and select the probe that was toggled.
    const auto show = [this, index] {
        Changed([this] { ShowAll(); });
        SelectProbe(index);
    };
    PushChange(
        included ? QStringLiteral("Sonde einschließen") : QStringLiteral("Sonde ausschließen"),
        [this, i, wasIncluded, oldReason, show] {
            document_.SetProbeIncluded(i, wasIncluded, oldReason);
            show();
        },
        [this, i, included, reason, show] {
            document_.SetProbeIncluded(i, included, reason);
            show();
        });
    // The probe's dots turn pale or full, its α·kLa20 joins or leaves the test.
    Changed([this] { ShowAll(); });
    return true;
}

void AerationTestWindow::ProbeNameEdited(int row, const QString& text) {
    const auto i = static_cast<std::size_t>(row);
    const QString name = text.trimmed();
    // The name is checked after trimming: between 1 and MaxProbeNameLength code points, counted by
    // Characters; otherwise the row is redrawn with the stored name.
    if (name.isEmpty() || Characters(name) > static_cast<std::size_t>(MaxProbeNameLength)) {
        DialogService::instance().error(
            this, QStringLiteral("Der Name einer Sonde hat 1 bis %1 Zeichen.").arg(MaxProbeNameLength));
        ShowProbeRow(row);
        return;
    }
    // The name stands in the legend, the α·kLa20 chart and the test's notes.
    const std::string before = document_.Test().probes[i].name;
    const std::string after = name.toStdString();
    // An unchanged name pushes no step.
    if (!document_.SetProbeName(i, after)) return;
    PushChange(
        QStringLiteral("Name der Sonde"),
        [this, i, before] {
            document_.SetProbeName(i, before);
            Changed([this] { ShowAll(); });
        },
        [this, i, after] {
            document_.SetProbeName(i, after);
            Changed([this] { ShowAll(); });
        });
    Changed([this] { ShowAll(); });
}

void AerationTestWindow::ProbePositionEdited(int row, const QString& text) {
    const auto i = static_cast<std::size_t>(row);
    const std::string before = document_.Test().probes[i].position;
    // Any trimmed text is taken, the empty one included.
    const std::string after = text.trimmed().toStdString();
    // Unlike a name, a position starts no evaluation here: only the row is redrawn and the changed
    // state updated.
    if (!document_.SetProbePosition(i, after)) return;
    PushChange(
        QStringLiteral("Position der Sonde"),
        [this, i, before] {
            document_.SetProbePosition(i, before);
            ShowProbeRow(static_cast<int>(i));
        },
        [this, i, after] {
            document_.SetProbePosition(i, after);
            ShowProbeRow(static_cast<int>(i));
        });
    FInputModified = document_.Modified();
}

bool AerationTestWindow::AddProbesFromFiles(const QStringList& fileNames) {
    if (fileNames.isEmpty()) return false;
    std::vector<std::string> paths;
    for (const QString& name : fileNames)
        paths.push_back(FileNamePath(name));
    MultiProbeTest base = document_.Test();
    // The fields' current values, unconfirmed ones included, go into the base.
    base.data = CollectedTestData();
    // A new test that nobody has touched takes the test data of the files.
    if (base.probes.empty() && !FInputModified) base.data = TestData{};
    QStringList shownNames;
    for (const QString& name : fileNames)
        shownNames.append(FileNameForDisplay(name));
    std::optional<Outcome<MultiProbeTest>> combined;
    // Returns false when the step itself fails, or when it ends without a result.
    if (!RunInputStep(this, FileReadFailure(shownNames),
                      [&] { combined = AddProbesFromVyrFiles(base, paths); }) ||
        !combined)
        return false;
    // A read that returns an error shows its message and changes nothing.
    if (!*combined) {
        DialogService::instance().error(this, ShownText(combined->error()));
        return false;
    }
    // Index of the first added probe, taken before AddProbes.
    const int first = static_cast<int>(document_.Test().probes.size());
    const TestData dataBefore = document_.Test().data;
    const MultiProbeTest added = combined->value();
    const auto show = [this](int selected) {
        // New probes are shown in the chart; after an undo the list shrinks back to the probe
        // count.
        shownInChart_.resize(document_.Test().probes.size(), true);
        ShowTestData();
        Changed([this, selected] {
            ShowAll();
            SelectProbe(selected);
        });
    };
    document_.AddProbes(added);
    PushChange(
        QStringLiteral("Sonden hinzufügen"),
        [this, first, dataBefore, show] {
            // Removes from the end down to first: with 2 probes before and 3 added, it removes
            // indexes 4, 3 and 2.
            for (std::size_t i = document_.Test().probes.size(); i > static_cast<std::size_t>(first); --i)
                document_.RemoveProbe(i - 1);
            // The test data is restored too, as adding probes may have changed it.
            document_.SetTestData(dataBefore);
            // Selects the last probe from before; with none before, -1 is ignored.
            show(first - 1);
        },
        [this, first, added, show] {
            document_.AddProbes(added);
            show(first);
        });
    show(first);
    return true;
}

bool AerationTestWindow::RemoveSelectedProbe() {
    const int index = SelectedProbe();
    if (index < 0) return false;
    const QString name =
        QString::fromStdString(document_.Test().probes[static_cast<std::size_t>(index)].name);
    // The only probe of a test cannot be removed.
    if (document_.Test().probes.size() == 1) {
        DialogService::instance().error(
            this, QStringLiteral("Die Sonde %1 ist die einzige des Versuchs und bleibt.").arg(name));
        return false;
    }
    if (!DialogService::instance().confirm(this,
                                           QStringLiteral("Sonde %1 aus dem Versuch entfernen?").arg(name)))
        return false;
    // The probe and its chart flag are copied for the undo step.
    const ProbeSeries removed = document_.Test().probes[static_cast<std::size_t>(index)];
    const bool shown = ProbeShownInChart(index);
    // The same lambda removes now and serves as redo.
    const auto remove = [this, index] {
        document_.RemoveProbe(static_cast<std::size_t>(index));
        shownInChart_.erase(shownInChart_.begin() + index);
        Changed([this, index] {
            ShowAll();
            // Keeps the same position, or the new last probe: removing index 2 of 3 selects index
            // 1.
            SelectProbe(std::min(index, static_cast<int>(document_.Test().probes.size()) - 1));
        });
    };
    remove();
    PushChange(
        QStringLiteral("Sonde entfernen"),
        [this, index, removed, shown] {
            // Puts the probe back at its old index together with its chart flag.
            document_.InsertProbe(static_cast<std::size_t>(index), removed);
            shownInChart_.insert(shownInChart_.begin() + index, shown);
            Changed([this, index] {
                ShowAll();
                SelectProbe(index);
            });
        },
        remove);
    return true;
}

// Only the chart changes: this is neither a document change nor an undo step.
void AerationTestWindow::SetProbeShownInChart(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(shownInChart_.size())) return;
    shownInChart_[static_cast<std::size_t>(index)] = shown;
    ShowProbeInChart(*probesChartView_->chart(), document_.Test(), document_.Evaluation(),
                     static_cast<std::size_t>(index), shown);
}

bool AerationTestWindow::ProbeShownInChart(int index) const {
    return index >= 0 && index < static_cast<int>(shownInChart_.size()) &&
           shownInChart_[static_cast<std::size_t>(index)];
}

std::optional<ProbeRecord> AerationTestWindow::SelectedProbeRecord() const {
    const int index = SelectedProbe();
    if (index < 0) return std::nullopt;
    // Built from the fields as they stand, unconfirmed values included.
    return ProbeAsRecord(CollectedTestData(), document_.Test().probes[static_cast<std::size_t>(index)]);
}

// ---- File, paste, close, report -----------------------------------------------------------

bool AerationTestWindow::ReadFile(const QString& AFileid) {
    Outcome<void> outcome = Message(MessageCode::FileNotFound);
    if (!RunInputStep(this, FileReadFailure({FileNameForDisplay(AFileid)}),
                      [&] { outcome = document_.Read(FileNamePath(AFileid)); }))
        return false;
    if (!outcome) {
        DialogService::instance().error(this, FileReadFailure({FileNameForDisplay(AFileid)}) + u'\n' +
                                                  QString::fromStdString(MessageText(outcome.error())));
        return false;
    }
    // The file name is taken only once the read succeeded.
    setFileId(AFileid);
    // Resets the chart flags, the table and the undo history for the read test.
    ShowNewTest();
    return true;
}

bool AerationTestWindow::WriteFile(const QString& AFileid) {
    // A test without probes is not written.
    if (document_.Test().probes.empty()) {
        DialogService::instance().error(
            this, QStringLiteral("Der Versuch hat noch keine Sonde und wird nicht gespeichert."));
        return false;
    }
    // Entries not yet confirmed are taken first, so they are part of the written file.
    CommitPendingEdits();
    if (const Outcome<void> written = document_.Write(FileNamePath(AFileid)); !written) {
        DialogService::instance().error(this, QString::fromStdString(MessageText(written.error())));
        return false;
    }
    setFileId(AFileid);
    // With false as second argument, unlike the true passed in ShowNewTest.
    MarkUnchanged(false, false);
    FInputModified = document_.Modified();
    return true;
}

void AerationTestWindow::PasteAny() {
    RunInputStep(this, PasteFailure(), [this] {
        QWidget* focused = focusWidget();
        // A spin box is pasted into through its inner line edit.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
            if (auto* edit = spin->findChild<QLineEdit*>()) edit->paste();
        } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
            // Text fields, float fields and the table's open cell editor.
            edit->paste();
            // A float field is validated at once, so the pasted number need not wait for the user
            // to confirm it.
            if (auto* field = qobject_cast<TEditFloat*>(edit)) field->Validate();
        }
    });
}

ReportInput AerationTestWindow::reportInput() {
    // Entries not yet confirmed count now (as before a save); the report waits for the evaluation.
    CommitPendingEdits();
    waitForEvaluation();
    // The chart flags go with the report, alongside the test and its evaluation.
    return MakeTestReportInput(document_.Test(), document_.Evaluation(), FileNameForDisplay(FileId()),
                               shownInChart_);
}

// ---- Edit commands ------------------------------------------------------------------------

bool AerationTestWindow::CanRunEdit(EditCommand command) const {
    // While a cell is edited its editor has the focus, not the table.
    const bool tableFocused = probeTable_->hasFocus();
    switch (command) {
        case EditCommand::Undo:
        case EditCommand::Redo:
            // Undo and redo are refused while an evaluation runs.
            return !Evaluating() && DocumentWindow::CanRunEdit(command);
        case EditCommand::Copy:
            // With the table focused, Copy needs at least one selected cell.
            if (tableFocused) return !probeTable_->selectedItems().isEmpty();
            break;
        case EditCommand::CopyResult:
            // Copying the result needs at least one probe, as ResultText returns nothing
            // otherwise.
            return !document_.Test().probes.empty();
        default:
            break;
    }
    return DocumentWindow::CanRunEdit(command);
}

void AerationTestWindow::RunEdit(EditCommand command) {
    if (command == EditCommand::Copy && probeTable_->hasFocus()) {
        // An empty text leaves the clipboard as it was.
        if (const QString text = SelectedCellsText(*probeTable_); !text.isEmpty())
            QApplication::clipboard()->setText(text);
        return;
    }
    // Checked again here, in case the command arrives while a worker is evaluating.
    if ((command == EditCommand::Undo || command == EditCommand::Redo) && Evaluating()) return;
    DocumentWindow::RunEdit(command);
}

QString AerationTestWindow::ResultText() {
    if (document_.Test().probes.empty()) return {};
    // Pending entries are taken and the evaluation awaited, so the table and panels show current
    // values.
    CommitPendingEdits();
    waitForEvaluation();
    // The table, then the summary's rows and its notes, a blank line, then the ASCE rows and their
    // notes; each block of notes is added only when it is not blank.
    QString text = WholeTableText(*probeTable_) + u'\n' + PanelRowsText(*summaryPanel_);
    if (const QString notes = summaryPanel_->notesBox()->toPlainText().trimmed(); !notes.isEmpty())
        text += notes + u'\n';
    text += u'\n' + PanelRowsText(*ascePanel_);
    // The ASCE notes are found by the label's objectName; when no such label exists, they are left
    // out.
    if (const auto* asceNotes = ascePanel_->findChild<QLabel*>(QStringLiteral("KommentarAsce")))
        if (const QString notes = asceNotes->text().trimmed(); !notes.isEmpty()) text += notes + u'\n';
    return text;
}
