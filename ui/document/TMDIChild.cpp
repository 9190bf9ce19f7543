#include "TMDIChild.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "ChartSetup.h"
#include "CloseQuestion.h"
#include "DialogService.h"
#include "Evaluate.h"
#include "EvaluationPipeline.h"
#include "FormControls.h"
#include "InputFailure.h"
#include "NativeFileNames.h"
#include "ResultCharts.h"
#include "ResultPage.h"
#include "SeriesPage.h"
#include "ShownMessages.h"
#include "StandardConditions.h"
#include "TEditFloat.h"
#include "TestKeys.h"
#include "Thinning.h"

TMDIChild::TMDIChild(QWidget* parent) : DocumentWindow(parent) {
    SetUpDocumentWindow(*this);

    Panel1 = new AerationTestStrip(AerationTestStrip::Keys::Record, this);
    // The pages are made without a parent, so that the table takes its cell font from the plain
    // font of the program; placed in the window they take the window's font for the rest.
    TabSheetM = new SeriesPage;
    TabSheetE = new ResultPage;
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addWidget(Panel1);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(CreateGraphArea(), 1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedWidth(210);
    // Clicking a tab takes the focus, so that a float field being left validates its entry first.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    SetHint(PageControl1, QStringLiteral("Register mit Umschaltung der Ansicht"));
    PageControl1->addTab(TabSheetM, QStringLiteral("Messreihe"));
    PageControl1->addTab(TabSheetE, QStringLiteral("Ergebnis"));
    body->addWidget(PageControl1);
    main->addLayout(body, 1);
    CreateActions();
    SetTabOrder();
    FormCreate();
}

TMDIChild::~TMDIChild() = default;

QWidget* TMDIChild::CreateGraphArea() {
    PageControl2 = new QStackedWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    SetHint(PageControl2, QStringLiteral("Grafikbereich"));
    PageControl2->addWidget(TabSheetM->graphPage());
    PageControl2->addWidget(TabSheetE->graphPage());
    return PageControl2;
}

void TMDIChild::CreateActions() {
    ViewInput = new QAction(QStringLiteral("&Messreihe"), this);
    ViewInput->setObjectName(QStringLiteral("ViewInput"));
    ViewInput->setCheckable(true);
    ViewResult = new QAction(QStringLiteral("&Ergebnis"), this);
    ViewResult->setObjectName(QStringLiteral("ViewResult"));
    ViewResult->setCheckable(true);
    connect(ViewInput, &QAction::triggered, this, [this] { ViewInputExecute(); });
    connect(ViewResult, &QAction::triggered, this, [this] { ViewResultExecute(); });
    MenuView = new QMenu(QStringLiteral("&Ansicht"), this);
    MenuView->setObjectName(QStringLiteral("MenuView"));
    MenuView->addAction(ViewInput);
    MenuView->addAction(ViewResult);
    setDocumentMenu(MenuView);
}

QList<QChartView*> TMDIChild::ChartViews() const {
    return {TabSheetM->chartView(), TabSheetE->fitChartView(), TabSheetE->residualChartView()};
}

void TMDIChild::SetTabOrder() {
    // The graph area, which has the focus first, the test strip row by row, then the right-hand
    // pages.
    QList<QWidget*> order;
    for (QChartView* view : ChartViews())
        order.append(view);
    order += Panel1->TabOrder();
    order.append(PageControl1->tabBar());
    order += TabSheetM->TabOrder();
    order += TabSheetE->TabOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMDIChild::FormCreate() {
    // Every entry's change marks the document modified and the shown result stale.
    connect(Panel1, &AerationTestStrip::entryChanged, this, &TMDIChild::AnyChange);
    connect(TabSheetM, &SeriesPage::entryChanged, this, &TMDIChild::AnyChange);
    // A changed value of the table marks the document modified; the shown result stays valid.
    connect(TabSheetM, &SeriesPage::seriesEdited, this, &TMDIChild::SeriesEdited);
    connect(Panel1, &AerationTestStrip::testValueConfirmed, this, &TMDIChild::TestValueValidate);
    connect(TabSheetE, &ResultPage::rangeStartChanged, this, &TMDIChild::edVonChange);
    connect(TabSheetE, &ResultPage::rangeEndChanged, this, &TMDIChild::edBisChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMDIChild::PageControl1Change);
    connect(undoStack(), &QUndoStack::indexChanged, this, &TMDIChild::FollowUndoStack);
    connect(TabSheetM->table(), &QTableWidget::itemSelectionChanged, this, &DocumentWindow::editStateChanged);
    AddEditContextMenu(TabSheetM->table());
    AddEditContextMenu(TabSheetE);

    FCalcFlag = false;
    ViewInputExecute();
    setFileId(QString());
    ShowModified();
    // The empty document is where undo ends.
    recorded_ = CurrentEntries();
}

QString TMDIChild::ThinningNotice() const {
    if (!document_.Thinned()) return {};
    return QStringLiteral("%1 Werte auf %2 ausgedünnt (jeder %3. Wert)")
        .arg(document_.ValuesBeforeThinning())
        .arg(Daten.AnzWert)
        .arg(ThinningStep(document_.ValuesBeforeThinning()));
}

int TMDIChild::iMax() const {
    return TabSheetM->iMax();
}

int TMDIChild::LastRow() const {
    return TabSheetM->LastRow();
}

int TMDIChild::Messtakt() const {
    return TabSheetM->Messtakt();
}

QChart* TMDIChild::chartByName(const QString& name) const {
    for (QChartView* view : ChartViews())
        if (view->chart()->objectName() == name) return view->chart();
    return nullptr;
}

QXYSeries* TMDIChild::seriesByName(const QString& name) const {
    for (QChartView* view : ChartViews())
        if (QXYSeries* s = FindSeries(*view->chart(), name)) return s;
    return nullptr;
}

void TMDIChild::AnyChange() {
    if (showing_) return;
    document_.MarkEntryEdited();
    ShowModified();
    // What is typed into one field is taken back at once.
    RecordChange(QStringLiteral("Eingabe"), static_cast<int>(qHash(focusWidget()) & 0x3fffffff));
}

void TMDIChild::SeriesEdited() {
    if (showing_) return;
    document_.MarkSeriesEdited();
    ShowModified();
    // A change of several cells is recorded once it is complete.
    if (changeName_.isEmpty()) RecordChange(QStringLiteral("Messwert"));
}

void TMDIChild::ViewInputExecute() {
    {
        // Setting the page by program is no tab change of the user.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(TabSheetM);
    }
    PageControl2->setCurrentWidget(TabSheetM->graphPage());
    ViewInput->setChecked(true);
    ViewResult->setChecked(false);
}

void TMDIChild::ViewResultExecute() {
    {
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(TabSheetE);
    }
    PageControl2->setCurrentWidget(TabSheetE->graphPage());
    GetInput();
    FCalcFlag = true;
    Evaluate();
    ViewInput->setChecked(false);
    ViewResult->setChecked(true);
}

void TMDIChild::PageControl1Change(int) {
    if (PageControl1->currentWidget() == TabSheetM)
        ViewInputExecute();
    else
        ViewResultExecute();
}

void TMDIChild::CommitPendingEdits() {
    // A value still being typed into the table counts as entered.
    TabSheetM->CommitPendingEntry();
}

bool TMDIChild::ReadFile(const QString& AFileid) {
    MeasurementDocument loaded;
    std::optional<Outcome<LoadResult>> loading;
    const bool read = RunInputStep(this, FileReadFailure({FileNameForDisplay(AFileid)}),
                                   [&] { loading = loaded.Load(FileNamePath(AFileid)); });
    if (!read || !loading) return false;
    if (!*loading) {
        // The document and the window stay as they were.
        DialogService::instance().error(this, ShownText(loading->error()));
        return false;
    }
    document_ = std::move(loaded);
    setFileId(AFileid);
    SetInput();
    MarkUnchanged(document_.Modified(), true);
    if (document_.DamagedOnRead()) {
        DialogService::instance().error(
            this, QStringLiteral("Die Datei \"%1\" ist unvollständig oder beschädigt. Angezeigt wird, was "
                                 "gelesen werden konnte; bitte prüfen Sie die Werte, bevor Sie speichern.")
                      .arg(AFileid));
    }
    return true;
}

void TMDIChild::ShowRecord(const TDaten& record, int readings) {
    document_.Adopt(record, readings);
    setFileId(QString());
    SetInput();
    MarkUnchanged(false, true);
}

void TMDIChild::ShowNewRecord(const TDaten& record) {
    document_.Adopt(record, record.AnzWert);
    SetInput();
    document_.SetModified(true);
    MarkUnchanged(true, true);
    ShowModified();
}

bool TMDIChild::WriteFile(const QString& AFileid) {
    GetInput();
    if (document_.Thinned() && FileNameExists(AFileid)) {
        const QString text =
            QStringLiteral("Die Ursprungsdatei enthält ") +
            QString::number(document_.ValuesBeforeThinning()).rightJustified(4, QLatin1Char(' ')) +
            QStringLiteral(" Werte, diese Programmversion kann aber nur ") +
            QString::number(MaxCCnt).rightJustified(3, QLatin1Char(' ')) +
            QStringLiteral(" Werte verarbeiten. ") +
            QStringLiteral("Um Datenverlust zu vermeiden, sollten Sie diese Aktion abbrechen ") +
            QStringLiteral("und einen anderen Dateinamen wählen. Mit \"OK\" ") +
            QStringLiteral("wird die vorhandene Datei überschrieben!");
        if (!DialogService::instance().confirm(this, text)) return false;
    }
    GetInput();
    if (const Outcome<void> saved = document_.Save(FileNamePath(AFileid)); !saved) {
        DialogService::instance().error(this, ShownText(saved.error()));
        return false;
    }
    setFileId(AFileid);
    MarkUnchanged(false, false);
    ShowModified();
    return true;
}

void TMDIChild::GetInput() {
    // A value typed last into the table and not yet confirmed is collected too.
    TabSheetM->CommitPendingEntry();
    TDaten collected = Daten;
    Panel1->CollectTestData(collected);
    TabSheetM->CollectSeries(collected);
    TabSheetE->ShowValueCount(collected.AnzWert);
    document_.SetEntries(collected);
    // Each correction runs the field's range handler at once.
    const auto corrected = [this] { return CorrectedRange(TabSheetE->Range(), Daten.AnzWert); };
    if (const int anf = corrected().Anf; anf != TabSheetE->Range().Anf) TabSheetE->SetRangeStart(anf);
    if (const int ende = corrected().Ende; ende != TabSheetE->Range().Ende) TabSheetE->SetRangeEnd(ende);
    const ValueRange range = TabSheetE->Range();
    if (range.Anf != Daten.E.Anf || range.Ende != Daten.E.Ende) {
        collected = Daten;
        collected.E.Anf = range.Anf;
        collected.E.Ende = range.Ende;
        document_.SetEntries(collected);
    }
}

void TMDIChild::SetInput() {
    // Showing the document changes nothing of it: the fields' change signals are no edits.
    showing_ = true;
    Panel1->ShowTestData(Daten);
    TabSheetM->ShowProbeData(Daten);
    TabSheetE->SetRangeStart(Daten.E.Anf);
    TabSheetE->SetRangeEnd(Daten.E.Ende);
    TabSheetM->ShowValues(Daten);
    showing_ = false;
    ShowResult();
    ShowModified();
    recorded_ = CurrentEntries();
}

// The validation handler of the test values that update the shown results at once
// (edVolumenValidate, edTempValidate, edLeistungValidate, edQLuftValidate, edHeValidate).
void TMDIChild::TestValueValidate(TestValueField field, double value) {
    if (showing_) return;
    document_.SetTestValue(field, value);
    ShowModified();
    // The value confirmed goes with the typing into its field.
    RecordChange(QStringLiteral("Eingabe"), static_cast<int>(qHash(focusWidget()) & 0x3fffffff));
    // A range without result has no values to recompute; its page keeps showing "-".
    if (!document_.HasResult()) return;
    const ProbeEvaluation result = document_.ShownResult().evaluation;
    TabSheetE->ShowResults(result.q);
    // The intervals of kLa20 and SOTR and the notes on a missing temperature or volume follow.
    TabSheetE->ShowQuality(result);
}

void TMDIChild::edVonChange(int value) {
    if (showing_) return;
    document_.SetRange(value, Daten.E.Ende);
    ShowModified();
    RecordChange(QStringLiteral("Bereich"), 0x40000000);
    if (FCalcFlag) {
        GetInput();
        Evaluate();
    }
}

void TMDIChild::edBisChange(int value) {
    if (showing_) return;
    document_.SetRange(Daten.E.Anf, value);
    ShowModified();
    RecordChange(QStringLiteral("Bereich"), 0x40000001);
    if (FCalcFlag) {
        GetInput();
        Evaluate();
    }
}

void TMDIChild::PasteAny() {
    RunInputStep(this, PasteFailure(), [this] { PasteClipboard(); });
}

void TMDIChild::PasteClipboard() {
    QWidget* focused = focusWidget();
    if (!focused) return;
    const QString clipboard = QApplication::clipboard()->text();
    // A table of several columns may go to the import instead.
    if (TabSheetM->HasTableFocus(focused) && FTablePasteOffer && FTablePasteOffer(clipboard)) return;
    // A spreadsheet's single cell comes with a line break, which belongs to no field.
    QString single = clipboard;
    while (single.endsWith(u'\n') || single.endsWith(u'\r'))
        single.chop(1);
    // Several lines go into the table as a column, also from an open cell editor. A changed
    // field or cell marks the document modified through its own change; a refused paste
    // changes nothing.
    const bool severalLines = single.contains(u'\n') || single.contains(u'\r');
    if (focused == TabSheetM->table() || (severalLines && TabSheetM->HasTableFocus(focused))) {
        changeName_ = QStringLiteral("Einfügen");
        TabSheetM->PasteIntoTable();
        changeName_.clear();
        RecordChange(QStringLiteral("Einfügen"));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->insert(single);
    } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        // Text fields, float fields and the table's open cell editor.
        edit->insert(single);
        if (auto* field = qobject_cast<TEditFloat*>(edit)) field->Validate();
    }
}

void TMDIChild::Evaluate() {
    // A fit of at most MaxCCnt values takes a few milliseconds: it runs at once, and nothing can
    // change the document under it.
    document_.Evaluate();
    ShowResult();
}

void TMDIChild::ShowResult() {
    if (!document_.HasResult()) {
        TabSheetE->ShowNoResult(Daten, ShownText(NoResultNote(ValueRange{Daten.E.Anf, Daten.E.Ende})));
        return;
    }
    const MeasurementDocument::Result shown = document_.ShownResult();
    TabSheetE->ShowFitPoints(shown.record, document_.MarkerSize());
    TabSheetE->ShowResults(shown.evaluation.q);
    TabSheetE->ShowFit(shown.record, shown.evaluation);
}

ReportInput TMDIChild::reportInput() {
    GetInput();
    Evaluate();
    // The report and its charts are made from the shown result, whatever becomes of the window.
    auto shown = std::make_shared<const TDaten>(document_.ShownResult().record);
    ReportChartRenderer charts = [shown](const QString& name, const QSize& size) {
        return RenderRecordChart(*shown, name, size);
    };
    ReportInput input =
        MakeReportInput(*shown, FileNameForDisplay(FileId()), document_.ResultQuality(), std::move(charts));
    if (document_.Thinned()) input.thinningStep = ThinningStep(document_.ValuesBeforeThinning());
    if (document_.DamagedOnRead()) NoteDamagedFile(input);
    return input;
}

QImage TMDIChild::chartImage(const QString& chartName, const QSize& size) {
    return RenderRecordChart(document_.ShownResult().record, chartName, size);
}

// ---- Undo and the edit commands -----------------------------------------------------------

TMDIChild::EntryState TMDIChild::CurrentEntries() const {
    EntryState state;
    state.entries = Daten;
    Panel1->CollectTestData(state.entries);
    TabSheetM->CollectSeries(state.entries);
    state.readings = TabSheetM->Readings();
    state.range = TabSheetE->Range();
    const auto addTexts = [&state, this](const QWidget& area) {
        for (const QLineEdit* edit : area.findChildren<QLineEdit*>())
            if (!TabSheetM->table()->isAncestorOf(edit)) state.fieldTexts += edit->text() + u'\x1f';
    };
    addTexts(*Panel1);
    addTexts(*TabSheetM);
    // A float field's value counts once it is confirmed, after its text.
    for (const TestKey& key : TestKeys())
        if (key.recordValue) state.fieldTexts += QString::number(state.entries.*key.recordValue) + u'\x1f';
    return state;
}

void TMDIChild::RecordChange(const QString& text, int mergeKey) {
    if (showing_ || restoring_) return;
    const EntryState after = CurrentEntries();
    const EntryState before = recorded_;
    if (after.readings == before.readings && after.range.Anf == before.range.Anf &&
        after.range.Ende == before.range.Ende && after.fieldTexts == before.fieldTexts)
        return;
    recorded_ = after;
    PushChange(
        text, [this, before] { RestoreEntries(before); }, [this, after] { RestoreEntries(after); }, mergeKey);
}

void TMDIChild::RestoreEntries(const EntryState& state) {
    restoring_ = true;
    showing_ = true;
    Panel1->ShowTestData(state.entries);
    TabSheetM->ShowProbeData(state.entries);
    TabSheetM->ShowReadings(state.readings);
    TabSheetE->SetRangeStart(state.range.Anf);
    TabSheetE->SetRangeEnd(state.range.Ende);
    showing_ = false;
    // The entries shown go into the document as an edit takes them, and the result follows.
    GetInput();
    document_.MarkEntryEdited();
    if (document_.HasResult()) document_.SetTestValue(&TDaten::Temp, Daten.Temp);
    if (FCalcFlag)
        Evaluate();
    else
        ShowResult();
    recorded_ = CurrentEntries();
    restoring_ = false;
    ShowModified();
}

void TMDIChild::FollowUndoStack() {
    document_.SetModified(ChangedSinceClean());
    ShowModified();
}

bool TMDIChild::TableFocused() const {
    // While a cell is edited its editor has the focus, not the table.
    return TabSheetM->table()->hasFocus();
}

bool TMDIChild::CanRunEdit(EditCommand command) const {
    switch (command) {
        case EditCommand::Copy:
        case EditCommand::Cut:
        case EditCommand::Delete:
            if (TableFocused()) return !TabSheetM->table()->selectedItems().isEmpty();
            break;
        case EditCommand::CopyResult:
            return document_.HasResult() || Daten.AnzWert > 0 || TabSheetM->iMax() > 0;
        default:
            break;
    }
    return DocumentWindow::CanRunEdit(command);
}

void TMDIChild::RunEdit(EditCommand command) {
    const bool cells = TableFocused() && (command == EditCommand::Copy || command == EditCommand::Cut ||
                                          command == EditCommand::Delete);
    if (!cells) {
        DocumentWindow::RunEdit(command);
        return;
    }
    if (command != EditCommand::Delete)
        if (const QString text = SelectedCellsText(*TabSheetM->table()); !text.isEmpty())
            QApplication::clipboard()->setText(text);
    if (command == EditCommand::Copy) return;
    if (TabSheetM->ClearSelectedCells()) {
        document_.MarkSeriesEdited();
        ShowModified();
        RecordChange(command == EditCommand::Cut ? QStringLiteral("Ausschneiden")
                                                 : QStringLiteral("Löschen"));
    }
}

QString TMDIChild::ResultText() {
    GetInput();
    Evaluate();
    QString text;
    for (const char* name : {"pnlRes", "fitQuality"})
        if (const auto* panel = TabSheetE->findChild<QWidget*>(QLatin1String(name)))
            text += PanelRowsText(*panel);
    if (const auto* notes = TabSheetE->findChild<QPlainTextEdit*>(QStringLiteral("Kommentar")))
        if (const QString shown = notes->toPlainText().trimmed(); !shown.isEmpty()) text += shown + u'\n';
    return text;
}
