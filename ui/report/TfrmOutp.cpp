/*
 * Hosts the report window: a tool bar above a print preview that shows one report page at a time.
 * Execute produces the page for an input and a template, stores it through LoadPage, then either
 * shows the preview or prints at once. The preview repaints from the stored page on demand, and
 * the page controls follow its page count and current page. Printing and PDF saving go through
 * DialogService and write the same stored page. A printer factory, when set, takes the place of
 * the system's printer lookup.
 */
#include "TfrmOutp.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "DialogService.h"
#include "ReportKinds.h"
#include "ReportProduction.h"

namespace {

// The system's default printer, or the first one installed when none is the default; nothing
// when no printer is installed at all.
std::unique_ptr<QPrinter> DefaultPrinter() {
    const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
    if (installed.isEmpty()) return nullptr;
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) info = installed.first();
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer that Qt cannot use counts as none, so PrintPage offers a PDF instead.
    if (!printer->isValid()) return nullptr;
    return printer;
}

// Marks a report in production for the time of one Execute.
class ExecutingScope {
  public:
    explicit ExecutingScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Resetting in the destructor means an exception thrown while producing or printing does not
    // lock the window against later reports.
    ~ExecutingScope() { flag_ = false; }
    ExecutingScope(const ExecutingScope&) = delete;
    ExecutingScope& operator=(const ExecutingScope&) = delete;

  private:
    bool& flag_;
};

// The name proposed for a PDF of the report: the test's file name and the kind of report.
QString ProposedPdfName(const std::optional<ReportInput>& input, const QString& templateName) {
    // completeBaseName drops only the last suffix, so "/data/Test 12.vyr" gives "Test 12". Without
    // an input or file name the base is "Bericht".
    QString base = input ? QFileInfo(input->fileName).completeBaseName() : QString();
    if (base.isEmpty()) base = QStringLiteral("Bericht");
    if (const ReportKindInfo* kind = FindReportKindByTemplate(templateName))
        base += u'-' + QString::fromUtf8(kind->title).replace(u'/', u'-');
    return base + QStringLiteral(".pdf");
}

}  // namespace

TfrmOutp::TfrmOutp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Druckausgabe"));
    resize(688, 623);

    ToolBar = new QToolBar(this);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto addAction = [this](const QString& text, const QString& shown, const QString& tip) {
        QAction* action = ToolBar->addAction(text);
        if (!shown.isEmpty()) action->setIconText(shown);
        action->setToolTip(tip);
        return action;
    };
    actDrucken = addAction(QStringLiteral("Drucken..."), QStringLiteral("Drucken"),
                           QStringLiteral("Bericht drucken: Drucker, Exemplare und Seiten wählen"));
    actDrucken->setShortcut(QKeySequence::Print);
    actPdf = addAction(QStringLiteral("Als PDF speichern..."), QString(),
                       QStringLiteral("Bericht als PDF-Datei speichern"));
    ToolBar->addSeparator();
    actErsteSeite =
        addAction(QStringLiteral("Erste Seite"), QStringLiteral("«"), QStringLiteral("Erste Seite"));
    actErsteSeite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    actVorigeSeite =
        addAction(QStringLiteral("Vorige Seite"), QStringLiteral("‹"), QStringLiteral("Vorige Seite"));
    actVorigeSeite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    edSeite = new QSpinBox(ToolBar);
    edSeite->setObjectName(QStringLiteral("edSeite"));
    edSeite->setPrefix(QStringLiteral("Seite "));
    edSeite->setToolTip(QStringLiteral("Angezeigte Seite"));
    edSeite->setRange(1, 1);
    ToolBar->addWidget(edSeite);
    lbSeiten = new QLabel(ToolBar);
    lbSeiten->setObjectName(QStringLiteral("lbSeiten"));
    lbSeiten->setContentsMargins(4, 0, 4, 0);
    ToolBar->addWidget(lbSeiten);
    actNaechsteSeite =
        addAction(QStringLiteral("Nächste Seite"), QStringLiteral("›"), QStringLiteral("Nächste Seite"));
    actNaechsteSeite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    actLetzteSeite =
        addAction(QStringLiteral("Letzte Seite"), QStringLiteral("»"), QStringLiteral("Letzte Seite"));
    actLetzteSeite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    ToolBar->addSeparator();
    actVerkleinern =
        addAction(QStringLiteral("Verkleinern"), QStringLiteral("−"), QStringLiteral("Verkleinern"));
    actVerkleinern->setShortcut(QKeySequence::ZoomOut);
    actVergroessern =
        addAction(QStringLiteral("Vergrößern"), QStringLiteral("+"), QStringLiteral("Vergrößern"));
    actVergroessern->setShortcut(QKeySequence::ZoomIn);
    actGanzeSeite = addAction(QStringLiteral("Ganze Seite"), QString(), QStringLiteral("Ganze Seite zeigen"));
    actSeitenbreite =
        addAction(QStringLiteral("Seitenbreite"), QString(), QStringLiteral("Auf Seitenbreite vergrößern"));
    ToolBar->addSeparator();
    actSchliessen = addAction(QStringLiteral("Schließen"), QString(), QStringLiteral("Vorschau schließen"));
    actSchliessen->setShortcut(QKeySequence(Qt::Key_Escape));

    Preview = new QPrintPreviewWidget(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, &TfrmOutp::PaintPreview);
    connect(Preview, &QPrintPreviewWidget::previewChanged, this, &TfrmOutp::UpdatePageControls);

    connect(actDrucken, &QAction::triggered, this, &TfrmOutp::actDruckenExecute);
    connect(actPdf, &QAction::triggered, this, &TfrmOutp::actPdfExecute);
    connect(actSchliessen, &QAction::triggered, this, &QWidget::close);
    // The page lambda runs at each trigger, so previous and next use the current page of that
    // moment. UpdatePageControls then disables the buttons at either end.
    const auto goTo = [this](auto page) {
        return [this, page] {
            Preview->setCurrentPage(page());
            UpdatePageControls();
        };
    };
    connect(actErsteSeite, &QAction::triggered, this, goTo([] { return 1; }));
    connect(actVorigeSeite, &QAction::triggered, this, goTo([this] { return Preview->currentPage() - 1; }));
    connect(actNaechsteSeite, &QAction::triggered, this, goTo([this] { return Preview->currentPage() + 1; }));
    connect(actLetzteSeite, &QAction::triggered, this, goTo([this] { return Preview->pageCount(); }));
    // Changes made by UpdatePageControls are blocked, so this runs only on user input and does not
    // loop with the preview.
    connect(edSeite, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != Preview->currentPage()) Preview->setCurrentPage(page);
        UpdatePageControls();
    });
    // These are lambdas because triggered passes its checked flag, which would otherwise land in
    // the zoom factor parameter.
    connect(actVerkleinern, &QAction::triggered, Preview, [this] { Preview->zoomOut(); });
    connect(actVergroessern, &QAction::triggered, Preview, [this] { Preview->zoomIn(); });
    connect(actGanzeSeite, &QAction::triggered, Preview, &QPrintPreviewWidget::fitInView);
    connect(actSeitenbreite, &QAction::triggered, Preview, &QPrintPreviewWidget::fitToWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(Preview, 1);
    UpdatePageControls();
}

TfrmOutp::~TfrmOutp() = default;

void TfrmOutp::setFolders(const QString& programPath, const QString& dataPath) {
    ProgramPath = programPath;
    DataPath = dataPath;
}

void TfrmOutp::setPrinterFactory(PrinterFactory factory) {
    printerFactory_ = std::move(factory);
}

// Throws when called while a report is running, and when a print fails. It returns true otherwise,
// even when printing was cancelled, found no printer or wrote no PDF.
bool TfrmOutp::Execute(std::optional<ReportInput> input, const QString& Template, bool Preview) {
    // Rendering a chart lets the event loop turn; a second report must not start meanwhile.
    if (FExecuting) throw std::runtime_error("a report is already being produced");
    const ExecutingScope executing(FExecuting);

    // The input is kept because PDF saving and PageProducer1HTMLTag use it later. If
    // ProduceReportPage throws, ActiveInput already holds the new input while Page still holds the
    // previous report.
    ActiveInput = std::move(input);
    // The template path is ProgramPath and Template joined as they stand.
    LoadPage(ProduceReportPage(ActiveInput ? &*ActiveInput : nullptr, ProgramPath + Template),
             ProposedPdfName(ActiveInput, Template));

    if (Preview)
        ShowPreview();
    else if (PrintPage() == PrintOutcome::Failed)
        throw std::runtime_error("the report could not be printed");
    return true;
}

bool TfrmOutp::Execute(std::optional<ReportInput> input, ReportKind kind, bool Preview) {
    return Execute(std::move(input), QString::fromLatin1(ReportKindInfoOf(kind).templateName), Preview);
}

QString TfrmOutp::PageProducer1HTMLTag(const QString& TagString) {
    // A picture drawn here belongs to no page.
    ReportPictures pictures;
    // Without a stored input every tag becomes an empty string.
    return ActiveInput ? FillReportTag(*ActiveInput, TagString, pictures) : QString();
}

void TfrmOutp::LoadPage(ReportPage page, const QString& pdfName) {
    // The document is built from `page` before it is moved into Page, which leaves the argument
    // moved-from.
    PageDocument.reset(CreateReportDocument(page));
    Page = std::move(page);
    PdfName = pdfName;
    // A preview that is open shows the new report at once; a hidden one lays it out when shown.
    if (isVisible()) Preview->updatePreview();
}

void TfrmOutp::ShowPreview() {
    // Only the first show sizes the window and zooms to a whole page; an open window keeps its
    // size and zoom and just jumps to page 1.
    if (!isVisible()) {
        Preview->updatePreview();
        FitIntoFrame();
        show();
        Preview->fitInView();
    }
    Preview->setCurrentPage(1);
    UpdatePageControls();
    raise();
    activateWindow();
}

void TfrmOutp::FitIntoFrame() {
    // Beside the window it was asked from (the frame), else on the screen: as high as that, a
    // page wide, centred on it.
    QWidget* frame = QApplication::activeWindow();
    if (frame == this) frame = nullptr;
    const QScreen* screen = frame ? frame->screen() : this->screen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (frame) area = area.intersected(frame->frameGeometry());
    const QSize frameSize = frameGeometry().size();
    const QSize border = frameSize - size();
    // This is 92 % of the area's height less the window border, at least 400; e.g. an area 1000
    // high and a border of 30 give 890.
    const int height = std::max(400, area.height() * 92 / 100 - border.height());
    // A page wide, and never narrower than the tool bar with all its buttons.
    const int pageWidth = (height - ToolBar->sizeHint().height()) * 210 / 297 + 40;
    const int widest = std::max(200, area.width() * 96 / 100 - border.width());
    // The tool bar's width wins over the page width, but 96 % of the area's width caps both.
    const int width = std::min(std::max(pageWidth, ToolBar->sizeHint().width()), widest);
    resize(width, height);
    QRect place(QPoint(), QSize(width, height) + border);
    place.moveCenter(area.center());
    move(place.topLeft());
}

void TfrmOutp::UpdatePageControls() {
    // An empty preview reports 0 pages; counting it as 1 keeps the spin box range valid.
    const int pages = std::max(1, Preview->pageCount());
    const int current = std::clamp(Preview->currentPage(), 1, pages);
    {
        // Blocking keeps setRange and setValue from firing valueChanged, whose handler would call
        // back into this method.
        const QSignalBlocker blocker(edSeite);
        edSeite->setRange(1, pages);
        edSeite->setValue(current);
    }
    lbSeiten->setText(QStringLiteral("von %1").arg(pages));
    actErsteSeite->setEnabled(current > 1);
    actVorigeSeite->setEnabled(current > 1);
    actNaechsteSeite->setEnabled(current < pages);
    actLetzteSeite->setEnabled(current < pages);
}

void TfrmOutp::PaintPreview(QPrinter* printer) {
    // PageDocument here only shows whether a page was loaded; each paint lays out a fresh document
    // from Page for the preview printer.
    if (!PageDocument) return;
    const std::unique_ptr<QTextDocument> doc(CreateReportDocument(Page));
    PrintReport(*doc, *printer, FooterOf(Page));
}

QWidget* TfrmOutp::DialogParent() {
    // A visible window owns its own dialogs; a hidden one, printing straight from Execute, puts
    // them on the window that was active.
    if (isVisible()) return this;
    QWidget* active = QApplication::activeWindow();
    return active ? active : this;
}

TfrmOutp::PrintOutcome TfrmOutp::PrintPage() {
    std::unique_ptr<QPrinter> printer = printerFactory_ ? printerFactory_() : DefaultPrinter();
    if (!printer) {
        if (DialogService::instance().offer(DialogParent(),
                                            QStringLiteral("Es ist kein Drucker eingerichtet."),
                                            QStringLiteral("Als PDF speichern...")))
            actPdfExecute();
        // NoPrinter is returned whether or not a PDF was then saved.
        return PrintOutcome::NoPrinter;
    }
    printer->setDocName(QFileInfo(PdfName).completeBaseName());
    const std::unique_ptr<QTextDocument> doc(CreateReportDocument(Page));
    // The document is laid out for this printer before the dialog, so the dialog knows how many
    // pages there are.
    const int pages = ReportPageCount(*doc, *printer);
    if (!DialogService::instance().choosePrinter(DialogParent(), *printer, pages))
        return PrintOutcome::Cancelled;
    // A file as the printer's output is written like any PDF of the program: through the safe
    // replace, so that a planted link, a device or a power cut cannot harm what stands there.
    if (const QString file = printer->outputFileName(); !file.isEmpty()) {
        const QString failure = SavePdf(file);
        if (failure.isEmpty()) return PrintOutcome::Printed;
        DialogService::instance().error(DialogParent(), failure);
        return PrintOutcome::PdfNotWritten;
    }
    // With no output file the document goes to the printer, and PrintReport's result decides
    // between Printed and Failed.
    return PrintReport(*doc, *printer, FooterOf(Page)) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

QString TfrmOutp::SavePdf(const QString& fileName) {
    return WriteReportPdf(Page, fileName);
}

void TfrmOutp::actDruckenExecute() {
    // Only a failed print gets a message here; PrintPage already handled a missing printer, a
    // cancel and an unwritten PDF.
    if (PrintPage() == PrintOutcome::Failed)
        DialogService::instance().error(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

void TfrmOutp::actPdfExecute() {
    FileDialogRequest request;
    request.title = QStringLiteral("Als PDF speichern");
    // Beside the reported document where it has a file, else in the data folder.
    const bool besideDocument = ActiveInput && !ActiveInput->fileName.isEmpty();
    // A DataPath of "D:/Daten/" becomes "D:/Daten". Without a stored input, or with one that has
    // no file name, the data folder is used.
    request.directory = besideDocument            ? QFileInfo(ActiveInput->fileName).absolutePath()
                        : DataPath.endsWith(u'/') ? DataPath.chopped(1)
                                                  : DataPath;
    request.fileName = PdfName;
    request.filter = QStringLiteral("PDF-Dateien (*.pdf);;Alle Dateien (*)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString fileName = DialogService::instance().saveFileName(DialogParent(), request);
    if (fileName.isEmpty()) return;
    if (const QString failure = SavePdf(fileName); !failure.isEmpty())
        DialogService::instance().error(DialogParent(), failure);
}
