#include "TMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "AerationTestCommands.h"
#include "AppIcons.h"
#include "DialogService.h"
#include "FramePlacement.h"
#include "HelpWindow.h"
#include "IcebergStyle.h"
#include "ImportCommands.h"
#include "NativeFileNames.h"
#include "RecentFilesMenu.h"
#include "ReportMenus.h"
#include "TAboutBox.h"
#include "TCalculatorDialog.h"
#include "TCsDialog.h"
#include "TEditFloat.h"

// Set when the program is built (VYR_HOMEPAGE_URL); without one the command is hidden.
const char* const kHomepageUrl = VYR_HOMEPAGE_URL;

namespace {

// The designed client size of the frame, used when no rectangle is stored.
constexpr QSize kDesignedSize(784, 581);

DocumentWindow* DocumentOf(const QMdiSubWindow* sub) {
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

}  // namespace

TMainForm::TMainForm(const ShellEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), FEnvironment(environment) {
    setObjectName(QStringLiteral("MainForm"));
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setBackground(IcebergWorkspaceColor());
    // Windows tiled or cascaded below their minimum size stay reachable.
    FMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(FMdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // What became of the active document's series when it was read, beside the hints.
    FSeriesNote = new QLabel(this);
    FSeriesNote->setObjectName(QStringLiteral("SeriesNote"));
    statusBar()->addPermanentWidget(FSeriesNote);
    FCalculator = new TCalculatorDialog(this);
    FAboutBox = new TAboutBox(this);
    FCsDialog = std::make_unique<TCsDialog>();
    FImport = new ImportCommands(
        *this, FFolders, [this] { return NewMeasurementWindow(); },
        [this](const MultiProbeTest& test, const QString& proposedFileName) {
            FTestCommands->OpenImportedTest(test, proposedFileName);
        });

    CreateActions();
    CreateMenus();

    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        MergeDocumentMenu();
        UpdateActions();
        DocumentWindow* document = ActiveDocument();
        FSeriesNote->setText(document ? document->StatusNote() : QString());
    });
    qApp->installEventFilter(this);

    FormCreate();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    // The workspace outlives the frame's own parts; it may change its active window while it closes.
    disconnect(FMdiArea, nullptr, this, nullptr);
}

void TMainForm::FormCreate() {
    FFolders = AppFolders::resolve(FEnvironment.programFile, FEnvironment.documentsFolder);
    setAcceptDrops(true);

    // The designed size is the client area below the menu bar.
    FPlacement.Restore(*this, kDesignedSize + QSize(0, menuBar()->sizeHint().height()));

    FRecentMenu->load(FEnvironment.recentFilesFile);

    setWindowTitle(QStringLiteral("VYR"));
    setWindowIcon(AppIcon(AppIconKind::Program));
    UpdateActions();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShown) return;
    FShown = true;
    FPlacement.FinishOnFirstShow(*this);
    // After the frame has appeared, so that a message about the file stands in front of it.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow() {
    // Every file named opens, in the order named; the last one is active.
    for (const QString& name : FEnvironment.arguments) {
        if (name.isEmpty()) continue;
        // A name relative to the starting folder would not find the file again from the recent list.
        OpenFile(AbsoluteFileName(name));
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every document is asked in turn, without closing yet; one refusal keeps the program running.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        QWidget* document = sub->widget();
        if (!document) continue;
        // The document that the question is about stands in front.
        if (document->isWindowModified()) FMdiArea->setActiveSubWindow(sub);
        QCloseEvent query;
        QCoreApplication::sendEvent(document, &query);
        if (!query.isAccepted()) {
            event->ignore();
            return;
        }
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    FramePlacement::Store(*this);
    FRecentMenu->save(FEnvironment.recentFilesFile);
}

const RecentFiles& TMainForm::Recent() const {
    return FRecentMenu->list();
}

DocumentWindow* TMainForm::ActiveDocument() const {
    // The current window stays the active document while a dialog has the focus.
    return DocumentOf(FMdiArea->currentSubWindow());
}

QList<DocumentWindow*> TMainForm::Documents() const {
    QList<DocumentWindow*> documents;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (DocumentWindow* document = DocumentOf(sub)) documents.append(document);
    return documents;
}

int TMainForm::DocumentCount() const {
    return static_cast<int>(FMdiArea->subWindowList().size());
}

QMdiSubWindow* TMainForm::AddDocumentWindow(DocumentWindow* document) {
    QMdiSubWindow* sub = FMdiArea->addSubWindow(document);
    sub->setWindowIcon(AppIcon(AppIconKind::Program));
    // The frame's "Schließen" carries the keys that close a document (Strg+W, Strg+F4); the
    // window's own menu keeps its entry without them, so that the keys are not claimed twice.
    if (QMenu* windowMenu = sub->systemMenu())
        for (QAction* entry : windowMenu->actions())
            for (const QKeySequence& key : FileClose->shortcuts())
                if (entry->shortcuts().contains(key)) entry->setShortcuts({});
    connect(sub, &QObject::destroyed, this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    // "Speichern" in a document's question before closing saves as the frame's command does.
    document->setSaveCommand([this, document] { return SaveDocument(document, false); });
    document->setReportRunner([this](const ReportInput& input, ReportKind kind, bool preview) {
        return FReportRunner && FReportRunner(input, kind, preview);
    });
    sub->showMaximized();
    FMdiArea->setActiveSubWindow(sub);
    UpdateActions();
    return sub;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(FileNameFromUrl(url));
    event->acceptProposedAction();
    // Opened after the drop has finished, so the file manager is not held by a message box.
    QTimer::singleShot(0, this, [this, files] { DropFiles(files); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+V in a document goes to the frame's paste command, which pastes into the focused field
    // and into the concentration table, instead of a text field taking it for itself.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (key->matches(QKeySequence::Paste) && widget && widget->window() == this && EditPaste->isEnabled())
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::UpdateActions() {
    const bool hasDocuments = !FMdiArea->subWindowList().isEmpty();
    for (QAction* action :
         {FileSave, FileSaveAs, WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowMinimizeAll})
        action->setEnabled(hasDocuments);
    // The reports that the active document offers.
    reportMenus_->UpdateActions(ActiveDocument());
    FTestCommands->UpdateActions();
    FilePrint->menuAction()->setEnabled(hasDocuments);
    FilePreview->menuAction()->setEnabled(hasDocuments);
    FileClose->setEnabled(FMdiArea->currentSubWindow() != nullptr);
    FileRecent->menuAction()->setEnabled(!Recent().isEmpty());
}

void TMainForm::MergeDocumentMenu() {
    DocumentWindow* document = ActiveDocument();
    QMenu* wanted = document ? document->documentMenu() : nullptr;
    if (FMergedMenu == wanted) return;
    if (FMergedMenu) menuBar()->removeAction(FMergedMenu->menuAction());
    if (wanted) menuBar()->insertAction(MenuExtras->menuAction(), wanted->menuAction());
    FMergedMenu = wanted;
}

void TMainForm::HelpAboutExecute() {
    FAboutBox->lbAppName->setText(QStringLiteral("VYR"));
    FAboutBox->lbVersion->setText(QStringLiteral("Version 3.00"));
    FAboutBox->exec();
}

void TMainForm::HelpHomepageExecute() {
    if (*kHomepageUrl) QDesktopServices::openUrl(QUrl(QString::fromUtf8(kHomepageUrl)));
}

void TMainForm::ShowHelp(int helpContext) {
    const QString manual = FFolders.ProgramPath() + QString::fromLatin1(kManualFileName);
    if (!FHelp) {
        FHelp = new HelpWindow(this);
        FHelp->move(frameGeometry().topLeft() + QPoint(40, 40));
    }
    if (!FHelp->showTopic(manual, helpContext))
        DialogService::instance().error(
            this, QStringLiteral("Das Handbuch \"%1\" wurde nicht gefunden.").arg(manual));
}

void TMainForm::HelpContextExecute() {
    ShowHelp(HelpWindow::HelpContextOf(QApplication::focusWidget()));
}

TEditFloat* TMainForm::ActiveCsField() const {
    DocumentWindow* document = ActiveDocument();
    return document ? document->findChild<TEditFloat*>(QStringLiteral("edCS")) : nullptr;
}

void TMainForm::TakeCs(double cs) {
    TEditFloat* field = ActiveCsField();
    if (!field) return;
    QLocale numbers = field->locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    field->setText(numbers.toString(cs, 'f', 2));
    field->Validate();
}
