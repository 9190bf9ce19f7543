#include "TMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "AerationTestCommands.h"
#include "AerationTestWindow.h"
#include "AppIcons.h"
#include "DialogService.h"
#include "FileKind.h"
#include "FocusedText.h"
#include "FramePlacement.h"
#include "HelpWindow.h"
#include "IcebergStyle.h"
#include "ImportCommands.h"
#include "ImportSource.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "RecentFilesMenu.h"
#include "TAboutBox.h"
#include "TCalculatorDialog.h"
#include "TCsDialog.h"
#include "TMDIChild.h"
#include "WindowMenu.h"

// Set when the program is built (VYR_HOMEPAGE_URL); without one the command is hidden.
const char* const kHomepageUrl = VYR_HOMEPAGE_URL;

namespace {

// The designed client size of the frame, used when no rectangle is stored.
constexpr QSize kDesignedSize(784, 581);

// CSV and text files are a meter's exports, which the import reads.
const QString kOpenFilter = QStringLiteral(
    "VYR-Dateien (*.vyr *.vyrm);;Einzelmessungen (*.vyr);;VYR-Versuche (*.vyrm);;CSV-Dateien (*.csv);;"
    "Textdateien (*.txt);;Alle Dateien (*)");
const QString kSaveFilter = QStringLiteral("VYR-Dateien (*.vyr);;VYR-Versuche (*.vyrm);;Alle Dateien (*)");
const QString kTestSaveFilter =
    QStringLiteral("VYR-Versuche (*.vyrm);;VYR-Dateien (*.vyr);;Alle Dateien (*)");

// The file of a document window; empty for a document without one.
QString FileIdOf(const QWidget* document) {
    if (auto* child = qobject_cast<const TMDIChild*>(document)) return child->FileId();
    if (auto* test = qobject_cast<const AerationTestWindow*>(document)) return test->FileId();
    return {};
}

// Whether two names reach the same file: the same file by links or another spelling of its path,
// or, for a file that is not there (any more), the same path.
bool SameFile(const QString& a, const QString& b) {
    std::error_code error;
    if (std::filesystem::equivalent(FileNamePath(a), FileNamePath(b), error)) return true;
    return AbsoluteFileName(a) == AbsoluteFileName(b);
}

}  // namespace

QString FileBaseNameOf(const QString& text) {
    QString name = text;
    for (QChar& c : name)
        if (c < u' ' || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Noname") : name;
}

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
    FImport = new ImportCommands(
        *this, FFolders,
        [this] {
            QMdiSubWindow* sub = AddDocumentWindow(new TMDIChild);
            sub->widget()->setWindowTitle(
                DocumentCaption(QStringLiteral("Noname%1").arg(FMdiArea->subWindowList().size())));
            return qobject_cast<TMDIChild*>(sub->widget());
        },
        [this](const MultiProbeTest& test, const QString& proposedFileName) {
            OpenImportedTest(test, proposedFileName);
        });

    CreateActions();
    CreateMenus();

    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        MergeDocumentMenu();
        UpdateActions();
        TMDIChild* child = ActiveMDIChild();
        FSeriesNote->setText(child ? child->ThinningNotice() : QString());
    });
    qApp->installEventFilter(this);

    FormCreate();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
}

void TMainForm::CreateActions() {
    // Each command with its caption, its hint (short part as tool tip, long part for the status
    // bar; without a long part the status bar shows the short one), its category, its shortcut and
    // its picture.
    struct CommandEntry {
        QAction* TMainForm::*action;
        const char* name;
        const char* caption;
        const char* hint;
        const char* longHint;
        const char* category;
        QKeyCombination shortcut;
        std::optional<AppIconKind> icon;
    };
    const Qt::Key none = Qt::Key_unknown;
    const CommandEntry commands[] = {
        {&TMainForm::FileNew, "FileNew", "&Neu", "Neu", "Neue Datei erstellen", "Datei", Qt::CTRL | Qt::Key_N,
         AppIconKind::FileNew},
        {&TMainForm::FileOpen, "FileOpen", "Ö&ffnen", "Öffnen", "Eine Datei öffnen", "Datei",
         Qt::CTRL | Qt::Key_O, AppIconKind::FileOpen},
        {&TMainForm::FileImport, "FileImport", "&Importieren...", "Importieren",
         "Messwerte aus der Textdatei eines Messgeräts importieren (CSV, TXT)", "Datei", none, std::nullopt},
        {&TMainForm::FileClose, "FileClose", "S&chließen", "Schließen", "Aktuelle Datei schließen", "Datei",
         none, std::nullopt},
        {&TMainForm::FileSave, "FileSave", "&Speichern", "Speichern", "Aktuelle Datei speichern", "Datei",
         Qt::CTRL | Qt::Key_S, AppIconKind::FileSave},
        {&TMainForm::FileSaveAs, "FileSaveAs", "Speichern &unter...", "Speichern unter",
         "Eine Datei unter einem anderen Namen speichern", "Datei", none, std::nullopt},
        {&TMainForm::FileExit, "FileExit", "&Beenden", "Beenden", "Das Programm beenden", "Datei", none,
         std::nullopt},
        {&TMainForm::EditCut, "EditCut", "&Ausschneiden", "Ausschneiden",
         "Das markierte Objekt in die Zwischenablage verschieben", "Bearbeiten", Qt::CTRL | Qt::Key_X,
         AppIconKind::EditCut},
        {&TMainForm::EditCopy, "EditCopy", "&Kopieren", "Kopieren",
         "Das markierte Objekt in die Zwischenablage kopieren", "Bearbeiten", Qt::CTRL | Qt::Key_C,
         AppIconKind::EditCopy},
        {&TMainForm::EditPaste, "EditPaste", "&Einfügen", "Einfügen",
         "Den Inhalt der Zwischenablage einfügen", "Bearbeiten", Qt::CTRL | Qt::Key_V,
         AppIconKind::EditPaste},
        {&TMainForm::WindowCascade, "WindowCascade", "Ü&berlappend", "Überlappend", "", "Fenster", none,
         AppIconKind::WindowCascade},
        {&TMainForm::WindowTileHorizontal, "WindowTileHorizontal", "Hori&zontal anordnen",
         "Horizontal anordnen", "", "Fenster", none, AppIconKind::WindowTileHorizontal},
        {&TMainForm::WindowTileVertical, "WindowTileVertical", "&Vertikal anordnen", "Vertikal anordnen", "",
         "Fenster", none, AppIconKind::WindowTileVertical},
        {&TMainForm::WindowMinimizeAll, "WindowMinimizeAll", "&Alle verkleinern", "Alle verkleinern", "",
         "Fenster", none, std::nullopt},
        {&TMainForm::FilePrintGraph, "FilePrintGraph", "&Grafik...", "", "", "Datei", none,
         AppIconKind::PrintGraph},
        {&TMainForm::FilePrintList, "FilePrintList", "&Liste...", "", "", "Datei", none,
         AppIconKind::PrintList},
        {&TMainForm::FilePreviewGraph, "FilePreviewGraph", "Grafik...", "", "", "Datei", none,
         AppIconKind::PreviewGraph},
        {&TMainForm::FilePreviewList, "FilePreviewList", "Liste...", "", "", "Datei", none,
         AppIconKind::PreviewList},
        {&TMainForm::ExtraCalculator, "ExtraCalculator", "Taschenrechner...", "", "", "Extras", none,
         std::nullopt},
        {&TMainForm::ExtraCS, "ExtraCS", "O2-Sättigungswert...", "", "", "Extras", none, std::nullopt},
        {&TMainForm::HelpAbout, "HelpAbout", "&Info...", "Info",
         "Anzeige von Informationen, Versionsnummer und Copyright-Vermerk", "Hilfe", none, std::nullopt},
        {&TMainForm::HelpHomepage, "HelpHomepage", "Homepage", "", "", "Hilfe", none, std::nullopt},
        {&TMainForm::HelpManual, "HelpManual", "Online-Handbuch", "", "", "Hilfe", none, std::nullopt},
        {&TMainForm::HelpContext, "HelpContext", "Hilfe zum Eingabefeld", "", "", "Hilfe", Qt::Key_F1,
         std::nullopt},
    };
    for (const CommandEntry& command : commands) {
        auto* action = new QAction(QString::fromUtf8(command.caption), this);
        action->setObjectName(QLatin1String(command.name));
        const QString hint = QString::fromUtf8(command.hint);
        const QString status = *command.longHint ? QString::fromUtf8(command.longHint) : hint;
        if (!hint.isEmpty()) action->setToolTip(hint);
        if (!status.isEmpty()) action->setStatusTip(status);
        action->setProperty("category", QString::fromUtf8(command.category));
        if (command.shortcut.key() != none) action->setShortcut(QKeySequence(command.shortcut));
        if (command.icon) action->setIcon(AppIcon(*command.icon));
        this->*command.action = action;
    }

    // The edit commands and F1 have no menu entries: the frame itself carries their shortcuts.
    addActions({EditCut, EditCopy, EditPaste, HelpContext});

    connect(FileNew, &QAction::triggered, this, &TMainForm::FileNewExecute);
    connect(FileOpen, &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(FileImport, &QAction::triggered, FImport, &ImportCommands::FileImportExecute);
    connect(FileClose, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* sub = FMdiArea->currentSubWindow()) sub->close();
    });
    connect(FileSave, &QAction::triggered, this, &TMainForm::FileSaveExecute);
    connect(FileSaveAs, &QAction::triggered, this, &TMainForm::FileSaveAsExecute);
    connect(FileExit, &QAction::triggered, this, &QWidget::close);
    connect(EditCut, &QAction::triggered, this, &TMainForm::EditCutExecute);
    connect(EditCopy, &QAction::triggered, this, &TMainForm::EditCopyExecute);
    connect(EditPaste, &QAction::triggered, this, &TMainForm::EditPasteExecute);
    // The report commands of the active document: chart or table report, printed or previewed.
    for (auto [action, chart, preview] : {std::tuple{FilePrintGraph, true, false},
                                          {FilePrintList, false, false},
                                          {FilePreviewGraph, true, true},
                                          {FilePreviewList, false, true}})
        connect(action, &QAction::triggered, this, [this, chart, preview] {
            if (TMDIChild* child = ActiveMDIChild())
                child->PrintReport(chart ? ReportKind::Chart : ReportKind::Table, preview);
        });
    connect(ExtraCalculator, &QAction::triggered, FCalculator, &QDialog::exec);
    connect(ExtraCS, &QAction::triggered, this, [] {
        if (CsDialog) CsDialog->exec();
    });
    connect(HelpAbout, &QAction::triggered, this, &TMainForm::HelpAboutExecute);
    connect(HelpHomepage, &QAction::triggered, this, &TMainForm::HelpHomepageExecute);
    HelpHomepage->setVisible(*kHomepageUrl != '\0');
    connect(HelpManual, &QAction::triggered, this, [this] { ShowHelp(0); });
    connect(HelpContext, &QAction::triggered, this, &TMainForm::HelpContextExecute);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // A menu appended to its parent (the menu bar or a menu), with its entries.
    const auto menu = [](QWidget* parent, const char* name, const QString& title,
                         const QList<QAction*>& entries) {
        auto* m = new QMenu(title, parent);
        m->setObjectName(QLatin1String(name));
        m->addActions(entries);
        parent->addAction(m->menuAction());
        return m;
    };
    // Every menu has its access key (Alt+D, Alt+F, Alt+X, Alt+H; the document's Alt+A).
    MenuFile = menu(bar, "MenuFile", QStringLiteral("&Datei"), {FileNew, FileOpen, FileImport});
    FileRecent = menu(MenuFile, "FileRecent", QStringLiteral("&Zuletzt verwendet"), {});
    MenuFile->addActions({FileClose, FileSave, FileSaveAs});
    MenuFile->addSeparator();
    FilePrint = menu(MenuFile, "FilePrint", QStringLiteral("Drucken"), {FilePrintGraph, FilePrintList});
    FilePreview =
        menu(MenuFile, "FilePreview", QStringLiteral("Druckvorschau"), {FilePreviewGraph, FilePreviewList});
    MenuFile->addSeparator();
    MenuFile->addAction(FileExit);
    MenuWindow = menu(bar, "MenuWindow", QStringLiteral("&Fenster"),
                      {WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowMinimizeAll});
    MenuExtras = menu(bar, "MenuExtras", QStringLiteral("E&xtras"), {ExtraCalculator, ExtraCS});
    MenuHelp = menu(bar, "MenuHelp", QStringLiteral("&Hilfe"), {HelpAbout, HelpHomepage, HelpManual});
    for (QMenu* m : {MenuFile, MenuWindow})
        connect(m, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    new WindowMenu(MenuWindow, FMdiArea, WindowCascade, WindowTileHorizontal, WindowTileVertical,
                   WindowMinimizeAll, this);
    // F10 opens the first menu, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(MenuFile->menuAction()); });

    FTestCommands = new AerationTestCommands(*this);

    FRecentMenu = new RecentFilesMenu(FileRecent, this);
    connect(FRecentMenu, &RecentFilesMenu::fileChosen, this, &TMainForm::RecentItemClick);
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
    if (FEnvironment.arguments.isEmpty()) return;
    const QString first = FEnvironment.arguments.first();
    if (first.isEmpty()) return;
    // A name relative to the starting folder would not find the file again from the recent list.
    OpenFile(AbsoluteFileName(first));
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

TMDIChild* TMainForm::ActiveMDIChild() const {
    // The current window stays the active document while a dialog has the focus.
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    return sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
}

QList<TMDIChild*> TMainForm::MDIChildren() const {
    QList<TMDIChild*> children;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (auto* child = qobject_cast<TMDIChild*>(sub->widget())) children.append(child);
    return children;
}

AerationTestWindow* TMainForm::ActiveTestWindow() const {
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    return sub ? qobject_cast<AerationTestWindow*>(sub->widget()) : nullptr;
}

AerationTestWindow* TMainForm::OpenTest(const MultiProbeTest& test, const QString& title) {
    return FTestCommands->OpenTest(test, title);
}

QMdiSubWindow* TMainForm::AddDocumentWindow(QWidget* document) {
    QMdiSubWindow* sub = FMdiArea->addSubWindow(document);
    sub->setWindowIcon(AppIcon(AppIconKind::Program));
    connect(sub, &QObject::destroyed, this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    // A table of several columns pasted into the concentration table is offered to the import.
    // "Speichern" in a document's question before closing saves as the frame's command does.
    if (auto* child = qobject_cast<TMDIChild*>(document)) {
        child->setTablePasteOffer([this](const QString& text) { return FImport->OfferTablePaste(text); });
        child->setSaveCommand([this, child] { return SaveDocument(child, false); });
    }
    if (auto* test = qobject_cast<AerationTestWindow*>(document))
        test->setSaveCommand([this, test] { return SaveDocument(test, false); });
    if (auto* window = qobject_cast<DocumentWindow*>(document))
        window->setReportRunner([this](const ReportInput& input, ReportKind kind, bool preview) {
            return FReportRunner && FReportRunner(input, kind, preview);
        });
    sub->showMaximized();
    FMdiArea->setActiveSubWindow(sub);
    UpdateActions();
    return sub;
}

QMdiSubWindow* TMainForm::SubWindowOfFile(const QString& fileName) const {
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        const QString fileId = FileIdOf(sub->widget());
        if (!fileId.isEmpty() && SameFile(fileId, fileName)) return sub;
    }
    return nullptr;
}

QMdiSubWindow* TMainForm::ActivateOpenFile(const QString& fileName) {
    // A second window of one file would save over the first one's saves.
    QMdiSubWindow* open = SubWindowOfFile(fileName);
    if (!open) return nullptr;
    if (open->isMinimized()) open->showNormal();
    FMdiArea->setActiveSubWindow(open);
    return open;
}

bool TMainForm::OpenFile(const QString& fileName) {
    if (IsImportFileName(fileName)) return FImport->ImportFile(fileName) != nullptr;
    if (QMdiSubWindow* open = ActivateOpenFile(fileName)) {
        // Listed by the name its window knows it by.
        FRecentMenu->add(FileIdOf(open->widget()));
        UpdateActions();
        return true;
    }
    if (IsTestFile(FileNamePath(fileName))) {
        const bool opened = FTestCommands->OpenTestFile(fileName) != nullptr;
        if (opened) FRecentMenu->add(fileName);
        UpdateActions();
        return opened;
    }
    // The file is read before its window joins the others, so that a failed open leaves the
    // windows, the active one's state and the frame's title as they were. The unshown document
    // belongs to the frame meanwhile, which its messages then stand in front of.
    auto* child = new TMDIChild(this);
    if (!child->ReadFile(fileName)) {
        delete child;
        return false;
    }
    AddDocumentWindow(child);
    FRecentMenu->add(fileName);
    UpdateActions();
    return true;
}

void TMainForm::DropFiles(const QStringList& fileNames) {
    if (fileNames.isEmpty()) return;
    if (IsImportFileName(fileNames.first())) {
        FImport->ImportFile(fileNames.first());
        return;
    }
    if (ActivateOpenFile(fileNames.first())) return;
    if (IsTestFile(FileNamePath(fileNames.first()))) {
        // On failure the empty window stays, as for a measurement.
        AerationTestWindow* window = FTestCommands->NewTest();
        window->ReadFile(fileNames.first());
        return;
    }
    auto* child = new TMDIChild;
    AddDocumentWindow(child);
    // On failure the empty window stays, as it is.
    if (child->ReadFile(fileNames.first())) FSeriesNote->setText(child->ThinningNotice());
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
         {FileSave, FileSaveAs, FilePrintGraph, FilePrintList, FilePreviewGraph, FilePreviewList,
          WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowMinimizeAll})
        action->setEnabled(hasDocuments);
    // A test of several probes has a report of its own instead of the chart and table reports.
    if (ActiveTestWindow())
        for (QAction* action : {FilePrintGraph, FilePrintList, FilePreviewGraph, FilePreviewList})
            action->setEnabled(false);
    FTestCommands->UpdateActions();
    FilePrint->menuAction()->setEnabled(hasDocuments);
    FilePreview->menuAction()->setEnabled(hasDocuments);
    FileClose->setEnabled(FMdiArea->currentSubWindow() != nullptr);
    FileRecent->menuAction()->setEnabled(!Recent().isEmpty());
}

void TMainForm::MergeDocumentMenu() {
    TMDIChild* child = ActiveMDIChild();
    QMenu* wanted = child ? child->viewMenu() : ActiveTestWindow() ? FTestCommands->MenuTest : nullptr;
    if (FMergedMenu == wanted) return;
    if (FMergedMenu) menuBar()->removeAction(FMergedMenu->menuAction());
    if (wanted) menuBar()->insertAction(MenuExtras->menuAction(), wanted->menuAction());
    FMergedMenu = wanted;
}

void TMainForm::RecentItemClick(const QString& fileName) {
    // A file that opens becomes the newest of the list; one that cannot be read leaves it.
    if (OpenFile(fileName))
        FRecentMenu->moveToNewest(fileName);
    else
        FRecentMenu->remove(fileName);
    UpdateActions();
}

void TMainForm::FileNewExecute() {
    QMdiSubWindow* sub = AddDocumentWindow(new TMDIChild);
    // Named by the count of open windows, the new one included; a name may repeat after a close.
    sub->widget()->setWindowTitle(
        DocumentCaption(QStringLiteral("Noname%1").arg(FMdiArea->subWindowList().size())));
}

void TMainForm::FileOpenExecute() {
    FileDialogRequest request;
    request.title = QStringLiteral("Datei öffnen");
    request.directory = FFolders.DataDir();
    request.fileName = FOpenFileName;
    request.filter = kOpenFilter;
    request.defaultSuffix = QStringLiteral("vyr");
    request.multiple = true;
    const QStringList files = DialogService::instance().openFileNames(this, request);
    if (files.isEmpty()) return;
    FOpenFileName = files.first();
    for (const QString& file : files)
        OpenFile(file);
}

void TMainForm::FileSaveExecute() {
    if (QMdiSubWindow* sub = FMdiArea->currentSubWindow()) SaveDocument(sub->widget(), false);
}

void TMainForm::FileSaveAsExecute() {
    if (QMdiSubWindow* sub = FMdiArea->currentSubWindow()) SaveDocument(sub->widget(), true);
}

bool TMainForm::SaveDocument(QWidget* document, bool askName) {
    auto* child = qobject_cast<TMDIChild*>(document);
    auto* test = qobject_cast<AerationTestWindow*>(document);
    if (!child && !test) return false;
    QString name = FileIdOf(document);
    if (askName || name.isEmpty()) name = AskSaveName(document);
    if (name.isEmpty()) return false;
    return child ? child->WriteFile(name) : test->WriteFile(name);
}

QString TMainForm::AskSaveName(QWidget* document) {
    // Each document proposes a name of its own, never the name chosen for another one.
    auto* test = qobject_cast<AerationTestWindow*>(document);
    auto* child = qobject_cast<TMDIChild*>(document);
    const QString suffix = test ? QStringLiteral("vyrm") : QStringLiteral("vyr");
    QString proposed = FileIdOf(document);
    if (proposed.isEmpty())
        proposed = test ? test->ProposedFileName() : child ? child->ProposedFileName() : QString();
    if (proposed.isEmpty())
        proposed = FFolders.DataDir() + QLatin1Char('/') +
                   FileBaseNameOf(QString(document->windowTitle()).remove(QStringLiteral("[*]"))) +
                   QLatin1Char('.') + suffix;
    const QFileInfo start(proposed);
    FileDialogRequest request;
    request.title = QStringLiteral("Daten speichern");
    request.directory = start.path();
    request.fileName = start.fileName();
    request.filter = test ? kTestSaveFilter : kSaveFilter;
    request.defaultSuffix = suffix;
    return DialogService::instance().saveFileName(this, request);
}

void TMainForm::EditCutExecute() {
    CutFocusedText();
}

void TMainForm::EditCopyExecute() {
    CopyFocusedText();
}

void TMainForm::EditPasteExecute() {
    if (TMDIChild* child = ActiveMDIChild()) child->PasteAny();
    if (AerationTestWindow* test = ActiveTestWindow()) test->PasteAny();
}

void TMainForm::HelpAboutExecute() {
    if (!AboutBox) return;
    AboutBox->lbAppName->setText(QStringLiteral("VYR"));
    AboutBox->lbVersion->setText(QStringLiteral("Version 3.00"));
    AboutBox->exec();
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

void TMainForm::OpenImportedTest(const MultiProbeTest& test, const QString& proposedFileName) {
    // An imported test has no file yet: its window shows it as changed, so closing asks first.
    AerationTestWindow* window =
        OpenTest(test, QStringLiteral("Import: %1").arg(QString::fromStdString(test.data.Kennung)));
    // Without a source file (a pasted table) it is named as a new document is.
    window->setProposedFileName(
        !proposedFileName.isEmpty()
            ? proposedFileName
            : FFolders.DataDir() + QStringLiteral("/Noname%1.vyrm").arg(FMdiArea->subWindowList().size()));
}
