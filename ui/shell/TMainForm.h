#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "AppFolders.h"
#include "DocumentHost.h"
#include "DocumentWindow.h"
#include "FramePlacement.h"
#include "RecentFiles.h"
#include "ShellEnvironment.h"

class AerationTestCommands;
class HelpWindow;
class ImportCommands;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class RecentFilesMenu;
class ReportMenus;
class TAboutBox;
class TCalculatorDialog;
class TCsDialog;
class TEditFloat;
class TMDIChild;

// The address of the product homepage, opened by "Homepage"; empty when none was set at build time.
extern const char* const kHomepageUrl;

// The frame window: holds the document windows, opens and saves files, keeps the recent-files list
// and the window rectangle, and offers the tools and the help. It knows every document window by
// the document-window interface alone; which kind of window it makes depends on the file it opens.
class TMainForm : public QMainWindow, public DocumentHost {
    Q_OBJECT
  public:
    explicit TMainForm(const ShellEnvironment& environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    const AppFolders& Folders() const override { return FFolders; }
    const RecentFiles& Recent() const;
    QMdiArea* MdiArea() const { return FMdiArea; }
    // The active document window, or nullptr.
    DocumentWindow* ActiveDocument() const override;
    // The document windows, in the order they were opened.
    QList<DocumentWindow*> Documents() const;
    int DocumentCount() const override;
    QString NewDocumentName(int windowsToCome) const override;
    // Puts a document window (a measurement or a test) into the frame, maximized and active.
    QMdiSubWindow* AddDocumentWindow(DocumentWindow* document) override;
    QWidget& DialogParent() override { return *this; }
    // What makes the documents' reports (the application's report window; tests install their
    // own); every document window of the frame gets it.
    void setReportRunner(DocumentWindow::ReportRunner runner) { FReportRunner = std::move(runner); }
    // The commands for tests of several probes.
    AerationTestCommands* TestCommands() const { return FTestCommands; }
    // The about box and the saturation calculator, which the frame owns.
    TAboutBox* AboutBox() const { return FAboutBox; }
    TCsDialog* CsDialog() const { return FCsDialog.get(); }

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
    bool SaveDocument(DocumentWindow* document, bool askName);
    // Enables the commands that need a document.
    void UpdateActions() override;
    // Shows the manual at the topic of a help context number, or at its beginning for 0.
    void ShowHelp(int helpContext);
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
    // The report commands (see ReportMenus), by the names they have always had.
    QAction* FilePrintGraph;
    QAction* FilePrintList;
    QAction* FilePrintTest;
    QAction* FilePreviewGraph;
    QAction* FilePreviewList;
    QAction* FilePreviewTest;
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
    // A new measurement window, not shown yet; a table of several columns pasted into it is
    // offered to the import.
    TMDIChild* MakeMeasurementWindow(QWidget* parent = nullptr);
    // A new measurement window of the frame, shown, active and captioned as a new document.
    TMDIChild* NewMeasurementWindow();
    // A new empty window for the document of a file, by the file's content, not shown yet.
    DocumentWindow* MakeWindowForFile(const QString& fileName, QWidget* parent);
    // Activates the window of a file that is open already and returns it; nullptr when the file
    // is not open.
    QMdiSubWindow* ActivateOpenFile(const QString& fileName);

    void FileNewExecute();
    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void HelpAboutExecute();
    void HelpHomepageExecute();
    void HelpContextExecute();
    // The "cs20" field of the active document, or nullptr.
    TEditFloat* ActiveCsField() const;
    // Enters a saturation value into "cs20" of the active document as typing it would.
    void TakeCs(double cs);

    ShellEnvironment FEnvironment;
    AppFolders FFolders;
    RecentFilesMenu* FRecentMenu = nullptr;  // the recent-files list and its menu
    AerationTestCommands* FTestCommands = nullptr;
    QMdiArea* FMdiArea;
    TCalculatorDialog* FCalculator;
    TAboutBox* FAboutBox = nullptr;
    std::unique_ptr<TCsDialog> FCsDialog;  // a top-level window of its own, without the frame as parent
    ReportMenus* reportMenus_ = nullptr;
    HelpWindow* FHelp = nullptr;
    ImportCommands* FImport = nullptr;
    QLabel* FSeriesNote = nullptr;  // the active document's status note (a series' thinning)
    QPointer<QMenu> FMergedMenu;    // the active document's own menu, while it is in the menu bar
    QString FOpenFileName;          // the open dialog's name from its previous use
    FramePlacement FPlacement;      // where the frame opens
    bool FShown = false;
    DocumentWindow::ReportRunner FReportRunner;  // see setReportRunner
};
