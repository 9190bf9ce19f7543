// The frame's commands and menus: each command with its caption, hints, shortcut and picture, and
// the menu bar they stand in.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <optional>

#include "AerationTestCommands.h"
#include "AppIcons.h"
#include "EditMenu.h"
#include "ImportCommands.h"
#include "RecentFilesMenu.h"
#include "ReportMenus.h"
#include "TCalculatorDialog.h"
#include "TCsDialog.h"
#include "TMainForm.h"
#include "WindowMenu.h"

// Builds every command from the table below and stores each one in its member through the entry's
// pointer-to-member. CreateMenus reads these members (FileNew, EditCut, WindowCascade and the
// rest), so they must be set before it runs. FImport, FCalculator and FCsDialog are connected
// here, so they must already exist.
void TMainForm::CreateActions() {
    // Each command with its caption, its hint (short part as tool tip, long part for the status
    // bar; without a long part the status bar shows the short one), its category, its shortcut and
    // its picture.
    struct CommandEntry {
        // Pointer to the QAction* member of the frame that receives the made action; the loop
        // writes through it with this->*.
        QAction* TMainForm::*action;
        const char* name;
        const char* caption;
        const char* hint;
        const char* longHint;
        const char* category;
        QKeyCombination shortcut;
        std::optional<AppIconKind> icon;
    };
    // Qt::Key_unknown marks an entry without a shortcut; the loop compares each entry's key
    // against it and sets no shortcut then.
    const Qt::Key none = Qt::Key_unknown;
    // An empty hint gives no tool tip, and an empty long hint falls back to the hint. For example,
    // WindowCascade gets "Überlappend" as both tool tip and status tip, while ExtraCalculator,
    // with both empty, gets neither.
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
        {&TMainForm::FileExit, "FileExit", "&Beenden", "Beenden", "Das Programm beenden", "Datei",
         Qt::CTRL | Qt::Key_Q, std::nullopt},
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
    // The actions are parented to the frame, so they live as long as it does.
    for (const CommandEntry& command : commands) {
        auto* action = new QAction(QString::fromUtf8(command.caption), this);
        action->setObjectName(QLatin1String(command.name));
        const QString hint = QString::fromUtf8(command.hint);
        // Tests only the first character: an empty long hint takes the short hint instead.
        const QString status = *command.longHint ? QString::fromUtf8(command.longHint) : hint;
        if (!hint.isEmpty()) action->setToolTip(hint);
        if (!status.isEmpty()) action->setStatusTip(status);
        // The category is kept as a dynamic property named "category" on the action.
        action->setProperty("category", QString::fromUtf8(command.category));
        // For example, FileSaveAs and FileClose get no shortcut here; FileClose receives its two
        // keys after the loop.
        if (command.shortcut.key() != none) action->setShortcut(QKeySequence(command.shortcut));
        if (command.icon) action->setIcon(AppIcon(*command.icon));
        // Only after this assignment can the connections below reach the member.
        this->*command.action = action;
    }

    // A document closes by either key that desktops use for it.
    FileClose->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)});

    // F1 has no menu entry: the frame itself carries its shortcut.
    addActions({HelpContext});

    connect(FileNew, &QAction::triggered, this, &TMainForm::FileNewExecute);
    connect(FileOpen, &QAction::triggered, this, &TMainForm::FileOpenExecute);
    connect(FileImport, &QAction::triggered, FImport, &ImportCommands::FileImportExecute);
    // Closes the current document window through its own close; with no current window nothing
    // happens.
    connect(FileClose, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* sub = FMdiArea->currentSubWindow()) sub->close();
    });
    connect(FileSave, &QAction::triggered, this, &TMainForm::FileSaveExecute);
    connect(FileSaveAs, &QAction::triggered, this, &TMainForm::FileSaveAsExecute);
    // Closes the frame itself, so quitting takes the same path as closing the main window by hand.
    connect(FileExit, &QAction::triggered, this, &QWidget::close);
    connect(ExtraCalculator, &QAction::triggered, FCalculator, &QDialog::exec);
    connect(ExtraCS, &QAction::triggered, this, [this] {
        // The take button is enabled only while ActiveCsField finds a field, then the dialog runs
        // modally.
        FCsDialog->btTakeCs->setEnabled(ActiveCsField() != nullptr);
        FCsDialog->exec();
    });
    // The dialog's takeCs signal hands the value to TakeCs; the dialog is held by a smart pointer,
    // hence get().
    connect(FCsDialog.get(), &TCsDialog::takeCs, this, &TMainForm::TakeCs);
    connect(HelpAbout, &QAction::triggered, this, &TMainForm::HelpAboutExecute);
    connect(HelpHomepage, &QAction::triggered, this, &TMainForm::HelpHomepageExecute);
    // The homepage entry is hidden when the homepage constant is an empty string.
    HelpHomepage->setVisible(*kHomepageUrl != '\0');
    // The manual opens through ShowHelp with 0.
    connect(HelpManual, &QAction::triggered, this, [this] { ShowHelp(0); });
    connect(HelpContext, &QAction::triggered, this, &TMainForm::HelpContextExecute);
}

// Lays out the menu bar from the actions that CreateActions made, and creates the helpers that
// fill the menus: ReportMenus, EditMenu, WindowMenu, AerationTestCommands and RecentFilesMenu. The
// order of the calls sets the order of the entries in each menu.
void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // A menu appended to its parent (the menu bar or a menu), with its entries.
    const auto menu = [](QWidget* parent, const char* name, const QString& title,
                         const QList<QAction*>& entries) {
        // Each menu is parented to the widget it is appended to; adding its menuAction makes it a
        // bar entry or a submenu, placed after what is already there.
        auto* m = new QMenu(title, parent);
        m->setObjectName(QLatin1String(name));
        m->addActions(entries);
        parent->addAction(m->menuAction());
        return m;
    };
    // Every menu has its access key (Alt+D, Alt+B, Alt+F, Alt+X, Alt+H; the document's Alt+A).
    MenuFile = menu(bar, "MenuFile", QStringLiteral("&Datei"), {FileNew, FileOpen, FileImport});
    // Created empty at this point so that it stands between Import and Close; RecentFilesMenu
    // fills it at the end of this method.
    FileRecent = menu(MenuFile, "FileRecent", QStringLiteral("&Zuletzt verwendet"), {});
    MenuFile->addActions({FileClose, FileSave, FileSaveAs});
    MenuFile->addSeparator();
    // The print and preview submenus start empty; ReportMenus fills both from the active
    // document's reports.
    FilePrint = menu(MenuFile, "FilePrint", QStringLiteral("Drucken"), {});
    FilePreview = menu(MenuFile, "FilePreview", QStringLiteral("Druckvorschau"), {});
    // Every report of the table of reports, printed or previewed.
    reportMenus_ = new ReportMenus(
        *FilePrint, *FilePreview, [this] { return ActiveDocument(); }, this);
    // The six report actions are kept in members; a second argument of false takes them from the
    // print side and true from the preview side, as the member names pair them.
    FilePrintGraph = reportMenus_->action(ReportKind::Chart, false);
    FilePrintList = reportMenus_->action(ReportKind::Table, false);
    FilePrintTest = reportMenus_->action(ReportKind::Test, false);
    FilePreviewGraph = reportMenus_->action(ReportKind::Chart, true);
    FilePreviewList = reportMenus_->action(ReportKind::Table, true);
    FilePreviewTest = reportMenus_->action(ReportKind::Test, true);
    MenuFile->addSeparator();
    MenuFile->addAction(FileExit);
    // The edit commands act in the active document (see EditMenu).
    QMenu* menuEdit = menu(bar, "MenuEdit", QStringLiteral("&Bearbeiten"), {});
    // EditMenu acts on the three edit actions and asks the lambda for the active document each
    // time.
    auto* editMenu = new EditMenu(
        *menuEdit, *EditCut, *EditCopy, *EditPaste, [this] { return ActiveDocument(); }, this);
    editMenu->setObjectName(QStringLiteral("EditCommands"));
    // Bound to the frame, so that the frame's end leaves it.
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [editMenu] { editMenu->UpdateUndo(); });
    // WindowMenu adds the list of open windows after these four commands.
    MenuWindow = menu(bar, "MenuWindow", QStringLiteral("&Fenster"),
                      {WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowMinimizeAll});
    MenuExtras = menu(bar, "MenuExtras", QStringLiteral("E&xtras"), {ExtraCalculator, ExtraCS});
    MenuHelp = menu(bar, "MenuHelp", QStringLiteral("&Hilfe"), {HelpAbout, HelpHomepage, HelpManual});
    // UpdateActions runs just before the File and Window menus open, so that their entries show
    // the enabled state of the moment.
    for (QMenu* m : {MenuFile, MenuWindow})
        connect(m, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    // Owned by the frame through its parent; it needs no member because it keeps its own
    // connections.
    new WindowMenu(MenuWindow, FMdiArea, WindowCascade, WindowTileHorizontal, WindowTileVertical,
                   WindowMinimizeAll, this);
    // F10 opens the first menu, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Opens the first menu of the bar, which is MenuFile.
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(MenuFile->menuAction()); });

    // "&Neu" is a submenu with "&Einzelmessung" (FileNew) and "&Versuch mit mehreren Sonden".
    FTestCommands =
        new AerationTestCommands(*this, *this, *FileNew, [this] { return NewMeasurementWindow(); });
    // The test commands' New submenu takes the place of FileNew, which is then taken out of the
    // File menu itself.
    MenuFile->insertAction(FileNew, FTestCommands->MenuNew->menuAction());
    MenuFile->removeAction(FileNew);
    // Adding both actions to the frame keeps their shortcuts working even though neither stands
    // directly in the File menu.
    addActions({FileNew, FTestCommands->FileNewTest});

    // Fills the FileRecent submenu; choosing a file goes to RecentItemClick, which moves the file
    // to the top of the list or removes it.
    FRecentMenu = new RecentFilesMenu(FileRecent, this);
    connect(FRecentMenu, &RecentFilesMenu::fileChosen, this, &TMainForm::RecentItemClick);
}
