#include "TfrmOutp.h"

#include <stdexcept>

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include "DialogService.h"
#include "ReportKinds.h"
#include "ReportProduction.h"

namespace {

std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) return nullptr;
    printer->setDocName(QStringLiteral("VYR-Bericht"));
    return printer;
}

// Marks a report in production for the time of one Execute.
class ExecutingScope {
  public:
    explicit ExecutingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ExecutingScope() { flag_ = false; }
    ExecutingScope(const ExecutingScope&) = delete;
    ExecutingScope& operator=(const ExecutingScope&) = delete;

  private:
    bool& flag_;
};

// The name proposed for a PDF of the report: the test's file name and the kind of report.
QString ProposedPdfName(const std::optional<ReportInput>& input, const QString& templateName) {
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
    actDrucken = ToolBar->addAction(QStringLiteral("Drucken"));
    actDrucken->setShortcut(QKeySequence::Print);
    actDrucken->setToolTip(QStringLiteral("Bericht auf dem Standarddrucker ausgeben"));
    actPdf = ToolBar->addAction(QStringLiteral("Als PDF speichern..."));
    actPdf->setToolTip(QStringLiteral("Bericht als PDF-Datei speichern"));
    ToolBar->addSeparator();
    actSchliessen = ToolBar->addAction(QStringLiteral("Schließen"));
    actSchliessen->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actDrucken, &QAction::triggered, this, &TfrmOutp::actDruckenExecute);
    connect(actPdf, &QAction::triggered, this, &TfrmOutp::actPdfExecute);
    connect(actSchliessen, &QAction::triggered, this, &QWidget::close);

    HtmlViewer1 = new QTextBrowser(this);
    HtmlViewer1->setOpenLinks(false);
    // Selectable with the mouse; no text caret in a page that cannot be edited.
    HtmlViewer1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addWidget(HtmlViewer1, 1);
}

TfrmOutp::~TfrmOutp() {
    // The viewer must not outlive the page document it shows.
    delete HtmlViewer1;
    HtmlViewer1 = nullptr;
}

void TfrmOutp::setFolders(const QString& programPath, const QString& dataPath) {
    ProgramPath = programPath;
    DataPath = dataPath;
}

void TfrmOutp::setPrinterFactory(PrinterFactory factory) {
    printerFactory_ = std::move(factory);
}

bool TfrmOutp::Execute(std::optional<ReportInput> input, const QString& Template, bool Preview) {
    // Rendering a chart lets the event loop turn; a second report must not start meanwhile.
    if (FExecuting) throw std::runtime_error("a report is already being produced");
    const ExecutingScope executing(FExecuting);

    ActiveInput = std::move(input);
    LoadPage(ProduceReportPage(ActiveInput ? &*ActiveInput : nullptr, ProgramPath + Template),
             ProposedPdfName(ActiveInput, Template));

    if (Preview) {
        show();
        raise();
        activateWindow();
    } else if (!PrintPage()) {
        throw std::runtime_error("the report could not be printed");
    }
    return true;
}

bool TfrmOutp::Execute(std::optional<ReportInput> input, ReportKind kind, bool Preview) {
    return Execute(std::move(input), QString::fromLatin1(ReportKindInfoOf(kind).templateName), Preview);
}

QString TfrmOutp::PageProducer1HTMLTag(const QString& TagString) {
    // A picture drawn here belongs to no page.
    ReportPictures pictures;
    return ActiveInput ? FillReportTag(*ActiveInput, TagString, pictures) : QString();
}

void TfrmOutp::LoadPage(ReportPage page, const QString& pdfName) {
    std::unique_ptr<QTextDocument> doc(CreateReportDocument(page));
    doc->setDocumentMargin(12);
    HtmlViewer1->setDocument(doc.get());
    PageDocument = std::move(doc);
    Page = std::move(page);
    PdfName = pdfName;
}

bool TfrmOutp::PrintPage() {
    std::unique_ptr<QPrinter> printer = printerFactory_ ? printerFactory_() : DefaultPrinter();
    if (!printer) return false;
    const std::unique_ptr<QTextDocument> doc(CreateReportDocument(Page));
    return PrintReport(*doc, *printer);
}

QString TfrmOutp::SavePdf(const QString& fileName) {
    return WriteReportPdf(Page, fileName);
}

void TfrmOutp::actDruckenExecute() {
    if (!PrintPage())
        DialogService::instance().error(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

void TfrmOutp::actPdfExecute() {
    FileDialogRequest request;
    request.title = QStringLiteral("Als PDF speichern");
    request.directory = DataPath.endsWith(u'/') ? DataPath.chopped(1) : DataPath;
    request.fileName = PdfName;
    request.filter = QStringLiteral("PDF-Dateien (*.pdf);;Alle Dateien (*)");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString fileName = DialogService::instance().saveFileName(this, request);
    if (fileName.isEmpty()) return;
    if (const QString failure = SavePdf(fileName); !failure.isEmpty())
        DialogService::instance().error(this, failure);
}
