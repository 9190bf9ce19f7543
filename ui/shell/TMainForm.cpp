#include "TMainForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "AppIcons.h"
#include "DialogService.h"
#include "FrameRectStore.h"
#include "HelpWindow.h"
#include "IcebergStyle.h"
#include "TAboutBox.h"
#include "TCalculatorDialog.h"
#include "TCsDialog.h"
#include "TMDIChild.h"

const char* const kHomepageUrl = "https://www.example.org/vyr/";
const char* const kManualFileName = "VYRW.html";

namespace {

// The designed client size of the frame, used when no rectangle is stored.
constexpr QSize kDesignedSize(784, 581);

const QString kOpenFilter = QStringLiteral("VYR-Dateien (*.vyr);;CSV-Dateien (*.csv);;Alle Dateien (*)");
const QString kSaveFilter = QStringLiteral("VYR-Dateien (*.vyr);;Alle Dateien (*)");

// An action with its caption, its hint (short part as tool tip, long part for the status bar),
// its picture and its category.
QAction* makeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    const QString& longHint, const QString& category) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) action->setToolTip(hint);
    // Without a long part the status bar shows the short one.
    const QString status = longHint.isEmpty() ? hint : longHint;
    if (!status.isEmpty()) action->setStatusTip(status);
    action->setProperty("category", category);
    return action;
}

// The line edit behind a focused text field, for the standard cut and copy.
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return nullptr;
}

bool isOnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return true;
    return false;
}

}  // namespace

TMainForm::TMainForm(const ShellEnvironment& environment, QWidget* parent)
    : QMainWindow(parent), FEnvironment(environment) {
    setObjectName(QStringLiteral("MainForm"));
    FMdiArea = new QMdiArea(this);
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    FMdiArea->setBackground(IcebergWorkspaceColor());
    setCentralWidget(FMdiArea);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    FCalculator = new TCalculatorDialog(this);

    CreateActions();
    CreateMenus();

    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] {
        MergeDocumentMenu();
        UpdateActions();
    });
    qApp->installEventFilter(this);

    FormCreate();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
}

void TMainForm::CreateActions() {
    const QString file = QStringLiteral("Datei");
    const QString edit = QStringLiteral("Bearbeiten");
    const QString window = QStringLiteral("Fenster");
    const QString extras = QStringLiteral("Extras");
    const QString help = QStringLiteral("Hilfe");

    FileNew = makeAction(this, "FileNew", QStringLiteral("&Neu"), QStringLiteral("Neu"),
                         QStringLiteral("Neue Datei erstellen"), file);
    FileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    FileNew->setIcon(AppIcon(AppIconKind::FileNew));
    FileOpen = makeAction(this, "FileOpen", QStringLiteral("Ö&ffnen"), QStringLiteral("Öffnen"),
                          QStringLiteral("Eine Datei öffnen"), file);
    FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpen->setIcon(AppIcon(AppIconKind::FileOpen));
    FileClose = makeAction(this, "FileClose", QStringLiteral("S&chließen"), QStringLiteral("Schließen"),
                           QStringLiteral("Aktuelle Datei schließen"), file);
    FileSave = makeAction(this, "FileSave", QStringLiteral("&Speichern"), QStringLiteral("Speichern"),
                          QStringLiteral("Aktuelle Datei speichern"), file);
    FileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSave->setIcon(AppIcon(AppIconKind::FileSave));
    FileSaveAs = makeAction(this, "FileSaveAs", QStringLiteral("Speichern &unter..."),
                            QStringLiteral("Speichern unter"),
                            QStringLiteral("Eine Datei unter einem anderen Namen speichern"), file);
    FileExit = makeAction(this, "FileExit", QStringLiteral("&Beenden"), QStringLiteral("Beenden"),
                          QStringLiteral("Das Programm beenden"), file);

    EditCut = makeAction(this, "EditCut", QStringLiteral("&Ausschneiden"), QStringLiteral("Ausschneiden"),
                         QStringLiteral("Das markierte Objekt in die Zwischenablage verschieben"), edit);
    EditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCut->setIcon(AppIcon(AppIconKind::EditCut));
    EditCopy = makeAction(this, "EditCopy", QStringLiteral("&Kopieren"), QStringLiteral("Kopieren"),
                          QStringLiteral("Das markierte Objekt in die Zwischenablage kopieren"), edit);
    EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditCopy->setIcon(AppIcon(AppIconKind::EditCopy));
    EditPaste = makeAction(this, "EditPaste", QStringLiteral("&Einfügen"), QStringLiteral("Einfügen"),
                           QStringLiteral("Den Inhalt der Zwischenablage einfügen"), edit);
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPaste->setIcon(AppIcon(AppIconKind::EditPaste));

    WindowCascade = makeAction(this, "WindowCascade", QStringLiteral("Ü&berlappend"),
                               QStringLiteral("Überlappend"), QString(), window);
    WindowCascade->setIcon(AppIcon(AppIconKind::WindowCascade));
    WindowTileHorizontal = makeAction(this, "WindowTileHorizontal", QStringLiteral("Hori&zontal anordnen"),
                                      QStringLiteral("Horizontal anordnen"), QString(), window);
    WindowTileHorizontal->setIcon(AppIcon(AppIconKind::WindowTileHorizontal));
    WindowTileVertical = makeAction(this, "WindowTileVertical", QStringLiteral("&Vertikal anordnen"),
                                    QStringLiteral("Vertikal anordnen"), QString(), window);
    WindowTileVertical->setIcon(AppIcon(AppIconKind::WindowTileVertical));
    WindowMinimizeAll = makeAction(this, "WindowMinimizeAll", QStringLiteral("&Alle verkleinern"),
                                   QStringLiteral("Alle verkleinern"), QString(), window);

    FilePrintGraph =
        makeAction(this, "FilePrintGraph", QStringLiteral("&Grafik..."), QString(), QString(), file);
    FilePrintGraph->setIcon(AppIcon(AppIconKind::PrintGraph));
    FilePrintList =
        makeAction(this, "FilePrintList", QStringLiteral("&Liste..."), QString(), QString(), file);
    FilePrintList->setIcon(AppIcon(AppIconKind::PrintList));
    FilePreviewGraph =
        makeAction(this, "FilePreviewGraph", QStringLiteral("Grafik..."), QString(), QString(), file);
    FilePreviewGraph->setIcon(AppIcon(AppIconKind::PreviewGraph));
    FilePreviewList =
        makeAction(this, "FilePreviewList", QStringLiteral("Liste..."), QString(), QString(), file);
    FilePreviewList->setIcon(AppIcon(AppIconKind::PreviewList));

    ExtraCalculator = makeAction(this, "ExtraCalculator", QStringLiteral("Taschenrechner..."), QString(),
                                 QString(), extras);
    ExtraCS =
        makeAction(this, "ExtraCS", QStringLiteral("O2-Sättigungswert..."), QString(), QString(), extras);

    HelpAbout =
        makeAction(this, "HelpAbout", QStringLiteral("&Info..."), QStringLiteral("Info"),
                   QStringLiteral("Anzeige von Informationen, Versionsnummer und Copyright-Vermerk"), help);
    HelpHomepage = makeAction(this, "HelpHomepage", QStringLiteral("Homepage"), QString(), QString(), help);
    HelpManual =
        makeAction(this, "HelpManual", QStringLiteral("Online-Handbuch"), QString(), QString(), help);
    HelpContext =
        makeAction(this, "HelpContext", QStringLiteral("Hilfe zum Eingabefeld"), QString(), QString(), help);
    HelpContext->setShortcut(QKeySequence(Qt::Key_F1));

    // The edit commands and F1 have no menu entries: the frame itself carries their shortcuts.
    addActions({EditCut, EditCopy, EditPaste, HelpContext});

    connect(FileNew, &QAction::triggered, this, &TMainForm::FileNewExecute);
    connect(FileOpen, &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(FileClose, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* sub = FMdiArea->currentSubWindow()) sub->close();
    });
    connect(FileSave, &QAction::triggered, this, &TMainForm::FileSaveExecute);
    connect(FileSaveAs, &QAction::triggered, this, &TMainForm::FileSaveAsExecute);
    connect(FileExit, &QAction::triggered, this, &QWidget::close);
    connect(EditCut, &QAction::triggered, this, &TMainForm::EditCutExecute);
    connect(EditCopy, &QAction::triggered, this, &TMainForm::EditCopyExecute);
    connect(EditPaste, &QAction::triggered, this, &TMainForm::EditPasteExecute);
    connect(WindowCascade, &QAction::triggered, FMdiArea, &QMdiArea::cascadeSubWindows);
    connect(WindowTileHorizontal, &QAction::triggered, this, [this] { TileWindows(Qt::Vertical); });
    connect(WindowTileVertical, &QAction::triggered, this, [this] { TileWindows(Qt::Horizontal); });
    connect(WindowMinimizeAll, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* sub : FMdiArea->subWindowList())
            sub->showMinimized();
    });
    connect(FilePrintGraph, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveMDIChild()) child->GrafikDrucken(false);
    });
    connect(FilePrintList, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveMDIChild()) child->ListeDrucken(false);
    });
    connect(FilePreviewGraph, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveMDIChild()) child->GrafikDrucken(true);
    });
    connect(FilePreviewList, &QAction::triggered, this, [this] {
        if (TMDIChild* child = ActiveMDIChild()) child->ListeDrucken(true);
    });
    connect(ExtraCalculator, &QAction::triggered, FCalculator, &QDialog::exec);
    connect(ExtraCS, &QAction::triggered, this, [] {
        if (CsDialog) CsDialog->exec();
    });
    connect(HelpAbout, &QAction::triggered, this, &TMainForm::HelpAboutExecute);
    connect(HelpHomepage, &QAction::triggered, this, &TMainForm::HelpHomepageExecute);
    connect(HelpManual, &QAction::triggered, this, [this] { ShowHelp(0); });
    connect(HelpContext, &QAction::triggered, this, &TMainForm::HelpContextExecute);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    MenuFile = bar->addMenu(QStringLiteral("Datei"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuFile->addAction(FileNew);
    MenuFile->addAction(FileOpen);
    FileRecent = MenuFile->addMenu(QStringLiteral("&Zuletzt verwendet"));
    FileRecent->setObjectName(QStringLiteral("FileRecent"));
    MenuFile->addAction(FileClose);
    MenuFile->addAction(FileSave);
    MenuFile->addAction(FileSaveAs);
    MenuFile->addSeparator();
    FilePrint = MenuFile->addMenu(QStringLiteral("Drucken"));
    FilePrint->setObjectName(QStringLiteral("FilePrint"));
    FilePrint->addAction(FilePrintGraph);
    FilePrint->addAction(FilePrintList);
    FilePreview = MenuFile->addMenu(QStringLiteral("Druckvorschau"));
    FilePreview->setObjectName(QStringLiteral("FilePreview"));
    FilePreview->addAction(FilePreviewGraph);
    FilePreview->addAction(FilePreviewList);
    MenuFile->addSeparator();
    MenuFile->addAction(FileExit);
    connect(MenuFile, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);

    MenuWindow = bar->addMenu(QStringLiteral("&Fenster"));
    MenuWindow->setObjectName(QStringLiteral("MenuWindow"));
    MenuWindow->addAction(WindowCascade);
    MenuWindow->addAction(WindowTileHorizontal);
    MenuWindow->addAction(WindowTileVertical);
    MenuWindow->addAction(WindowMinimizeAll);
    connect(MenuWindow, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);

    MenuExtras = bar->addMenu(QStringLiteral("E&xtras"));
    MenuExtras->setObjectName(QStringLiteral("MenuExtras"));
    MenuExtras->addAction(ExtraCalculator);
    MenuExtras->addAction(ExtraCS);

    MenuHelp = bar->addMenu(QStringLiteral("Hilfe"));
    MenuHelp->setObjectName(QStringLiteral("MenuHelp"));
    MenuHelp->addAction(HelpAbout);
    MenuHelp->addAction(HelpHomepage);
    MenuHelp->addAction(HelpManual);
}

void TMainForm::FormCreate() {
    FFolders = AppFolders::resolve(FEnvironment.programFile, FEnvironment.documentsFolder);
    setAcceptDrops(true);

    FStoredFrame = FrameRectStore::load();
    if (FStoredFrame && !isOnSomeScreen(*FStoredFrame)) FStoredFrame.reset();
    if (FStoredFrame) {
        // move() places the outer frame; the frame's border is taken off the size once it is known.
        move(FStoredFrame->topLeft());
        resize(FStoredFrame->size());
    } else {
        // The designed size is the client area below the menu bar.
        resize(kDesignedSize + QSize(0, menuBar()->sizeHint().height()));
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }

    if (!FEnvironment.recentFilesFile.isEmpty()) FRecent.load(FEnvironment.recentFilesFile);
    RebuildRecentMenu();

    setWindowTitle(QStringLiteral("VYR"));
    setWindowIcon(AppIcon(AppIconKind::Program));
    UpdateActions();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FShown) return;
    FShown = true;
    if (FStoredFrame) {
        const QSize border = frameGeometry().size() - size();
        if (border.width() > 0 || border.height() > 0) resize(FStoredFrame->size() - border);
        move(FStoredFrame->topLeft());
        FStoredFrame.reset();
    }
    // After the frame has appeared, so that a message about the file stands in front of it.
    QTimer::singleShot(0, this, &TMainForm::FormShow);
}

void TMainForm::FormShow() {
    if (FEnvironment.arguments.isEmpty()) return;
    const QString first = FEnvironment.arguments.first();
    if (first.isEmpty()) return;
    // A name relative to the starting folder would not find the file again from the recent list.
    OpenFile(QFileInfo(first).absoluteFilePath());
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every document is asked in turn, without closing yet; one refusal keeps the program running.
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        QWidget* document = sub->widget();
        if (!document) continue;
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
    FrameRectStore::save(frameGeometry());
    if (!FEnvironment.recentFilesFile.isEmpty()) FRecent.save(FEnvironment.recentFilesFile);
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

QMdiSubWindow* TMainForm::CreateMDIChild() {
    auto* child = new TMDIChild;
    QMdiSubWindow* sub = FMdiArea->addSubWindow(child);
    sub->setWindowIcon(AppIcon(AppIconKind::Program));
    connect(sub, &QObject::destroyed, this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    sub->showMaximized();
    FMdiArea->setActiveSubWindow(sub);
    UpdateActions();
    return sub;
}

void TMainForm::OpenFile(const QString& fileName) {
    QMdiSubWindow* sub = CreateMDIChild();
    auto* child = qobject_cast<TMDIChild*>(sub->widget());
    if (child->ReadFile(fileName)) {
        child->setWindowTitle(fileName);
        FRecent.add(fileName);
        RebuildRecentMenu();
    } else {
        // The unread window goes at once, without the question of a modified document.
        delete sub;
    }
    UpdateActions();
}

void TMainForm::DropFiles(const QStringList& fileNames) {
    if (fileNames.isEmpty()) return;
    QMdiSubWindow* sub = CreateMDIChild();
    // On failure the empty window stays, as it is.
    qobject_cast<TMDIChild*>(sub->widget())->ReadFile(fileNames.first());
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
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
    FilePrint->menuAction()->setEnabled(hasDocuments);
    FilePreview->menuAction()->setEnabled(hasDocuments);
    FileClose->setEnabled(FMdiArea->currentSubWindow() != nullptr);
    FileRecent->menuAction()->setEnabled(!FRecent.isEmpty());
}

void TMainForm::MergeDocumentMenu() {
    TMDIChild* child = ActiveMDIChild();
    QMenu* wanted = child ? child->viewMenu() : nullptr;
    if (FMergedMenu == wanted) return;
    if (FMergedMenu) menuBar()->removeAction(FMergedMenu->menuAction());
    if (wanted) menuBar()->insertAction(MenuExtras->menuAction(), wanted->menuAction());
    FMergedMenu = wanted;
}

void TMainForm::RebuildRecentMenu() {
    FileRecent->clear();
    for (const QString& name : FRecent.items()) {
        // The full name unchanged: an ampersand in it is no mnemonic.
        QString caption = name;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* item = FileRecent->addAction(caption);
        // Queued: the item is rebuilt by what it starts.
        connect(
            item, &QAction::triggered, this, [this, name] { RecentItemClick(name); }, Qt::QueuedConnection);
    }
    FileRecent->menuAction()->setEnabled(!FRecent.isEmpty());
}

void TMainForm::RecentItemClick(const QString& fileName) {
    OpenFile(fileName);
    FRecent.remove(fileName);
    RebuildRecentMenu();
    UpdateActions();
}

void TMainForm::TileWindows(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (!sub->isMinimized()) windows.append(sub);
    if (windows.isEmpty()) return;
    const QRect area = FMdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        sub->showNormal();
        QRect tile;
        if (orientation == Qt::Vertical) {
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            tile = QRect(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            tile = QRect(left, area.top(), right - left, area.height());
        }
        // A document keeps its minimum size; the tiles then overlap.
        QSize minimum = sub->minimumSizeHint();
        if (QWidget* document = sub->widget())
            minimum = minimum.expandedTo(document->minimumSize() + (sub->size() - document->size()));
        tile.setSize(tile.size().expandedTo(minimum));
        sub->setGeometry(tile);
    }
}

void TMainForm::FileNewExecute() {
    QMdiSubWindow* sub = CreateMDIChild();
    // Named by the count of open windows, the new one included; a name may repeat after a close.
    sub->widget()->setWindowTitle(QStringLiteral("Noname%1").arg(FMdiArea->subWindowList().size()));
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
    TMDIChild* child = ActiveMDIChild();
    if (!child) return;
    if (child->FileId().isEmpty())
        FileSaveAsExecute();
    else
        child->WriteFile(child->FileId());
}

void TMainForm::FileSaveAsExecute() {
    TMDIChild* child = ActiveMDIChild();
    if (!child) return;
    FileDialogRequest request;
    request.title = QStringLiteral("Daten speichern");
    request.directory = FFolders.DataDir();
    request.fileName = FSaveFileName;
    request.filter = kSaveFilter;
    request.defaultSuffix = QStringLiteral("vyr");
    const QString name = DialogService::instance().saveFileName(this, request);
    if (name.isEmpty()) return;
    FSaveFileName = name;
    child->WriteFile(name);
}

void TMainForm::EditCutExecute() {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = lineEditOf(focus))
        edit->cut();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->cut();
}

void TMainForm::EditCopyExecute() {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = lineEditOf(focus))
        edit->copy();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->copy();
}

void TMainForm::EditPasteExecute() {
    if (TMDIChild* child = ActiveMDIChild()) child->PasteAny();
}

void TMainForm::HelpAboutExecute() {
    if (!AboutBox) return;
    AboutBox->lbAppName->setText(QStringLiteral("VYR"));
    AboutBox->lbVersion->setText(QStringLiteral("Version 3.00"));
    AboutBox->exec();
}

void TMainForm::HelpHomepageExecute() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomepageUrl)));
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
    // The topic of the focused control, or of the nearest enclosing one that has a topic.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context > 0) {
            ShowHelp(context);
            return;
        }
        if (w->isWindow()) break;
    }
    ShowHelp(0);
}
