#include "AerationTestWindow.h"

#include <QAbstractSpinBox>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "AerationTestStrip.h"
#include "ChartSetup.h"
#include "CloseQuestion.h"
#include "DialogService.h"
#include "FormControls.h"
#include "InputFailure.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "ProbeRangePanel.h"
#include "ProbeTable.h"
#include "ShownMessages.h"
#include "TEditFloat.h"
#include "TestCharts.h"
#include "TestFile.h"
#include "TestFromVyrFiles.h"
#include "TestKeys.h"
#include "TestReport.h"
#include "TestSummaryPanel.h"

namespace {

// Marks the program's own filling of the fields for as long as it lives.
class ShowingScope {
  public:
    explicit ShowingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~ShowingScope() { flag_ = was_; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// Whether one key of the test data is the same in `a` and `b`.
bool SameKey(const TestKey& k, const TestData& a, const TestData& b) {
    return k.IsValue() ? a.*k.value == b.*k.value : a.*k.text == b.*k.text;
}

// Copies one key of the test data.
void CopyKey(const TestKey& k, const TestData& from, TestData& to) {
    if (k.IsValue())
        to.*k.value = from.*k.value;
    else
        to.*k.text = from.*k.text;
}

bool SameTestData(const TestData& a, const TestData& b) {
    for (const TestKey& k : TestKeys())
        if (!SameKey(k, a, b)) return false;
    return true;
}

// Code points of UTF-8 text.
std::size_t Characters(const QString& s) {
    return static_cast<std::size_t>(s.toUcs4().size());
}

}  // namespace

AerationTestWindow::AerationTestWindow(QWidget* parent) : DocumentWindow(parent) {
    SetUpDocumentWindow(*this);

    Panel1 = new AerationTestStrip(this);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addWidget(Panel1);
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(CreateGraphArea(), 1);
    body->addWidget(CreateSidePanel());
    main->addLayout(body, 1);
    SetTabOrder();

    connect(Panel1, &AerationTestStrip::entryChanged, this, &AerationTestWindow::TestDataEdited);
    // Every test value, the conductivity and cs20 included, updates the results once it is confirmed.
    for (TEditFloat* field : findChildren<TEditFloat*>())
        connect(field, &TEditFloat::OnValidate, this, &AerationTestWindow::TestValueValidated);
    connect(edCS, &QLineEdit::textChanged, this, &AerationTestWindow::TestDataEdited);
    connect(GridSonden, &ProbeTable::includedToggled, this, &AerationTestWindow::ProbeIncludedToggled);
    connect(GridSonden, &ProbeTable::nameEdited, this, &AerationTestWindow::ProbeNameEdited);
    connect(GridSonden, &ProbeTable::positionEdited, this, &AerationTestWindow::ProbePositionEdited);
    connect(GridSonden, &ProbeTable::currentProbeChanged, this, &AerationTestWindow::ShowSelectedProbe);
    connect(grpSonde, &ProbeRangePanel::rangeStartChanged, this, &AerationTestWindow::RangeStartChanged);
    connect(grpSonde, &ProbeRangePanel::rangeEndChanged, this, &AerationTestWindow::RangeEndChanged);

    // A new test: number 1 of today, no values given, no probes yet.
    MultiProbeTest fresh;
    fresh.data.Datum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    fresh.data.VersNr = std::string(1, '1');
    SetTest(fresh, false);
}

AerationTestWindow::~AerationTestWindow() = default;

QWidget* AerationTestWindow::CreateGraphArea() {
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("SplitterVersuch"));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    ChartSondenView = NewChartView(CreateProbesChart(), splitter);
    SetHint(ChartSondenView,
            QStringLiteral(
                "Messwerte und Ausgleichsfunktionen aller Sonden\r\n(Klick auf einen Namen der Legende "
                "blendet die Sonde aus oder ein)"),
            1301);
    auto* lower = new QSplitter(Qt::Horizontal, splitter);
    lower->setHandleWidth(3);
    lower->setChildrenCollapsible(false);
    ChartKla20View = NewChartView(CreateKla20Chart(), lower);
    SetHint(ChartKla20View,
            QStringLiteral("α·kLa20 je Sonde mit 95 %-Bereich;\r\nMittelwert mit Vertrauensbereich als Band"),
            1305);
    ChartRView = NewChartView(CreateResidualChart(), lower);
    SetHint(ChartRView, QStringLiteral("Residuen der gewählten Sonde"), 1203);
    lower->addWidget(ChartKla20View);
    lower->addWidget(ChartRView);
    GridSonden = new ProbeTable(splitter);
    QFont plain = font();
    plain.setBold(false);
    GridSonden->setFont(plain);
    splitter->addWidget(ChartSondenView);
    splitter->addWidget(lower);
    splitter->addWidget(GridSonden);
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 2);
    splitter->setSizes({340, 200, 150});
    return splitter;
}

QWidget* AerationTestWindow::CreateSidePanel() {
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("PanelVersuch"));
    side->setFixedWidth(270);
    auto* box = new QVBoxLayout(side);
    box->setContentsMargins(2, 2, 4, 2);
    box->setSpacing(6);

    grpSonde = new ProbeRangePanel(side);
    box->addWidget(grpSonde);

    // cs20 stands beside the summary, not in the strip.
    const TestKey& csKey = *FindTestKey("CS");
    const auto text = [](std::string_view t) {
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    auto* cs = new QHBoxLayout;
    edCS = NewFloatField(text(csKey.field), side);
    SetHint(edCS, text(csKey.hint), csKey.help);
    cs->addWidget(NewLabel(text(csKey.labelName), text(csKey.label), side));
    cs->addWidget(edCS);
    cs->addWidget(NewLabel(text(csKey.unitName), text(csKey.unit), side));
    cs->addStretch(1);
    box->addWidget(NewLabel(QStringLiteral("lbVersuch"), QStringLiteral("Versuch"), side));
    box->addLayout(cs);
    pnlVersuch = new TestSummaryPanel(side);
    box->addWidget(pnlVersuch);
    box->addStretch(1);
    return side;
}

void AerationTestWindow::SetTabOrder() {
    QList<QWidget*> order = {GridSonden, grpSonde->rangeStart(), grpSonde->rangeEnd(), edCS};
    order += Panel1->TabOrder();
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QChart* AerationTestWindow::chartByName(const QString& name) const {
    for (QChartView* view : {ChartSondenView, ChartKla20View, ChartRView})
        if (view->chart()->objectName() == name) return view->chart();
    return nullptr;
}

// ---- Showing the test ---------------------------------------------------------------------

void AerationTestWindow::SetTest(const MultiProbeTest& test, bool modified) {
    FTest = test;
    FShownInChart.assign(FTest.probes.size(), true);
    ShowTestData();
    EvaluateAll();
    GridSonden->setCurrentCell(FTest.probes.empty() ? -1 : 0, ProbeTable::Name);
    ShowSelectedProbe();
    FInputModified = modified;
}

void AerationTestWindow::ShowTestData() {
    const ShowingScope showing(FShowing);
    Panel1->ShowTestData(FTest.data);
    edCS->setValue(FTest.data.CS.value_or(-1));
    FShownData = FTest.data;
    Panel1->CollectTestData(FStripData);
    FStripData.CS = FTest.data.CS ? FTest.data.CS : std::nullopt;
}

TestData AerationTestWindow::CollectedTestData() const {
    TestData typed;
    Panel1->CollectTestData(typed);
    typed.CS = edCS->Value() == edCS->ValueMissing() ? std::nullopt : std::optional<double>(edCS->Value());
    TestData result = FTest.data;
    for (const TestKey& k : TestKeys())
        CopyKey(k, SameKey(k, typed, FStripData) ? FShownData : typed, result);
    return result;
}

void AerationTestWindow::TestDataEdited() {
    if (FShowing) return;
    const TestData data = CollectedTestData();
    if (SameTestData(data, FTest.data)) return;
    // Texts go straight into the test; a value counts once it is confirmed.
    for (const TestKey& k : TestKeys())
        if (!k.IsValue()) CopyKey(k, data, FTest.data);
    FInputModified = true;
}

void AerationTestWindow::TestValueValidated() {
    if (FShowing) return;
    const TestData data = CollectedTestData();
    if (SameTestData(data, FTest.data)) return;
    FTest.data = data;
    FInputModified = true;
    EvaluateAll();
}

void AerationTestWindow::EvaluateAll() {
    FEvaluation = EvaluateTest(FTest);
    ShowAll();
}

void AerationTestWindow::EvaluateProbe(int index) {
    const auto i = static_cast<std::size_t>(index);
    FEvaluation.probes[i] = ::EvaluateProbe(FTest.probes[i], ConditionsOf(FTest.data));
    FEvaluation.summary = SummarizeTest(FTest, FEvaluation.probes);
    ShowProbeChange(index);
}

void AerationTestWindow::ShowAll() {
    const ShowingScope showing(FShowing);
    GridSonden->ShowTest(FTest, FEvaluation);
    ShowProbes(*ChartSondenView->chart(), FTest, FEvaluation, FShownInChart);
    ConnectLegend();
    ShowKla20(*ChartKla20View->chart(), FTest, FEvaluation);
    ShowSummary();
    ShowSelectedProbe();
}

void AerationTestWindow::ShowProbeChange(int index) {
    const auto i = static_cast<std::size_t>(index);
    GridSonden->ShowProbe(index, FTest.probes[i], FEvaluation.probes[i]);
    ShowProbe(*ChartSondenView->chart(), FTest, FEvaluation, i);
    ShowKla20(*ChartKla20View->chart(), FTest, FEvaluation);
    ShowSummary();
    if (index == SelectedProbe()) {
        grpSonde->ShowNotes(FTest.probes[i], FEvaluation.probes[i]);
        ShowProbeResiduals(*ChartRView->chart(), FTest.probes[i], FEvaluation.probes[i], ProbeColor(i));
    }
}

void AerationTestWindow::ShowSelectedProbe() {
    const int index = SelectedProbe();
    if (index < 0) {
        grpSonde->ShowNone();
        ShowProbeResiduals(*ChartRView->chart(), ProbeSeries{}, ProbeEvaluation{}, ProbeColor(0));
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    grpSonde->ShowProbe(FTest.probes[i], FEvaluation.probes[i]);
    ShowProbeResiduals(*ChartRView->chart(), FTest.probes[i], FEvaluation.probes[i], ProbeColor(i));
}

void AerationTestWindow::ShowSummary() {
    pnlVersuch->ShowSummary(FEvaluation.summary, FTest.probes.size());
}

void AerationTestWindow::ConnectLegend() {
    QChart* chart = ChartSondenView->chart();
    for (QLegendMarker* marker : chart->legend()->markers()) {
        marker->disconnect(this);
        connect(marker, &QLegendMarker::clicked, this, [this, marker] {
            const QString name = marker->series()->objectName();  // "Kurve1", …
            const int index = name.mid(5).toInt() - 1;
            SetProbeShownInChart(index, !ProbeShownInChart(index));
        });
    }
}

// ---- Probes -------------------------------------------------------------------------------

int AerationTestWindow::SelectedProbe() const {
    const int row = GridSonden->currentProbe();
    return row >= 0 && row < static_cast<int>(FTest.probes.size()) ? row : -1;
}

void AerationTestWindow::SelectProbe(int index) {
    if (index < 0 || index >= static_cast<int>(FTest.probes.size())) return;
    GridSonden->setCurrentCell(index, ProbeTable::Name);
}

void AerationTestWindow::RangeStartChanged(int value) {
    const int index = SelectedProbe();
    if (index < 0) return;
    FTest.probes[static_cast<std::size_t>(index)].from = value;
    FInputModified = true;
    EvaluateProbe(index);
}

void AerationTestWindow::RangeEndChanged(int value) {
    const int index = SelectedProbe();
    if (index < 0) return;
    FTest.probes[static_cast<std::size_t>(index)].to = value;
    FInputModified = true;
    EvaluateProbe(index);
}

void AerationTestWindow::ProbeIncludedToggled(int row, bool included) {
    if (!SetProbeIncluded(row, included)) {
        // The box goes back to what the probe is.
        const auto i = static_cast<std::size_t>(row);
        GridSonden->ShowProbe(row, FTest.probes[i], FEvaluation.probes[i]);
    }
}

bool AerationTestWindow::SetProbeIncluded(int index, bool included) {
    if (index < 0 || index >= static_cast<int>(FTest.probes.size())) return false;
    ProbeSeries& probe = FTest.probes[static_cast<std::size_t>(index)];
    if (probe.included == included) return false;
    if (included) {
        probe.included = true;
        probe.reason.clear();
    } else {
        const QString name = QString::fromStdString(probe.name);
        const std::optional<QString> reason = DialogService::instance().askText(
            this, QStringLiteral("Sonde ausschließen"),
            QStringLiteral("Grund für den Ausschluss der Sonde %1 (wird im Bericht genannt):").arg(name));
        if (!reason) return false;
        if (reason->trimmed().isEmpty()) {
            DialogService::instance().error(
                this,
                QStringLiteral("Die Sonde %1 bleibt im Versuch: ohne Grund wird keine Sonde ausgeschlossen.")
                    .arg(name));
            return false;
        }
        probe.included = false;
        probe.reason = reason->trimmed().toStdString();
    }
    FInputModified = true;
    EvaluateAll();
    return true;
}

void AerationTestWindow::ProbeNameEdited(int row, const QString& text) {
    const auto i = static_cast<std::size_t>(row);
    const QString name = text.trimmed();
    if (name.isEmpty() || Characters(name) > static_cast<std::size_t>(MaxProbeNameLength)) {
        DialogService::instance().error(
            this, QStringLiteral("Der Name einer Sonde hat 1 bis %1 Zeichen.").arg(MaxProbeNameLength));
        GridSonden->ShowProbe(row, FTest.probes[i], FEvaluation.probes[i]);
        return;
    }
    if (name.toStdString() == FTest.probes[i].name) return;
    FTest.probes[i].name = name.toStdString();
    FInputModified = true;
    // The name stands in the legend, the α·kLa20 chart and the test's notes.
    EvaluateAll();
}

void AerationTestWindow::ProbePositionEdited(int row, const QString& text) {
    const auto i = static_cast<std::size_t>(row);
    const std::string position = text.trimmed().toStdString();
    if (position == FTest.probes[i].position) return;
    FTest.probes[i].position = position;
    FInputModified = true;
}

bool AerationTestWindow::AddProbesFromFiles(const QStringList& fileNames) {
    if (fileNames.isEmpty()) return false;
    std::vector<std::string> paths;
    for (const QString& name : fileNames)
        paths.push_back(FileNamePath(name));
    MultiProbeTest base = FTest;
    base.data = CollectedTestData();
    // A new test that nobody has touched takes the test data of the files.
    if (base.probes.empty() && !FInputModified) base.data = TestData{};
    QStringList shownNames;
    for (const QString& name : fileNames)
        shownNames.append(FileNameForDisplay(name));
    std::optional<Outcome<MultiProbeTest>> combined;
    if (!RunInputStep(this, FileReadFailure(shownNames),
                      [&] { combined = AddProbesFromVyrFiles(base, paths); }) ||
        !combined)
        return false;
    if (!*combined) {
        DialogService::instance().error(this, ShownText(combined->error()));
        return false;
    }
    const int first = static_cast<int>(FTest.probes.size());
    FTest = combined->value();
    FShownInChart.resize(FTest.probes.size(), true);
    ShowTestData();
    EvaluateAll();
    SelectProbe(first);
    FInputModified = true;
    return true;
}

bool AerationTestWindow::RemoveSelectedProbe() {
    const int index = SelectedProbe();
    if (index < 0) return false;
    const QString name = QString::fromStdString(FTest.probes[static_cast<std::size_t>(index)].name);
    if (FTest.probes.size() == 1) {
        DialogService::instance().error(
            this, QStringLiteral("Die Sonde %1 ist die einzige des Versuchs und bleibt.").arg(name));
        return false;
    }
    if (!DialogService::instance().confirm(this,
                                           QStringLiteral("Sonde %1 aus dem Versuch entfernen?").arg(name)))
        return false;
    FTest.probes.erase(FTest.probes.begin() + index);
    FShownInChart.erase(FShownInChart.begin() + index);
    FInputModified = true;
    EvaluateAll();
    SelectProbe(std::min(index, static_cast<int>(FTest.probes.size()) - 1));
    return true;
}

void AerationTestWindow::SetProbeShownInChart(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(FShownInChart.size())) return;
    FShownInChart[static_cast<std::size_t>(index)] = shown;
    ShowProbeInChart(*ChartSondenView->chart(), FTest, FEvaluation, static_cast<std::size_t>(index), shown);
}

bool AerationTestWindow::ProbeShownInChart(int index) const {
    return index >= 0 && index < static_cast<int>(FShownInChart.size()) &&
           FShownInChart[static_cast<std::size_t>(index)];
}

std::optional<ProbeRecord> AerationTestWindow::SelectedProbeRecord() const {
    const int index = SelectedProbe();
    if (index < 0) return std::nullopt;
    return ProbeAsRecord(CollectedTestData(), FTest.probes[static_cast<std::size_t>(index)]);
}

// ---- File, paste, close, report -----------------------------------------------------------

bool AerationTestWindow::ReadFile(const QString& AFileid) {
    Outcome<MultiProbeTest> read = Message(MessageCode::FileNotFound);
    if (!RunInputStep(this, FileReadFailure({FileNameForDisplay(AFileid)}),
                      [&] { read = ReadTestFile(FileNamePath(AFileid)); }))
        return false;
    if (!read) {
        DialogService::instance().error(this, FileReadFailure({FileNameForDisplay(AFileid)}) + u'\n' +
                                                  QString::fromStdString(MessageText(read.error())));
        return false;
    }
    SetTest(*read, false);
    setFileId(AFileid);
    return true;
}

bool AerationTestWindow::WriteFile(const QString& AFileid) {
    MultiProbeTest test = FTest;
    test.data = CollectedTestData();
    if (test.probes.empty()) {
        DialogService::instance().error(
            this, QStringLiteral("Der Versuch hat noch keine Sonde und wird nicht gespeichert."));
        return false;
    }
    if (const Outcome<void> written = WriteTestFile(test, FileNamePath(AFileid)); !written) {
        DialogService::instance().error(this, QString::fromStdString(MessageText(written.error())));
        return false;
    }
    FTest.data = test.data;
    setFileId(AFileid);
    FInputModified = false;
    return true;
}

void AerationTestWindow::PasteAny() {
    RunInputStep(this, PasteFailure(), [this] {
        QWidget* focused = focusWidget();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(focused)) {
            if (auto* edit = spin->findChild<QLineEdit*>()) edit->paste();
        } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
            // Text fields, float fields and the table's open cell editor.
            edit->paste();
            if (auto* field = qobject_cast<TEditFloat*>(edit)) field->Validate();
        }
    });
}

ReportInput AerationTestWindow::reportInput() {
    MultiProbeTest test = FTest;
    test.data = CollectedTestData();
    // The evaluation belongs to the confirmed test values; entries not yet confirmed count now.
    const TestEvaluation evaluation = SameTestData(test.data, FTest.data) ? FEvaluation : EvaluateTest(test);
    return MakeTestReportInput(test, evaluation, FileNameForDisplay(FileId()), FShownInChart);
}
