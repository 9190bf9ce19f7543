#include "TMDIChild.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScatterSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ChartPicture.h"
#include "ChartSetup.h"
#include "DialogService.h"
#include "LocalNumbers.h"
#include "MeasurementFile.h"
#include "ResultRows.h"
#include "TEditFloat.h"

namespace {

TMDIChild::ReportExecutor& InstalledReportExecutor() {
    static TMDIChild::ReportExecutor executor;
    return executor;
}

// A hint as the texts are written: "\r\n" separates its lines.
void SetHint(QWidget* w, const QString& hint, int helpContext = 0) {
    QString lines = hint;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    w->setToolTip(lines);
    w->setStatusTip(lines.simplified());
    if (helpContext) w->setProperty("helpContext", helpContext);
}

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    return label;
}

TEditFloat* NewFloatField(const QString& name, QWidget* parent) {
    auto* field = new TEditFloat(parent);
    field->setObjectName(name);
    field->setHideMissing(true);
    field->setValueMissing(-1);
    field->setMinimumWidth(48);
    field->setMaximumWidth(72);
    return field;
}

QSpinBox* NewSpinField(const QString& name, int min, int max, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return spin;
}


}  // namespace

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(750, 550);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addWidget(CreateTestStrip());
    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    body->addWidget(CreateGraphArea(), 1);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedWidth(210);
    // Clicking a tab takes the focus, so that a float field being left validates its entry first.
    PageControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    SetHint(PageControl1, QStringLiteral("Register mit Umschaltung der Ansicht"));
    PageControl1->addTab(CreateInputPage(), QStringLiteral("Messreihe"));
    PageControl1->addTab(CreateResultPage(), QStringLiteral("Ergebnis"));
    body->addWidget(PageControl1);
    main->addLayout(body, 1);
    CreateActions();
    SetTabOrder();
    FormCreate();
}

TMDIChild::~TMDIChild() = default;

QWidget* TMDIChild::CreateTestStrip() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(pal);
    SetHint(Panel1, QStringLiteral("Versuchsdaten"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;

    edKennung = new QLineEdit(Panel1);
    edKennung->setObjectName(QStringLiteral("edKennung"));
    edKennung->setMaxLength(80);
    SetHint(edKennung, QStringLiteral("Bezeichnung der Anlage \r\n(zur Dokumentation)"), 1101);
    edDatum = new QDateEdit(Panel1);
    edDatum->setObjectName(QStringLiteral("edDatum"));
    edDatum->setCalendarPopup(true);
    edDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    SetHint(edDatum, QStringLiteral("Versuchsdatum\r\n(zur Dokumentation)"), 1003);
    edVersNr = NewSpinField(QStringLiteral("edVersNr"), 1, 99, Panel1);
    SetHint(edVersNr, QStringLiteral("Versuchsnummer \r\n(zur Dokumentation)"), 1002);

    grid->addWidget(NewLabel(QStringLiteral("lbKennung"), QStringLiteral("Kennung"), Panel1, right), 0, 0);
    grid->addWidget(edKennung, 0, 1, 1, 3);
    grid->addWidget(NewLabel(QStringLiteral("lbDatum"), QStringLiteral("Datum"), Panel1, right), 1, 0);
    grid->addWidget(edDatum, 1, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbVersNr"), QStringLiteral("Versuch Nr."), Panel1, right), 1, 2);
    grid->addWidget(edVersNr, 1, 3);

    struct FloatCell {
        TEditFloat** field;
        const char* name;
        const char* label;
        const char* labelName;
        const char* unit;
        const char* unitName;
        const char* hint;
        int help;
        int row;
        int column;
    };
    const FloatCell cells[] = {
        {&edVolumen, "edVolumen", "Volumen", "lbVolumen", "m³", "EinhVol", "Volumen des Versuchsbeckens",
         1005, 0, 4},
        {&edTemp, "edTemp", "Temperatur", "lbTemp", "°C", "lbEinhTemp",
         "Wassertemperatur während des Versuchs", 1006, 0, 7},
        {&edLeitf, "edLeitf", "Leitfähigkeit", "lbLeitf", "µS/cm", "lbEinhLeitf",
         "Leitfähigkeit des Versuchswassers\r\nzur Normierung auf Salzgehalt 1000 mg/l", 1006, 0, 10},
        {&edLeistung, "edLeistung", "Leistung", "lbLeistung", "kW", "lbEinhLeistung",
         "Leistungsaufnahme des Belüftungssystems \r\nwährend des Versuchs", 1007, 1, 4},
        {&edQLuft, "edQLuft", "Luftmenge", "lbLuftmenge", "m³/h", "lbEinhQL",
         "Luftvolumenstrom während des Versuchs \r\n(nur bei Druckbelüftungen)", 1008, 1, 7},
        {&edHe, "edHe", "Einblastiefe", "lbEinblastiefe", "m", "lbEinhHE",
         "Einblastiefe der Belüfter\r\n(nur bei Druckbelüftungen)", 1009, 1, 10},
    };
    for (const FloatCell& c : cells) {
        *c.field = NewFloatField(QString::fromUtf8(c.name), Panel1);
        SetHint(*c.field, QString::fromUtf8(c.hint), c.help);
        grid->addWidget(NewLabel(QString::fromUtf8(c.labelName), QString::fromUtf8(c.label), Panel1, right),
                        c.row, c.column);
        grid->addWidget(*c.field, c.row, c.column + 1);
        grid->addWidget(NewLabel(QString::fromUtf8(c.unitName), QString::fromUtf8(c.unit), Panel1), c.row,
                        c.column + 2);
    }
    grid->setColumnStretch(13, 1);
    return Panel1;
}

QWidget* TMDIChild::CreateInputPage() {
    TabSheetM = new QWidget;
    TabSheetM->setObjectName(QStringLiteral("TabSheetM"));
    auto* box = new QVBoxLayout(TabSheetM);
    // The table starts 96 pixels down, so that whole rows fill the page below it.
    box->setContentsMargins(4, 4, 4, 4);
    box->setSpacing(2);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    edMessBez = new QLineEdit(TabSheetM);
    edMessBez->setObjectName(QStringLiteral("edMessBez"));
    edMessBez->setMaxLength(6);
    SetHint(edMessBez, QStringLiteral("Bezeichnung der Sonde\r\nbzw. der Messstelle\r\n(zur Dokumentation)"),
            1101);
    edCS = NewFloatField(QStringLiteral("edCS"), TabSheetM);
    SetHint(
        edCS,
        QStringLiteral("Sauerstoff-Sättigungswert bei 20 Grad C (ohne Angabe wird Standardwert verwendet)"),
        1102);
    edInterv = NewSpinField(QStringLiteral("edInterv"), 1, 86400, TabSheetM);
    SetHint(edInterv, QStringLiteral("Zeitabstand der Messwerte \r\nin der Konzentrationstabelle"), 1103);

    grid->addWidget(NewLabel(QStringLiteral("lbSondBez"), QStringLiteral("Bezeichn."), TabSheetM), 0, 0);
    grid->addWidget(edMessBez, 0, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbCS20"), QStringLiteral("cs20"), TabSheetM), 1, 0);
    grid->addWidget(edCS, 1, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbEinhCS20"), QStringLiteral("mg/l"), TabSheetM), 1, 2);
    grid->addWidget(NewLabel(QStringLiteral("lbIntv"), QStringLiteral("Intervall"), TabSheetM), 2, 0);
    grid->addWidget(edInterv, 2, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbEinhIntv"), QStringLiteral("Sek."), TabSheetM), 2, 2);
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);
    box->addWidget(NewLabel(QStringLiteral("lbTabO2"), QStringLiteral("O2-Konzentrationen"), TabSheetM));

    GridKonz = new QTableWidget(MaxCCnt, 1, TabSheetM);
    GridKonz->setObjectName(QStringLiteral("GridKonz"));
    SetHint(GridKonz, QStringLiteral("Messreihe der O2-Konzentration"), 1104);
    GridKonz->setHorizontalHeaderLabels({QString()});
    GridKonz->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    GridKonz->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GridKonz->setShowGrid(true);
    GridKonz->setFrameShape(QFrame::NoFrame);
    QHeaderView* rows = GridKonz->verticalHeader();
    rows->setMinimumSectionSize(10);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(19);  // 18 pixels of row and one of grid line
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->setFixedWidth(48);
    QHeaderView* columns = GridKonz->horizontalHeader();
    columns->setMinimumSectionSize(10);
    columns->setFixedHeight(19);
    columns->setStretchLastSection(true);
    QFont cellFont = GridKonz->font();
    cellFont.setBold(false);
    GridKonz->setFont(cellFont);
    for (int r = 0; r < MaxCCnt; ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridKonz->setItem(r, 0, item);
    }
    box->addWidget(GridKonz);
    box->addStretch(1);
    TabSheetM->installEventFilter(this);
    return TabSheetM;
}

QWidget* TMDIChild::CreateResultPage() {
    TabSheetE = new QWidget;
    TabSheetE->setObjectName(QStringLiteral("TabSheetE"));
    auto* box = new QVBoxLayout(TabSheetE);
    box->setContentsMargins(4, 6, 4, 4);
    box->setSpacing(6);

    lbAnz = NewLabel(QStringLiteral("lbAnz"), QString(), TabSheetE);
    box->addWidget(lbAnz);
    auto* range = new QHBoxLayout;
    edVon = NewSpinField(QStringLiteral("edVon"), 0, MaxCCnt - 5, TabSheetE);
    SetHint(edVon, QStringLiteral("Beginn des auszuwertenden Bereichs der Messreihe"), 1105);
    edBis = NewSpinField(QStringLiteral("edBis"), 0, MaxCCnt, TabSheetE);
    SetHint(edBis, QStringLiteral("Ende des auszuwertenden Bereichs der Messreihe"), 1106);
    range->addWidget(NewLabel(QStringLiteral("lbVon"), QStringLiteral("von"), TabSheetE));
    range->addWidget(edVon, 1);
    range->addWidget(NewLabel(QStringLiteral("lbBis"), QStringLiteral("bis"), TabSheetE));
    range->addWidget(edBis, 1);
    box->addLayout(range);

    pnlRes = new QFrame(TabSheetE);
    pnlRes->setObjectName(QStringLiteral("pnlRes"));
    pnlRes->setFrameShape(QFrame::Box);
    pnlRes->setFrameShadow(QFrame::Plain);
    pnlRes->setAutoFillBackground(true);
    QPalette grey = pnlRes->palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    grey.setColor(QPalette::Base, QColor(240, 240, 240));
    pnlRes->setPalette(grey);
    auto* grid = new QGridLayout(pnlRes);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < ResultRowCount; ++i) {
        const ResultRow& row = ResultRows()[i];
        // The last row is hl010/hl210, the others hl00 … hl09 and hl20 … hl29.
        const QString suffix = i < 10 ? QString::number(i) : QStringLiteral("10");
        auto* caption = new QLabel(FromUtf8View(row.richCaption), pnlRes);
        caption->setObjectName(QStringLiteral("hl0") + suffix);
        caption->setTextFormat(row.richCaption == row.caption ? Qt::PlainText : Qt::RichText);
        SetHint(caption, FromUtf8View(row.hint));
        vl[i] = NewLabel(QStringLiteral("vl%1").arg(i, 2, 10, QLatin1Char('0')), QString(), pnlRes,
                         Qt::AlignRight | Qt::AlignVCenter);
        vl[i]->setMinimumWidth(56);
        auto* unit = NewLabel(QStringLiteral("hl2") + suffix, QString(), pnlRes);
        grid->addWidget(caption, i, 0);
        grid->addWidget(vl[i], i, 1);
        grid->addWidget(unit, i, 2);
    }
    grid->setColumnStretch(0, 1);
    box->addWidget(pnlRes);

    Kommentar = new QPlainTextEdit(TabSheetE);
    Kommentar->setObjectName(QStringLiteral("Kommentar"));
    Kommentar->setReadOnly(true);
    Kommentar->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Kommentar->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette notes = Kommentar->palette();
    notes.setColor(QPalette::Base, QColor(240, 240, 240));
    notes.setColor(QPalette::Text, Qt::red);
    Kommentar->setPalette(notes);
    Kommentar->setMaximumHeight(90);
    Kommentar->hide();
    box->addWidget(Kommentar);
    box->addStretch(1);
    return TabSheetE;
}

QWidget* TMDIChild::CreateGraphArea() {
    PageControl2 = new QStackedWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    SetHint(PageControl2, QStringLiteral("Grafikbereich"));
    const QString chartHint =
        QStringLiteral("Darstellung der ausgewerteten Messreihe\r\nund der Ausgleichsfunktion");

    PageM = new QWidget;
    PageM->setObjectName(QStringLiteral("PageM"));
    auto* m = new QVBoxLayout(PageM);
    m->setContentsMargins(0, 0, 0, 0);
    ChartMView = NewChartView(CreateRawChart(), PageM);
    SetHint(ChartMView, chartHint, 1202);
    m->addWidget(ChartMView);
    SeriesM = qobject_cast<QScatterSeries*>(FindSeries(*ChartMView->chart(), QStringLiteral("SeriesM")));
    // Queued: the chart must finish handling the click before the series it draws changes.
    connect(
        SeriesM, &QXYSeries::clicked, this,
        [this](const QPointF& p) {
            // The clicked value point; hidden (null) points emit nothing.
            for (int k = 0; k < MaxCCnt && k < SeriesM->count(); ++k)
                if (FValuePoint[k] && SeriesM->at(k) == p) return SeriesMClickPointer(k);
        },
        Qt::QueuedConnection);

    PageR = new QWidget;
    PageR->setObjectName(QStringLiteral("PageR"));
    auto* r = new QVBoxLayout(PageR);
    r->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, PageR);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    ChartFView = NewChartView(CreateFitChart(), splitter);
    SetHint(ChartFView, chartHint, 1202);
    ChartRView = NewChartView(CreateResidualChart(), splitter);
    SetHint(ChartRView, QStringLiteral("Darstellung der Residuen"), 1203);
    splitter->addWidget(ChartFView);
    splitter->addWidget(ChartRView);
    AlignPlotAreas(*ChartFView->chart(), *ChartRView->chart());
    splitter->setStretchFactor(0, 305);
    splitter->setStretchFactor(1, 170);
    splitter->setSizes({305, 170});
    r->addWidget(splitter);
    SeriesM1 = qobject_cast<QScatterSeries*>(FindSeries(*ChartFView->chart(), QStringLiteral("SeriesM1")));
    SeriesF = qobject_cast<QLineSeries*>(FindSeries(*ChartFView->chart(), QStringLiteral("SeriesF")));
    SeriesR = qobject_cast<QLineSeries*>(FindSeries(*ChartRView->chart(), QStringLiteral("SeriesR")));

    PageControl2->addWidget(PageM);
    PageControl2->addWidget(PageR);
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
}

void TMDIChild::SetTabOrder() {
    const QList<QWidget*> order = {ChartMView, ChartFView, ChartRView, PageControl1->tabBar(),
                                   edMessBez,  edCS,       edInterv,   GridKonz,
                                   edVon,      edBis,      Kommentar,  edDatum,
                                   edVersNr,   edVolumen,  edTemp,     edLeitf,
                                   edLeistung, edHe,       edQLuft,    edKennung};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMDIChild::FormCreate() {
    // Every field's change marks the document modified and the shown result stale.
    for (QLineEdit* e :
         {edKennung, edMessBez, static_cast<QLineEdit*>(edVolumen), static_cast<QLineEdit*>(edTemp),
          static_cast<QLineEdit*>(edLeitf), static_cast<QLineEdit*>(edLeistung),
          static_cast<QLineEdit*>(edQLuft), static_cast<QLineEdit*>(edHe), static_cast<QLineEdit*>(edCS)})
        connect(e, &QLineEdit::textChanged, this, [this] { AnyChange(); });
    connect(edDatum, &QDateEdit::dateChanged, this, [this] { AnyChange(); });
    connect(edVersNr, &QSpinBox::textChanged, this, [this] { AnyChange(); });
    connect(edVolumen, &TEditFloat::OnValidate, this, [this] { edVolumenValidate(); });
    connect(edTemp, &TEditFloat::OnValidate, this, [this] { edTempValidate(); });
    connect(edLeistung, &TEditFloat::OnValidate, this, [this] { edLeistungValidate(); });
    connect(edQLuft, &TEditFloat::OnValidate, this, [this] { edQLuftValidate(); });
    connect(edHe, &TEditFloat::OnValidate, this, [this] { edHeValidate(); });
    connect(edInterv, &QSpinBox::valueChanged, this, [this] { edIntervChange(); });
    connect(edVon, &QSpinBox::valueChanged, this, [this] { edVonChange(); });
    connect(edBis, &QSpinBox::valueChanged, this, [this] { edBisChange(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TMDIChild::PageControl1Change);

    FCalcFlag = false;
    FMesstakt = 60;
    edInterv->setValue(60);
    edVersNr->setValue(1);
    edDatum->setDate(QDate::currentDate());
    ClearSeries();
    // The table starts on its first cell, as a grid does, without a selection event.
    GridKonz->setCurrentCell(0, 0);
    connect(GridKonz, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (row >= 0) GridKonzSelectCell(column + 1, row + 1);
    });
    FLastRow = 1;
    FiMax = 0;
    edVon->setValue(0);
    edBis->setValue(0);
    for (int i = 0; i < ResultRowCount; ++i) {
        const QString name = QStringLiteral("hl2") + (i < 10 ? QString::number(i) : QStringLiteral("10"));
        findChild<QLabel*>(name)->setText(FromUtf8View(ResultRows()[i].unit));
    }
    ViewInputExecute();
    setFileId(QString());
    FInputModified = false;
}

void TMDIChild::setFileId(const QString& id) {
    FFileId = id;
    setWindowTitle(id);
}

QChart* TMDIChild::chartByName(const QString& name) const {
    for (QChartView* view : {ChartMView, ChartFView, ChartRView})
        if (view->chart()->objectName() == name) return view->chart();
    return nullptr;
}

QXYSeries* TMDIChild::seriesByName(const QString& name) const {
    for (QChartView* view : {ChartMView, ChartFView, ChartRView})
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
    PageControl2->setCurrentWidget(PageM);
    ViewInput->setChecked(true);
    ViewResult->setChecked(false);
}

void TMDIChild::ViewResultExecute() {
    {
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentWidget(TabSheetE);
    }
    PageControl2->setCurrentWidget(PageR);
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

void TMDIChild::SeriesMClickPointer(int ValueIndex) {
    // Moving the current row raises the table's selection event, which commits the row left.
    GridKonz->setCurrentCell(ValueIndex, 0);
}

bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TabSheetM && event->type() == QEvent::Resize) FormResize();
    return QWidget::eventFilter(watched, event);
}

void TMDIChild::FormResize() {
    // The table shows whole rows only: 18 pixels of row and one of grid line each, header included.
    const int h = std::max(0, (TabSheetM->height() - 100) / 19) * 19 + 1;
    GridKonz->setFixedHeight(h);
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
    if (FInputModified && !DialogService::instance().confirm(
                              this, QStringLiteral("Daten wurden verändert, trotzdem schließen?"))) {
        e->ignore();
        return;
    }
    e->accept();
}

bool TMDIChild::ReadFile(const QString& AFileid) {
    TDaten loaded;
    LoadResult result;
    {
        // The reader evaluates the stored range; its fit gives the event loop its turns.
        EvaluationScope scope(*this);
        result = LoadFromFile(AFileid.toStdString(), loaded, [] { QCoreApplication::processEvents(); });
    }
    if (result.error != FileError::None) {
        // The record and the window stay as they were.
        DialogService::instance().error(this, QString::fromStdString(FileErrorMessage(result.error)));
        RepeatPendingClose();
        return false;
    }
    Daten = loaded;
    FnMax = result.nMax;
    FFileFlag = result.thinned;
    setFileId(AFileid);
    SetInput();
    RepeatPendingClose();
    return true;
}

void TMDIChild::WriteFile(const QString& AFileid) {
    GetInput();
    if (FFileFlag && QFileInfo::exists(AFileid)) {
        const QString text =
            QStringLiteral("Die Ursprungsdatei enthält ") +
            QString::number(FnMax).rightJustified(4, QLatin1Char(' ')) +
            QStringLiteral(" Werte, diese Programmversion kann aber nur ") +
            QString::number(MaxCCnt).rightJustified(3, QLatin1Char(' ')) +
            QStringLiteral(" Werte verarbeiten.") +
            QStringLiteral("Um Datenverlust zu vermeiden, sollten sie diese Aktion abbrechen ") +
            QStringLiteral("und einen anderen Dateinamen wählen. Mit \"OK\" ") +
            QStringLiteral("wird die vorhandene Datei überschrieben!");
        if (!DialogService::instance().confirm(this, text)) return;
    }
    GetInput();
    const FileError error = SaveToFile(AFileid.toStdString(), Daten);
    if (error != FileError::None) {
        DialogService::instance().error(this, QString::fromStdString(FileErrorMessage(error)));
        return;
    }
    setFileId(AFileid);
    FInputModified = false;
}

void TMDIChild::setReportExecutor(ReportExecutor executor) {
    InstalledReportExecutor() = std::move(executor);
}

void TMDIChild::GrafikDrucken(bool Preview) {
    Report(QStringLiteral("StdDgm.htm"), Preview);
}

void TMDIChild::ListeDrucken(bool Preview) {
    Report(QStringLiteral("StdTab.htm"), Preview);
}

void TMDIChild::Report(const QString& templateName, bool preview) {
    GetInput();
    Evaluate();
    // A report that fails shows nothing and no message.
    try {
        if (const ReportExecutor& executor = InstalledReportExecutor())
            executor(reportInput(), templateName, preview);
    } catch (...) {
    }
}

ReportInput TMDIChild::reportInput() {
    // The charts are drawn while the report is produced, from the window as long as it exists.
    return MakeReportInput(Daten, FFileId, [window = QPointer<TMDIChild>(this)](const QString& name, const QSize& size) {
        return window ? window->chartImage(name, size) : QImage();
    });
}

QImage TMDIChild::chartImage(const QString& chartName, const QSize& size) {
    const QChart* chart = chartByName(chartName);
    return chart ? RenderChartPicture(*chart, size) : QImage();
}
