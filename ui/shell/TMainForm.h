#pragma once

#include <QMainWindow>
#include <QPointer>

#include "AppFolders.h"
#include "DocumentWindow.h"
#include "FramePlacement.h"
#include "RecentFiles.h"
#include "ShellEnvironment.h"

class HelpWindow;
class ImportCommands;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class RecentFilesMenu;
class TCalculatorDialog;
class TMDIChild;
class AerationTestWindow;
class AerationTestCommands;
struct MultiProbeTest;

// The address of the product homepage, opened by "Homepage"; empty when none was set at build time.
extern const char* const kHomepageUrl;

// A caption or a probe's name made fit to be a file's base name: no folder separators and none of
// the characters that file systems refuse; "Noname" for an empty one.
QString FileBaseNameOf(const QString& text);

// The frame window: holds the document windows, opens and saves files, keeps the recent-files list
// and the window rectangle, and offers the tools and the help.
class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainForm(const ShellEnvironment& environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    const AppFolders& Folders() const { return FFolders; }
    const RecentFiles& Recent() const;
    QMdiArea* MdiArea() const { return FMdiArea; }
    // The active document window, or nullptr.
    TMDIChild* ActiveMDIChild() const;
    QList<TMDIChild*> MDIChildren() const;
    // The active window of a test of several probes, or nullptr.
    AerationTestWindow* ActiveTestWindow() const;
    // A new window of a test of several probes that has no file yet (from an import), captioned
    // `title`; it counts as changed.
    AerationTestWindow* OpenTest(const MultiProbeTest& test, const QString& title);
    // Puts a document window (a measurement or a test) into the frame, maximized and active.
    QMdiSubWindow* AddDocumentWindow(QWidget* document);
    // What makes the documents' reports (the application's report window; tests install their
    // own); every document window of the frame gets it.
    void setReportRunner(DocumentWindow::ReportRunner runner) { FReportRunner = std::move(runner); }
    // The commands for tests of several probes.
    AerationTestCommands* TestCommands() const { return FTestCommands; }

    // Opens one file in a new document window, a measurement or a test by the file's content; a
    // file that cannot be read changes nothing. A file that is open already has its window
    // activated instead.
    bool OpenFile(const QString& fileName);
    // Files dropped on the frame: only the first is opened, and it does not join the recent list.
    void DropFiles(const QStringList& fileNames);
    // The window that shows a file, the same file by another name included; nullptr when the
    // file is not open.
    QMdiSubWindow* SubWindowOfFile(const QString& fileName) const;
    // Saves a document (a measurement or a test) to its file, or under a name asked for when it
    // has none or `askName` is set; true when it was saved.
    bool SaveDocument(QWidget* document, bool askName);
    // Enables the commands that need a document.
    void UpdateActions();
    // Shows the manual at the topic of a help context number, or at its beginning for 0.
    void ShowHelp(int helpContext);
    // Opens an imported test with several probes; its first save proposes `proposedFileName`,
    // or a name of its own in the data folder when that is empty.
    void OpenImportedTest(const MultiProbeTest& test, const QString& proposedFileName);
    // The import commands: "Importieren...", text exports from the open dialog, pasted tables.
    ImportCommands* Import() const { return FImport; }

    QAction* FileNew;
    QAction* FileOpen;
    QAction* FileImport;
    QAction* FileClose;
    QAction* FileSave;
    QAction* FileSaveAs;
    QAction* FileExit;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* WindowCascade;
    QAction* WindowTileHorizontal;
    QAction* WindowTileVertical;
    QAction* WindowMinimizeAll;
    QAction* FilePrintGraph;
    QAction* FilePrintList;
    QAction* FilePreviewGraph;
    QAction* FilePreviewList;
    QAction* ExtraCalculator;
    QAction* ExtraCS;
    QAction* HelpAbout;
    QAction* HelpHomepage;
    QAction* HelpManual;
    QAction* HelpContext;  // F1: the manual at the topic of the focused control

    QMenu* MenuFile;
    QMenu* FileRecent;
    QMenu* FilePrint;
    QMenu* FilePreview;
    QMenu* MenuWindow;
    QMenu* MenuExtras;
    QMenu* MenuHelp;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void CreateActions();
    void CreateMenus();
    void MergeDocumentMenu();
    void RecentItemClick(const QString& fileName);
    // The save dialog for a document, starting at the name its save proposes: its own file, the
    // source it came from, or its caption in the data folder. The chosen name, empty when cancelled.
    QString AskSaveName(QWidget* document);
    // Activates the window of a file that is open already and returns it; nullptr when the file
    // is not open.
    QMdiSubWindow* ActivateOpenFile(const QString& fileName);

    void FileNewExecute();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void EditCutExecute();
    void EditCopyExecute();
    void EditPasteExecute();
    void HelpAboutExecute();
    void HelpHomepageExecute();
    void HelpContextExecute();

    ShellEnvironment FEnvironment;
    AppFolders FFolders;
    RecentFilesMenu* FRecentMenu = nullptr;  // the recent-files list and its menu
    AerationTestCommands* FTestCommands = nullptr;
    QMdiArea* FMdiArea;
    TCalculatorDialog* FCalculator;
    HelpWindow* FHelp = nullptr;
    ImportCommands* FImport = nullptr;
    QLabel* FSeriesNote = nullptr;  // the thinning of the active document's series
    QPointer<QMenu> FMergedMenu;    // the active document's "&Ansicht", while it is in the menu bar
    QString FOpenFileName;          // the open dialog's name from its previous use
    FramePlacement FPlacement;      // where the frame opens
    bool FShown = false;
    DocumentWindow::ReportRunner FReportRunner;  // see setReportRunner
};
