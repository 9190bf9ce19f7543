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
#include <QPointer>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "ChartPicture.h"
#include "ChartSetup.h"
#include "CloseQuestion.h"
#include "DialogService.h"
#include "Evaluate.h"
#include "EvaluationPipeline.h"
#include "FitQuality.h"
#include "FormControls.h"
#include "InputFailure.h"
#include "MeasurementFile.h"
#include "NativeFileNames.h"
#include "ResultPage.h"
#include "SeriesPage.h"
#include "ShownMessages.h"
#include "StandardConditions.h"
#include "TEditFloat.h"
#include "Thinning.h"

TMDIChild::TMDIChild(QWidget* parent) : DocumentWindow(parent) {
    SetUpDocumentWindow(*this);

    Panel1 = new AerationTestStrip(this);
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
    // The graph area, the right-hand pages, then the test strip.
    QList<QWidget*> order;
    for (QChartView* view : ChartViews())
        order.append(view);
    order.append(PageControl1->tabBar());
    order += TabSheetM->TabOrder();
    order += TabSheetE->TabOrder();
    order += Panel1->TabOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMDIChild::FormCreate() {
    // Every entry's change marks the document modified and the shown result stale.
    connect(Panel1, &AerationTestStrip::entryChanged, this, &TMDIChild::AnyChange);
    connect(TabSheetM, &SeriesPage::entryChanged, this, &TMDIChild::AnyChange);
    // A changed value of the table marks the document modified; the shown result stays valid.
    connect(TabSheetM, &SeriesPage::seriesEdited, this, [this] { FInputModified = true; });
    connect(Panel1, &AerationTestStrip::testValueConfirmed, this, &TMDIChild::TestValueValidate);
    connect(TabSheetE, &ResultPage::rangeStartChanged, this, &TMDIChild::edVonChange);
    connect(TabSheetE, &ResultPage::rangeEndChanged, this, &TMDIChild::edBisChange);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMDIChild::PageControl1Change);

    FCalcFlag = false;
    ViewInputExecute();
    setFileId(QString());
    FInputModified = false;
}

QString TMDIChild::ThinningNotice() const {
    if (!FFileFlag) return {};
    return QStringLiteral("%1 Werte auf %2 ausgedünnt (jeder %3. Wert)")
        .arg(FnMax)
        .arg(Daten.AnzWert)
        .arg(ThinningStep(FnMax));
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
    FInputModified = true;
    Daten.E.Flag = false;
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

void TMDIChild::RepeatPendingClose() {
    if (!FClosePending) return;
    FClosePending = false;
    QTimer::singleShot(0, this, &QWidget::close);
}

void TMDIChild::closeEvent(QCloseEvent* e) {
    if (FEvaluating) {
        // Never destroyed under its own running fit: the close is repeated when the fit is done.
        FClosePending = true;
        e->ignore();
        return;
    }
    DocumentWindow::closeEvent(e);
}

void TMDIChild::CommitPendingEdits() {
    // A value still being typed into the table counts as entered.
    TabSheetM->CommitPendingEntry();
}

bool TMDIChild::ReadFile(const QString& AFileid) {
    TDaten loaded;
    std::optional<Outcome<LoadResult>> loading;
    const bool read = RunInputStep(this, FileReadFailure({FileNameForDisplay(AFileid)}), [&] {
        // The reader evaluates the stored range; its fit gives the event loop its turns.
        EvaluationScope scope(*this);
        loading = LoadFromFile(FileNamePath(AFileid), loaded, [] { QCoreApplication::processEvents(); });
    });
    if (!read || !loading) {
        RepeatPendingClose();
        return false;
    }
    if (!*loading) {
        // The record and the window stay as they were.
        DialogService::instance().error(this, ShownText(loading->error()));
        RepeatPendingClose();
        return false;
    }
    const LoadResult& result = loading->value();
    // The stored results belong to the range only when its evaluation gives one.
    FHasResult = loaded.E.Flag;
    if (!FHasResult) ClearResult(loaded);
    Daten = loaded;
    FnMax = result.nMax;
    FFileFlag = result.thinned;
    FDamagedOnRead = result.damaged;
    setFileId(AFileid);
    SetInput();
    if (result.damaged) {
        // What was read is shown; saving it over the file must be a conscious act.
        FInputModified = true;
        DialogService::instance().error(
            this, QStringLiteral("Die Datei \"%1\" ist unvollständig oder beschädigt. Angezeigt wird, was "
                                 "gelesen werden konnte; bitte prüfen Sie die Werte, bevor Sie speichern.")
                      .arg(AFileid));
    }
    RepeatPendingClose();
    return true;
}

void TMDIChild::ShowRecord(const TDaten& record, int readings) {
    Daten = record;
    FHasResult = Daten.E.Flag;
    if (!FHasResult) ClearResult(Daten);
    FnMax = static_cast<uint16_t>(std::clamp(readings, 0, 65535));
    FFileFlag = readings > MaxCCnt;
    FDamagedOnRead = false;
    setFileId(QString());
    SetInput();
}

bool TMDIChild::WriteFile(const QString& AFileid) {
    GetInput();
    if (FFileFlag && FileNameExists(AFileid)) {
        const QString text =
            QStringLiteral("Die Ursprungsdatei enthält ") +
            QString::number(FnMax).rightJustified(4, QLatin1Char(' ')) +
            QStringLiteral(" Werte, diese Programmversion kann aber nur ") +
            QString::number(MaxCCnt).rightJustified(3, QLatin1Char(' ')) +
            QStringLiteral(" Werte verarbeiten. ") +
            QStringLiteral("Um Datenverlust zu vermeiden, sollten Sie diese Aktion abbrechen ") +
            QStringLiteral("und einen anderen Dateinamen wählen. Mit \"OK\" ") +
            QStringLiteral("wird die vorhandene Datei überschrieben!");
        if (!DialogService::instance().confirm(this, text)) return false;
    }
    GetInput();
    const std::string path = FileNamePath(AFileid);
    if (const Outcome<void> saved = SaveToFile(path, Daten); !saved) {
        DialogService::instance().error(this, ShownText(saved.error()));
        return false;
    }
    setFileId(AFileid);
    FInputModified = false;
    FDamagedOnRead = false;
    return true;
}

void TMDIChild::GetInput() {
    // A value typed last into the table and not yet confirmed is collected too.
    TabSheetM->CommitPendingEntry();
    Panel1->CollectTestData(Daten);
    TabSheetM->CollectSeries(Daten);
    TabSheetE->ShowValueCount(Daten.AnzWert);
    // Each correction runs the field's range handler at once.
    const auto corrected = [this] { return CorrectedRange(TabSheetE->Range(), Daten.AnzWert); };
    if (const int anf = corrected().Anf; anf != TabSheetE->Range().Anf) TabSheetE->SetRangeStart(anf);
    if (const int ende = corrected().Ende; ende != TabSheetE->Range().Ende) TabSheetE->SetRangeEnd(ende);
    const ValueRange range = TabSheetE->Range();
    Daten.E.Anf = range.Anf;
    Daten.E.Ende = range.Ende;
}

void TMDIChild::SetInput() {
    // Each field set runs its change handler as an edit would; the handlers read the record as
    // it stands at that moment.
    // The shown quality belonged to the record before.
    FFitQuality.reset();
    // Showing the record changes nothing of it: the fields' change handlers mark the result
    // stale as an edit would, but the record's result belongs to the entries being shown, and an
    // unchanged document saves the validity it was read with.
    const bool hadResult = Daten.E.Flag;
    Panel1->ShowTestData(Daten);
    TabSheetM->ShowProbeData(Daten);
    TabSheetE->SetRangeStart(Daten.E.Anf);
    TabSheetE->SetRangeEnd(Daten.E.Ende);
    TabSheetM->ShowValues(Daten);
    UpdateResults();
    if (!FHasResult) ShowNoResult();
    if (!FCalcFlag) Daten.E.Flag = hadResult;
    FInputModified = false;
}

// The validation handler of the test values that update the shown results at once
// (edVolumenValidate, edTempValidate, edLeistungValidate, edQLuftValidate, edHeValidate).
void TMDIChild::TestValueValidate(TestValueField field, double value) {
    Daten.*field = value;
    RecomputeDerivedValues();
    AnyChange();
}

void TMDIChild::edVonChange(int value) {
    Daten.E.Anf = value;
    AnyChange();
    if (FCalcFlag) {
        GetInput();
        Evaluate();
    }
}

void TMDIChild::edBisChange(int value) {
    Daten.E.Ende = value;
    AnyChange();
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
        TabSheetM->PasteIntoTable();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->insert(single);
    } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
        // Text fields, float fields and the table's open cell editor.
        edit->insert(single);
        if (auto* field = qobject_cast<TEditFloat*>(edit)) field->Validate();
    }
}

void TMDIChild::ShowNewRecord(const TDaten& record) {
    Daten = record;
    FHasResult = Daten.E.Flag;
    if (!FHasResult) ClearResult(Daten);
    FnMax = record.AnzWert;
    FFileFlag = false;
    FDamagedOnRead = false;
    SetInput();
    FInputModified = true;
}

void TMDIChild::Evaluate() {
    // One fit at a time: a request during a running fit runs once, after it.
    if (FEvaluating) {
        FEvaluationPending = true;
        return;
    }
    RunEvaluation();
    while (FEvaluationPending) {
        FEvaluationPending = false;
        GetInput();
        RunEvaluation();
    }
    RepeatPendingClose();
}

void TMDIChild::RunEvaluation() {
    // The fit runs on a copy, so that entries handled during its event-loop turns cannot
    // change its input under it.
    TDaten work = Daten;
    ProbeEvaluation result;
    {
        EvaluationScope scope(*this);
        result = EvaluateRecord(work, [] { QCoreApplication::processEvents(); });
    }
    // The result belongs to the record only if its series and range did not change meanwhile.
    const bool sameInput = work.E.Anf == Daten.E.Anf && work.E.Ende == Daten.E.Ende && work.T == Daten.T &&
                           work.C == Daten.C && work.AnzWert == Daten.AnzWert;
    Daten.E.Flag = false;
    if (!sameInput) return;
    if (result.outcome != EvaluationOutcome::Valid) {
        ShowNoResult();
        return;
    }
    TabSheetE->ShowFitPoints(work, result.markerSize);
    TErgebnisDaten& e = Daten.E;
    e.F = work.E.F;
    e.R = work.E.R;
    e.EE = work.E.EE;
    e.c0 = work.E.c0;
    e.cx = work.E.cx;
    e.kLa = work.E.kLa;
    e.Flag = true;
    FHasResult = true;
    // Assessed with the fit, once: the display and the reports take it from here.
    FFitQuality = std::move(result.quality);
    UpdateResults();
}

void TMDIChild::UpdateResults() {
    if (!Daten.E.Flag) return;
    // Derived once for the panel, the notes and tA/t90, under the test values as they stand now.
    const ProbeEvaluation result = RederiveRecordResult(Daten, FFitQuality);
    TabSheetE->ShowResults(result.q);
    TabSheetE->ShowFit(Daten, result);
}

void TMDIChild::ShowNoResult() {
    // What is saved and reported is what is shown: no result values for a range without result.
    ClearResult(Daten);
    FHasResult = false;
    FFitQuality.reset();
    TabSheetE->ShowNoResult(Daten, ShownText(NoResultNote(ValueRange{Daten.E.Anf, Daten.E.Ende})));
}

void TMDIChild::RecomputeDerivedValues() {
    // A range without result has no values to recompute; its page keeps showing "-".
    if (!FHasResult) return;
    const ProbeEvaluation result = RederiveRecordResult(Daten, FFitQuality);
    TabSheetE->ShowResults(result.q);
    // The intervals of kLa20 and SOTR and the notes on a missing temperature or volume follow.
    TabSheetE->ShowQuality(result);
}

ReportInput TMDIChild::reportInput() {
    GetInput();
    Evaluate();
    // The charts are drawn while the report is produced, from the window as long as it exists.
    ReportChartRenderer charts = [window = QPointer<TMDIChild>(this)](const QString& name,
                                                                      const QSize& size) {
        return window ? window->chartImage(name, size) : QImage();
    };
    // The quality assessed with the evaluation belongs to a valid result; a result taken over from
    // a file has none yet, and the record's range is assessed afresh.
    ReportInput input =
        Daten.E.Flag && FFitQuality
            ? MakeReportInput(Daten, FileNameForDisplay(FileId()), FFitQuality, std::move(charts))
            : MakeReportInput(Daten, FileNameForDisplay(FileId()), std::move(charts));
    if (FFileFlag) input.thinningStep = ThinningStep(FnMax);
    if (FDamagedOnRead) NoteDamagedFile(input);
    return input;
}

QImage TMDIChild::chartImage(const QString& chartName, const QSize& size) {
    const QChart* chart = chartByName(chartName);
    return chart ? RenderChartPicture(*chart, size) : QImage();
}
