// The frame window: documents, file commands, the recent-files list, enabling, closing, the command
// line, dropped files, the merged menu, paste, help and the modal tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "AerationTestCommands.h"
#include "AerationTestWindow.h"
#include "FrameWindows.h"
#include "HelpWindow.h"
#include "MeasurementFile.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ScratchDir.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TAboutBox.h"
#include "TCsDialog.h"
#include "TEditFloat.h"
#include "TMDIChild.h"
#include "TMainForm.h"

namespace {

// Each use of these two constants copies the file into the temporary folder before opening it, so
// a test's saves land on the copy and not on the examples.
const QString kExample = QStringLiteral(VYR_SOURCE_DIR "/examples/becken1.vyr");
const QString kTestExample = QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm");

// The documents' captions as they are shown ("*" while a document has unsaved changes).
QStringList titles(const TMainForm& form) {
    // The captions come in the order of subWindowList(), which by default is the order in which
    // the windows were created, so the expected lists read in opening order.
    QStringList result;
    for (QMdiSubWindow* sub : form.MdiArea()->subWindowList())
        result.append(ShownCaption(*sub->widget()));
    return result;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares as empty
    // rather than failing here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList menuTitles(QMenuBar* bar) {
    QStringList result;
    // Only visible top-level entries are counted, so an entry kept on the bar but hidden does not
    // appear in the compared titles.
    for (QAction* a : bar->actions())
        if (a->isVisible()) result.append(a->text());
    return result;
}

// Runs a command that shows a modal window, closes that window and returns it.
QWidget* closeModalShownBy(QAction* action) {
    QWidget* shown = nullptr;
    // The zero-delay timer is queued before trigger(), and trigger() enters the modal window's own
    // event loop, so the lambda runs while that window is up; closing it ends the loop and
    // trigger() returns. The reference capture of shown relies on the timer firing inside
    // trigger().
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown) shown->close();
    });
    action->trigger();
    return shown;
}

}  // namespace

// Each test gets a fresh temporary folder and a shell environment built on it; dialogs holds the
// answers queued for the form's file dialogs and questions, and records what was asked, so tests
// check requests without a person answering.
class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An invalid temporary folder aborts the test before any form or settings are touched.
        ASSERT_TRUE(dir.isValid());
        // The stored frame rectangle lives in per-user settings outside the temporary folder, so
        // it is removed before and after every test; otherwise the first-start centring check
        // would see a rectangle left by an earlier test.
        rectSettings().remove("MainFormRect");
        // Later steps write into "docs" and "bin" under dir without creating them, so the tests
        // rely on this environment providing both folders.
        env = ScratchShellEnvironment(dir);
    }

    void TearDown() override { rectSettings().remove("MainFormRect"); }

    // The per-user settings of the frame, read afresh.
    QSettings& rectSettings() {
        // The QSettings object is made once per test. sync() on every call rereads what the form
        // wrote through its own settings object, because each instance caches values.
        if (!settings)
            settings =
                std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
        settings->sync();
        return *settings;
    }

    // A copy of the example test under a name of its own.
    QString testFile(const QString& name) {
        const QString path = dir.filePath("docs/" + name);
        // QFile::copy refuses to overwrite an existing file, so any earlier copy under this name
        // is removed first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kExample, path));
        return path;
    }

    // Every form built here shares env, so a second form in one test sees the recent list and
    // rectangle the first one stored when it closed.
    std::unique_ptr<TMainForm> makeForm() { return std::make_unique<TMainForm>(env); }

    QTemporaryDir dir;
    ShellEnvironment env;
    ScriptedDialogs dialogs;
    std::unique_ptr<QSettings> settings;
};

// A new document is numbered by the open windows; a number that an open window bears already is
// passed over, so that two windows never share a name.
TEST_F(MainFormTest, NewDocumentsNamedByOpenWindowCountAndNeverTwice) {
    auto form = makeForm();
    for (int i = 0; i < 3; ++i)
        form->FileNew->trigger();
    // Three new documents while none is open get the numbers 1, 2 and 3.
    EXPECT_EQ(titles(*form), QStringList({"Noname1", "Noname2", "Noname3"}));
    EXPECT_TRUE(ActiveMDIChild(*form)->FileId().isEmpty());

    // Closing Noname2 leaves two windows; the count-based number 3 is already borne by Noname3, so
    // the next document is Noname4.
    form->MdiArea()->subWindowList().at(1)->close();
    // The events posted by the close are processed before the next document is numbered.
    QApplication::processEvents();
    form->FileNew->trigger();
    EXPECT_EQ(titles(*form), QStringList({"Noname1", "Noname3", "Noname4"}));
    // A new test is named by the same rule.
    form->MdiArea()->subWindowList().at(0)->close();
    QApplication::processEvents();
    form->TestCommands()->FileNewTest->trigger();
    EXPECT_EQ(titles(*form), QStringList({"Noname3", "Noname4", "Noname5"}));
    // Numbering produces no message dialog.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainFormTest, SaveAndPrintCommandsNeedADocument) {
    auto form = makeForm();
    // Print and preview are submenus, so their enabling is checked through menuAction().
    const QList<QAction*> documentCommands = {form->FileSave,
                                              form->FileSaveAs,
                                              form->FilePrint->menuAction(),
                                              form->FilePreview->menuAction(),
                                              form->FilePrintGraph,
                                              form->FilePrintList,
                                              form->FilePreviewGraph,
                                              form->FilePreviewList};
    const QList<QAction*> alwaysEnabled = {form->FileNew,         form->FileOpen, form->FileExit,
                                           form->ExtraCalculator, form->ExtraCS,  form->HelpAbout,
                                           form->HelpManual,      form->EditPaste};
    // The homepage is offered only when the build names one.
    EXPECT_EQ(form->HelpHomepage->isVisible(), *kHomepageUrl != '\0');
    for (QAction* a : documentCommands)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    for (QAction* a : alwaysEnabled)
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The recent submenu starts disabled because the fresh environment has no recent files;
    // opening a file puts one on the list and enables it.
    EXPECT_FALSE(form->FileRecent->menuAction()->isEnabled());

    form->OpenFile(testFile("A.vyr"));
    for (QAction* a : documentCommands)
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(form->FileRecent->menuAction()->isEnabled());

    // After the last document closes, every document command goes off again.
    form->MdiArea()->subWindowList().first()->close();
    QApplication::processEvents();
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    for (QAction* a : documentCommands)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(MainFormTest, MenuBarMergesTheActiveDocumentsViewMenu) {
    auto form = makeForm();
    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "E&xtras", "&Hilfe"}));
    // A document adds its "&Ansicht" menu between "&Fenster" and "E&xtras"; closing the last
    // document removes it again.
    form->FileNew->trigger();
    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "&Ansicht", "E&xtras", "&Hilfe"}));
    form->MdiArea()->subWindowList().first()->close();
    QApplication::processEvents();
    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "E&xtras", "&Hilfe"}));

    QStringList fileItems;
    // Separators are written as "-" so the expected list shows the menu's grouping as well as its
    // order.
    for (QAction* a : form->MenuFile->actions())
        fileItems.append(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(fileItems, QStringList({"&Neu", "Ö&ffnen", "&Importieren...", "&Zuletzt verwendet",
                                      "S&chließen", "&Speichern", "Speichern &unter...", "-", "Drucken",
                                      "Druckvorschau", "-", "&Beenden"}));
    EXPECT_EQ(form->FileOpen->toolTip(), QStringLiteral("Öffnen"));
    EXPECT_EQ(form->FileOpen->statusTip(), QStringLiteral("Eine Datei öffnen"));
    EXPECT_EQ(form->WindowCascade->statusTip(), QStringLiteral("Überlappend"));
    EXPECT_EQ(form->EditPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(form->EditCut->property("category").toString(), QStringLiteral("Bearbeiten"));
}

TEST_F(MainFormTest, OpenDialogOpensEverySelectedFile) {
    auto form = makeForm();
    const QString a = testFile("A.vyr"), b = testFile("B.vyr"), c = testFile("C.vyr");
    // The first answer selects three files at once; the second, an empty list, stands for a
    // cancelled dialog.
    dialogs.openAnswers = {{a, b, c}, {}};
    form->FileOpen->trigger();
    // Windows open in selection order, and the recent list takes them in the same order, newest
    // last.
    EXPECT_EQ(titles(*form), QStringList({a, b, c}));
    EXPECT_EQ(form->Recent().items(), QStringList({a, b, c}));

    form->FileOpen->trigger();  // cancelled
    // The cancelled dialog is still recorded as a request.
    ASSERT_EQ(dialogs.openRequests.size(), 2);
    const FileDialogRequest& first = dialogs.openRequests.at(0);
    EXPECT_EQ(first.title, QStringLiteral("Datei öffnen"));
    // Without a settings file beside the program, the data folder is the environment's documents
    // folder.
    EXPECT_EQ(first.directory, form->Folders().DataDir());
    EXPECT_EQ(first.directory, env.documentsFolder);
    EXPECT_TRUE(first.fileName.isEmpty());
    EXPECT_EQ(first.filter,
              QStringLiteral("VYR-Dateien (*.vyr *.vyrm);;Einzelmessungen (*.vyr);;VYR-Versuche "
                             "(*.vyrm);;CSV-Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)"));
    EXPECT_EQ(first.defaultSuffix, QStringLiteral("vyr"));
    EXPECT_TRUE(first.multiple);
    // The second dialog starts on a, the first file of the earlier selection, not on c, the active
    // document.
    EXPECT_EQ(dialogs.openRequests.at(1).fileName, a);
    // The cancelled dialog opens nothing.
    EXPECT_EQ(titles(*form).size(), 3);
}

TEST_F(MainFormTest, SettingsFileBesideProgramMovesDataFolder) {
    const QString data = dir.filePath("messungen");
    QFile ini(dir.filePath("bin/vyr.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The settings file uses CRLF lines and a path ending in "/".
    ini.write(QStringLiteral("[Data]\r\nPath=%1/\r\n").arg(data).toUtf8());
    ini.close();

    auto form = makeForm();
    // The program folder, where the settings file was found, is bin under the temporary folder.
    EXPECT_EQ(form->Folders().ProgramPath(), dir.filePath("bin") + '/');
    // DataPath keeps the trailing slash from the file, while the dialogs at the end are given the
    // folder without it.
    EXPECT_EQ(form->Folders().DataPath(), data + '/');
    form->FileOpen->trigger();
    // No answers are queued, so the open dialog and the new document's save dialog both come back
    // empty; only where they start is checked.
    form->FileNew->trigger();
    form->FileSaveAs->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests.at(0).directory, data);
    EXPECT_EQ(dialogs.saveRequests.at(0).directory, data);
}

// A second window of one file would save over the first one's saves: opening a file that is open
// already, by any of its names and from anywhere, activates its window.
TEST_F(MainFormTest, SameFileAgainActivatesItsWindow) {
    auto form = makeForm();
    form->show();
    const QString a = testFile("A.vyr"), b = testFile("B.vyr");
    const QString test = dir.filePath("docs/T.vyrm");
    ASSERT_TRUE(QFile::copy(kTestExample, test));
    const QString link = dir.filePath("link.vyr");
    ASSERT_TRUE(QFile::link(a, link));
    form->OpenFile(a);
    form->OpenFile(test);
    form->OpenFile(b);
    QList<QMdiSubWindow*> windows = form->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    auto* first = MDIChildren(*form).first();
    // The first window is edited so that the checks below can show it was activated, not reloaded.
    first->findChild<QLineEdit*>("edKennung")->setText("geändert");

    form->OpenFile(a);
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(0));
    form->OpenFile(test);
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(1));
    // This name differs from a's by a ".." step and a symbolic link, yet it activates a's window,
    // so windows are matched by the file they resolve to rather than by the name as typed.
    form->OpenFile(dir.filePath("docs/../link.vyr"));
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(0));
    // A dropped file that is already open also just activates its window.
    form->DropFiles({test});
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(1));
    // Activating an open window by OpenFile or a drop leaves the recent list as [a, test, b], so
    // the first item is still a; choosing it from the menu moves it to the newest end, giving
    // [test, b, a] below.
    form->FileRecent->actions().first()->trigger();  // A.vyr
    QApplication::processEvents();
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(0));

    EXPECT_EQ(form->MdiArea()->subWindowList(), windows);
    EXPECT_EQ(first->findChild<QLineEdit*>("edKennung")->text(), "geändert");
    EXPECT_TRUE(first->InputModified());
    EXPECT_EQ(form->Recent().items(), QStringList({test, b, a}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A file that cannot be read leaves no window and does not join the recent list; one error is
// shown.
TEST_F(MainFormTest, FailedOpenDiscardsWindowAndLeavesList) {
    auto form = makeForm();
    const QString a = testFile("A.vyr");
    form->OpenFile(a);
    form->OpenFile(dir.filePath("docs/missing.vyr"));
    EXPECT_EQ(titles(*form), QStringList({a}));
    EXPECT_EQ(form->Recent().items(), QStringList({a}));
    EXPECT_EQ(dialogs.errors().size(), 1);
}

TEST_F(MainFormTest, RecentListKeepsLastTenAndAChosenNameMovesToTheNewestEnd) {
    auto form = makeForm();
    QStringList files;
    for (int i = 1; i <= 11; ++i)
        files.append(testFile(QStringLiteral("F%1.vyr").arg(i)));
    for (const QString& f : files)
        form->OpenFile(f);
    // Eleven files opened leave the ten newest, F2 to F11, oldest first, so F1 falls off and F2
    // heads the menu.
    EXPECT_EQ(form->Recent().items(), files.mid(1));
    ASSERT_EQ(form->FileRecent->actions().size(), 10);
    EXPECT_EQ(form->FileRecent->actions().first()->text(), files.at(1));

    // Choosing an item opens it and moves it to the newest end; one that cannot be read leaves.
    QFile::remove(files.at(3));
    // Their windows closed, so that choosing them opens them again.
    form->MdiArea()->subWindowList().at(5)->close();  // F6
    // Windows are F1 to F11 in creation order; F6 at index 5 is closed before F4 at index 3, so
    // index 3 still means F4.
    form->MdiArea()->subWindowList().at(3)->close();  // F4
    QApplication::processEvents();
    const int windows = int(form->MdiArea()->subWindowList().size());
    // The menu reads F2 to F11, so index 4 is F6. F6 is chosen first and moves to the end, after
    // F4, so index 2 is still F4 for the next choice.
    form->FileRecent->actions().at(4)->trigger();  // F6
    QApplication::processEvents();
    form->FileRecent->actions().at(2)->trigger();  // F4, deleted meanwhile
    QApplication::processEvents();
    // Only F6 opened again; F4 failed and brought no window.
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), windows + 1);
    EXPECT_EQ(titles(*form).last(), files.at(5));
    EXPECT_EQ(form->Recent().items().last(), files.at(5));
    EXPECT_FALSE(form->Recent().items().contains(files.at(3)));
    // F4 left the list and F6 moved, so ten items become nine, with F6 last.
    EXPECT_EQ(form->Recent().items().size(), 9);
    EXPECT_EQ(form->FileRecent->actions().size(), 9);
    EXPECT_EQ(form->FileRecent->actions().last()->text(), files.at(5));
}

TEST_F(MainFormTest, ListAndRectangleStoredWhenFrameCloses) {
    const QString a = testFile("A.vyr"), b = testFile("B.vyr");
    QRect stored;
    {
        auto form = makeForm();
        // First start: centred on the screen.
        form->show();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // On a first start the frame's centre lies within 8 pixels, counted as Manhattan distance,
        // of the available screen area's centre.
        EXPECT_LE((form->frameGeometry().center() - screen.center()).manhattanLength(), 8);

        form->OpenFile(a);
        form->OpenFile(b);
        form->setGeometry(QRect(40, 50, 700, 520));
        stored = form->frameGeometry();
        // close() succeeds since no document has unsaved changes; the rectangle and the list are
        // written as the frame closes.
        EXPECT_TRUE(form->close());
    }
    // The rectangle is stored as a 16-byte value under the user settings.
    EXPECT_EQ(rectSettings().value("MainFormRect").toByteArray().size(), 16);
    // The recent list goes to its own INI file, numbered from Item_0 for the oldest entry.
    QSettings recent(env.recentFilesFile, QSettings::IniFormat);
    EXPECT_EQ(recent.value("Files/Item_0").toString(), a);
    EXPECT_EQ(recent.value("Files/Item_1").toString(), b);

    auto next = makeForm();
    next->show();
    // The second form, started with the same settings, takes exactly the stored frame rectangle
    // rather than centring.
    EXPECT_EQ(next->frameGeometry(), stored);
    EXPECT_EQ(next->Recent().items(), QStringList({a, b}));
}

// The quit question names the document, which stands in front while it is asked about: "Abbrechen"
// keeps everything, "Speichern" saves first (a cancelled save keeps the program running).
TEST_F(MainFormTest, QuitQuestionNamesTheDocumentAndSpeichernSavesFirst) {
    auto form = makeForm();
    form->show();
    form->FileNew->trigger();
    form->FileNew->trigger();
    auto* kennung = MDIChildren(*form).first()->findChild<QLineEdit*>("edKennung");
    ASSERT_NE(kennung, nullptr);
    kennung->setText("x");
    ASSERT_TRUE(MDIChildren(*form).first()->InputModified());
    // Only the first document is changed, so only its caption carries the "*".
    EXPECT_EQ(titles(*form), QStringList({"Noname1*", "Noname2"}));

    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
    // Cancel refuses the close: the form stays visible with both documents, and only the changed
    // document is asked about.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ActiveMDIChild(*form), MDIChildren(*form).first());
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(dialogs.unsavedQuestions(), QStringList({"Die Daten von Noname1 wurden verändert."}));
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
    // Neither the rectangle nor the recent list is written when the quit is refused.
    EXPECT_FALSE(rectSettings().contains("MainFormRect"));
    EXPECT_FALSE(QFile::exists(env.recentFilesFile));

    // "Speichern" with the save dialog cancelled: nothing saved, the program stays.
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save};
    EXPECT_FALSE(form->close());
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    // The save dialog for an unnamed document suggests its caption with the ".vyr" suffix.
    EXPECT_EQ(dialogs.saveRequests.at(0).fileName, "Noname1.vyr");
    EXPECT_TRUE(MDIChildren(*form).first()->InputModified());

    const QString target = dir.filePath("docs/x.vyr");
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Save};
    dialogs.saveAnswers = {target};
    // With a target chosen, the save succeeds and the close goes ahead.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(MDIChildren(*form).first()->FileId(), target);
    EXPECT_FALSE(MDIChildren(*form).first()->InputModified());
    TDaten saved;
    // The saved file is read back to confirm that the edited "x" reached the disk.
    ASSERT_TRUE(LoadFromFile(FileNamePath(target), saved).ok());
    EXPECT_EQ(saved.Kennung.str(), "x");
    // Only now, with the quit done, are the rectangle and the recent list stored.
    EXPECT_TRUE(rectSettings().contains("MainFormRect"));
    EXPECT_TRUE(QFile::exists(env.recentFilesFile));
}

TEST_F(MainFormTest, EveryArgumentOpensWhenFrameIsShown) {
    const QString a = testFile("A.vyr"), b = testFile("B.vyr");
    const QString test = dir.filePath("docs/T.vyrm");
    ASSERT_TRUE(QFile::copy(kTestExample, test));
    // A file that cannot be read is reported and the others open all the same.
    env.arguments = {a, test, dir.filePath("docs/gone.vyr"), b};
    auto form = makeForm();
    // Nothing opens at construction, even after pending events run; the arguments wait for the
    // first show.
    QApplication::processEvents();
    EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
    form->show();
    QApplication::processEvents();
    // The readable arguments open in their given order, the last one becomes active, and the
    // unreadable one is skipped after a single error.
    EXPECT_EQ(titles(*form), QStringList({a, test, b}));
    EXPECT_EQ(form->Recent().items(), QStringList({a, test, b}));
    EXPECT_EQ(ActiveMDIChild(*form)->FileId(), b);
    EXPECT_EQ(dialogs.errors().size(), 1);
    // Messages are cleared so that the error count checked at the end belongs to the last form
    // only.
    dialogs.messages.clear();

    // A relative name is taken from the starting folder and kept in full.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.filePath("docs"));
    env.arguments = {"A.vyr"};
    auto relative = makeForm();
    relative->show();
    QApplication::processEvents();
    // The working folder is restored only after show and event processing, because that is when
    // the relative name is resolved.
    QDir::setCurrent(previous);
    // The caption is the full path a, not the "A.vyr" that was given.
    EXPECT_EQ(titles(*relative), QStringList({a}));

    // An empty argument and no argument at all both open nothing; the single error counted later
    // shows that neither case reports one.
    for (const QStringList& args : {QStringList{""}, QStringList{}}) {
        env.arguments = args;
        auto none = makeForm();
        none->show();
        QApplication::processEvents();
        EXPECT_TRUE(none->MdiArea()->subWindowList().isEmpty());
    }

    env.arguments = {dir.filePath("docs/missing.vyr")};
    auto missing = makeForm();
    missing->show();
    QApplication::processEvents();
    EXPECT_TRUE(missing->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(dialogs.errors().size(), 1);
}

// A name in Latin-1 bytes, as a folder copied from an old disk holds it, given on the command line,
// kept in the recent list across a restart and dropped from a file manager.
TEST_F(MainFormTest, NameThatIsNotUtf8OpensFromArgumentsRecentListAndDrop) {
    ScratchDir scratch;  // Qt could not remove the file from a QTemporaryDir
    // The path bytes are assembled through std::filesystem so that they reach the disk exactly as
    // written, without passing through Qt's name conversion.
    const QByteArray bytes = QByteArray::fromStdString((scratch / "M\xe4rz.vyr").string());
    ASSERT_TRUE(std::filesystem::copy_file(kExample.toStdString(), bytes.toStdString()));
    const QString name = FileNameFromBytes(bytes);

    QByteArray program = "vyr", argument = bytes;
    char* argv[] = {program.data(), argument.data(), nullptr};
    // The argument is converted the way the application converts its own argv, and must come out
    // as the same name that FileNameFromBytes gives.
    env.arguments = ShellEnvironment::fromApplication(2, argv).arguments;
    EXPECT_EQ(env.arguments, QStringList({name}));
    {
        auto form = makeForm();
        form->show();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.messages.isEmpty());
        // Captions and menu items show the display form of the name, while the recent list keeps
        // the name itself.
        EXPECT_EQ(titles(*form), QStringList({FileNameForDisplay(name)}));
        EXPECT_EQ(form->Recent().items(), QStringList({name}));
        EXPECT_EQ(form->FileRecent->actions().first()->text(), FileNameForDisplay(name));
        // Closing stores the list, which the next form must read back unchanged.
        EXPECT_TRUE(form->close());
    }

    env.arguments.clear();
    auto next = makeForm();
    next->show();
    ASSERT_EQ(next->Recent().items(), QStringList({name}));
    // The stored name must reopen the file; no error is expected.
    next->FileRecent->actions().first()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titles(*next), QStringList({FileNameForDisplay(name)}));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    QMimeData data;
    // The raw bytes are percent-encoded with "/" kept, so the URL carries the original bytes
    // rather than a UTF-8 form of the name.
    data.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/")))});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    next->MdiArea()->closeAllSubWindows();  // a file that is open already is not opened again
    QApplication::processEvents();
    // The entry event is sent straight to the form, which must accept it for the drop to be
    // delivered there.
    QCoreApplication::sendEvent(next.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(next.get(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(titles(*next), QStringList({FileNameForDisplay(name)}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(MainFormTest, DropOpensOnlyFirstFileOutsideTheList) {
    auto form = makeForm();
    form->show();
    const QString a = testFile("A.vyr"), b = testFile("B.vyr"), c = testFile("C.vyr");
    // Only a, the first of the three dropped files, opens, and a drop adds nothing to the recent
    // list.
    form->DropFiles({a, b, c});
    EXPECT_EQ(titles(*form), QStringList({a}));
    EXPECT_TRUE(form->Recent().isEmpty());

    // An unreadable file leaves its empty window.
    form->DropFiles({dir.filePath("docs/missing.vyr")});
    // Unlike a failed OpenFile, a failed drop keeps its window, with an empty caption.
    EXPECT_EQ(titles(*form), QStringList({a, ""}));
    EXPECT_EQ(dialogs.errors().size(), 1);
}

TEST_F(MainFormTest, SaveAsksForNameOnlyWithoutFileName) {
    auto form = makeForm();
    form->FileNew->trigger();
    const QString target = dir.filePath("docs/neu.vyr");
    dialogs.saveAnswers = {target};
    // A new document has no file name, so Save asks for one.
    form->FileSave->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests.at(0).title, QStringLiteral("Daten speichern"));
    EXPECT_EQ(dialogs.saveRequests.at(0).filter,
              QStringLiteral("VYR-Dateien (*.vyr);;VYR-Versuche (*.vyrm);;Alle Dateien (*)"));
    EXPECT_EQ(dialogs.saveRequests.at(0).directory, env.documentsFolder);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(ActiveMDIChild(*form)->FileId(), target);
    // After saving, the caption becomes the full path.
    EXPECT_EQ(titles(*form), QStringList({target}));
    // The name chosen for the new document makes it a file to open again.
    EXPECT_EQ(form->Recent().items(), QStringList({target}));

    QFile::remove(target);
    // The document now has a name, so Save writes without a dialog, recreating the removed file.
    form->FileSave->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_TRUE(QFile::exists(target));

    // No answer is left, so the dialog is cancelled; it starts with the document's own file name.
    form->FileSaveAs->trigger();  // cancelled: nothing changes
    ASSERT_EQ(dialogs.saveRequests.size(), 2);
    EXPECT_EQ(dialogs.saveRequests.at(1).directory, env.documentsFolder);
    EXPECT_EQ(dialogs.saveRequests.at(1).fileName, "neu.vyr");
    EXPECT_EQ(ActiveMDIChild(*form)->FileId(), target);
}

// "Speichern unter" onto an existing file asks first, with "Nein" as the default; "Nein" shows
// the dialog again and leaves the file as it was. The dialog starts in the document's own folder
// with its own name. Both kinds of document alike.
TEST_F(MainFormTest, SaveAsOntoAnExistingFileAsksFirst) {
    const struct {
        const char* own;
        QString example;
    } kinds[] = {{"A.vyr", kExample}, {"T.vyrm", kTestExample}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.own);
        dialogs.clear();
        auto form = makeForm();
        // The document's own folder differs from the documents folder, so the first dialog's
        // starting folder shows it comes from the document.
        QDir(dir.path()).mkpath("own");
        const QString own = dir.filePath(QStringLiteral("own/") + kind.own);
        QFile::remove(own);
        ASSERT_TRUE(QFile::copy(kind.example, own));
        ASSERT_TRUE(form->OpenFile(own));
        const QString existing = dir.filePath("docs/vorhanden.vyr");
        QFile::remove(existing);
        {
            QFile old(existing);  // another test's file, that only "Ja" replaces
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("VYR5\r\nBecken 2\r\n");
        }
        // The bytes before the refused save are kept to prove the file was not touched.
        const QByteArray before = contents(existing);

        dialogs.saveAnswers = {existing};
        // One save answer and one "no": the first dialog picks the existing file, the question is
        // refused, and the repeated dialog finds no answer and is cancelled.
        dialogs.questionAnswers = {false};
        form->FileSaveAs->trigger();
        ASSERT_EQ(dialogs.saveRequests.size(), 2);
        EXPECT_EQ(dialogs.saveRequests.at(0).directory, dir.filePath("own"));
        EXPECT_EQ(dialogs.saveRequests.at(0).fileName, kind.own);
        EXPECT_EQ(dialogs.questions(), QStringList({"Die Datei \"vorhanden.vyr\" ist bereits vorhanden.\n"
                                                    "Soll sie ersetzt werden?"}));
        // Shown again where the user was; cancelled there.
        EXPECT_EQ(dialogs.saveRequests.at(1).directory, env.documentsFolder);
        EXPECT_EQ(dialogs.saveRequests.at(1).fileName, "vorhanden.vyr");
        EXPECT_EQ(contents(existing), before);
        EXPECT_EQ(titles(*form), QStringList({own}));

        dialogs.saveAnswers = {existing};
        dialogs.questionAnswers = {true};
        // With "yes" the existing file is overwritten and the window takes its name.
        form->FileSaveAs->trigger();
        EXPECT_EQ(titles(*form), QStringList({existing}));
        EXPECT_NE(contents(existing), before);
        EXPECT_TRUE(dialogs.errors().isEmpty());
    }
}

TEST_F(MainFormTest, PasteShortcutGoesToTheDocument) {
    auto form = makeForm();
    form->show();
    // The form is made the active window so that the key event below reaches the field and its
    // shortcuts.
    QApplication::setActiveWindow(form.get());
    form->FileNew->trigger();
    TMDIChild* child = ActiveMDIChild(*form);
    auto* volumen = child->findChild<QLineEdit*>("edVolumen");
    ASSERT_NE(volumen, nullptr);
    volumen->setFocus();
    QApplication::clipboard()->setText("1234,5");
    QTest::keyClick(volumen, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(volumen->text(), QStringLiteral("1234,5"));
    // The document's paste validates the float field, which takes the value into the record.
    EXPECT_DOUBLE_EQ(child->Daten.Volumen, 1234.5);
    EXPECT_TRUE(child->InputModified());
}

TEST_F(MainFormTest, F1OpensTheManualAtTheFieldsTopic) {
    auto form = makeForm();
    form->show();
    QApplication::setActiveWindow(form.get());
    form->FileNew->trigger();
    auto* volumen = ActiveMDIChild(*form)->findChild<QLineEdit*>("edVolumen");
    ASSERT_NE(volumen, nullptr);
    volumen->setFocus();

    // HelpContext without a manual in the program folder shows one error and no help window.
    form->HelpContext->trigger();  // no manual beside the program
    EXPECT_EQ(dialogs.errors().size(), 1);

    // The manual is copied into bin, the program folder, so F1 can find it there.
    ASSERT_TRUE(QFile::copy(VYR_SOURCE_DIR "/resources/help/VYRW.html", dir.filePath("bin/VYRW.html")));
    QTest::keyClick(volumen, Qt::Key_F1);
    auto* help = form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The help window belongs to the form and opens at the focused field's topic, given as the URL
    // fragment.
    EXPECT_EQ(help->Browser->source().fragment(), QStringLiteral("1005"));
    EXPECT_TRUE(help->Browser->toPlainText().contains("Volumen"));

    form->HelpManual->trigger();
    // The manual command reuses the same help window and opens it without a fragment.
    EXPECT_TRUE(help->Browser->source().fragment().isEmpty());
}

// In a test window F1 opens the manual's chapter on tests, or the topic of a part that has one.
TEST_F(MainFormTest, F1InATestWindowOpensTheTestChapter) {
    auto form = makeForm();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QFile::copy(VYR_SOURCE_DIR "/resources/help/VYRW.html", dir.filePath("bin/VYRW.html")));
    QFile file(dir.filePath("bin/VYRW.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(form->OpenFile(QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm")));
    auto* window = qobject_cast<AerationTestWindow*>(form->MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(window, nullptr);

    struct Case {
        const char* focused;  // object name; "" for the window itself
        const char* topic;
        const char* heading;
    };
    for (const Case& c :
         {Case{"", "1300", "Versuche mit mehreren Sonden"}, Case{"GridSonden", "1302", "Sondentabelle"},
          Case{"KommentarVersuch", "1304", "Hinweise zum Versuch"}, Case{"edVolumen", "1005", "Volumen"}}) {
        SCOPED_TRACE(c.focused);
        // An empty object name stands for the test window itself, which gives the chapter topic.
        QWidget* focused = *c.focused ? window->findChild<QWidget*>(QLatin1String(c.focused)) : window;
        ASSERT_NE(focused, nullptr);
        // The topic computed for the widget must match the one the help window then opens.
        EXPECT_EQ(HelpWindow::HelpContextOf(focused), QString::fromLatin1(c.topic).toInt());
        focused->setFocus();
        form->HelpContext->trigger();
        auto* help = form->findChild<HelpWindow*>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Browser->source().fragment(), QLatin1String(c.topic));
        // The manual holds the anchor once, at the heading of its section.
        const QString anchor = QStringLiteral("<a name=\"%1\"></a>").arg(QLatin1String(c.topic));
        ASSERT_EQ(manual.count(anchor), 1);
        const qsizetype at = manual.indexOf(anchor);
        // The text from the anchor to the next closing heading tag must hold the expected heading,
        // so each topic number points at that section.
        EXPECT_TRUE(manual.mid(at, manual.indexOf(QStringLiteral("</h"), at) - at)
                        .contains(QString::fromUtf8(c.heading)));
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(MainFormTest, AboutBoxAndSaturationCalculatorShownModally) {
    auto form = makeForm();
    form->show();
    TAboutBox* aboutBox = form->AboutBox();
    TCsDialog* csDialog = form->CsDialog();

    // The about box and the calculator dialog are owned by the form and are the same objects each
    // time they are shown.
    EXPECT_EQ(closeModalShownBy(form->HelpAbout), aboutBox);
    EXPECT_EQ(aboutBox->lbAppName->text(), QStringLiteral("VYR"));
    EXPECT_EQ(aboutBox->lbVersion->text(), QStringLiteral("Version 3.00"));

    csDialog->edTCS->setValue(12.5);
    EXPECT_EQ(closeModalShownBy(form->ExtraCS), csDialog);
    EXPECT_EQ(closeModalShownBy(form->ExtraCS), csDialog);
    // The value set before showing survives two showings, so the dialog is not reset when it is
    // shown.
    EXPECT_DOUBLE_EQ(csDialog->edTCS->value(), 12.5);

    // The calculator is not held by the form and is recognised only by its title.
    QWidget* calculator = closeModalShownBy(form->ExtraCalculator);
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Taschenrechner"));
}

// Strg+W and Strg+F4 close the active document, Strg+Q quits; each asks first about unsaved changes.
TEST_F(MainFormTest, CloseAndQuitKeysAskAboutUnsavedChanges) {
    auto form = makeForm();
    form->show();
    QApplication::setActiveWindow(form.get());
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
        SCOPED_TRACE(key.toString().toStdString());
        form->FileNew->trigger();
        auto* kennung = ActiveMDIChild(*form)->findChild<QLineEdit*>("edKennung");
        ASSERT_NE(kennung, nullptr);
        kennung->setFocus();
        kennung->setText("x");
        dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
        // Each key is sent to the focused field, and the cancelled answer keeps the document open
        // after one question.
        QTest::keySequence(kennung, key);
        QApplication::processEvents();
        EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(dialogs.unsavedQuestions().size(), 1);

        dialogs.unsavedAnswers = {UnsavedChangesChoice::Discard};
        QTest::keySequence(kennung, key);
        QApplication::processEvents();
        EXPECT_TRUE(form->MdiArea()->subWindowList().isEmpty());
        // Messages are cleared so that the next key's question count starts at zero.
        dialogs.messages.clear();
    }

    form->FileNew->trigger();
    auto* kennung = ActiveMDIChild(*form)->findChild<QLineEdit*>("edKennung");
    kennung->setFocus();
    kennung->setText("x");
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
    QTest::keySequence(kennung, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QApplication::processEvents();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.unsavedQuestions().size(), 1);
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Discard};
    QTest::keySequence(kennung, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QApplication::processEvents();
    // After "Discard" the quit goes through and the form is hidden.
    EXPECT_FALSE(form->isVisible());
}

// A file saved under a new name joins the recent list; saving it again under its own name changes
// nothing there.
TEST_F(MainFormTest, SavedUnderANewNameJoinsTheRecentList) {
    auto form = makeForm();
    const QString a = testFile("A.vyr");
    form->OpenFile(a);
    const QString b = dir.filePath("docs/B.vyr");
    dialogs.saveAnswers = {b};
    form->FileSaveAs->trigger();
    // The new name b joins after a.
    EXPECT_EQ(form->Recent().items(), QStringList({a, b}));
    form->FileSave->trigger();
    // Saving under the name the document already has leaves the list unchanged.
    EXPECT_EQ(form->Recent().items(), QStringList({a, b}));

    // A new document's first save is under a new name too; it starts in the data folder.
    form->FileNew->trigger();
    const QString c = dir.filePath("docs/C.vyr");
    dialogs.saveAnswers = {c};
    form->FileSave->trigger();
    EXPECT_EQ(form->Recent().items(), QStringList({a, b, c}));
    EXPECT_TRUE(form->FileRecent->menuAction()->isEnabled());
    // "Speichern unter" starts in the folder of the document's file.
    QDir(dir.path()).mkpath("docs/sub");
    const QString d = dir.filePath("docs/sub/D.vyr");
    ASSERT_TRUE(QFile::copy(kExample, d));
    // Opening d also puts it on the recent list; the check below concerns only where the save
    // dialog starts.
    form->OpenFile(d);
    form->FileSaveAs->trigger();
    EXPECT_EQ(dialogs.saveRequests.last().directory, dir.filePath("docs/sub"));
}

TEST_F(MainFormTest, EscClosesTheManual) {
    ASSERT_TRUE(QFile::copy(VYR_SOURCE_DIR "/resources/help/VYRW.html", dir.filePath("bin/VYRW.html")));
    auto form = makeForm();
    form->show();
    form->HelpManual->trigger();
    auto* help = form->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    // The help window is made active so the Escape key is handled there.
    QApplication::setActiveWindow(help);
    ASSERT_TRUE(help->isVisible());
    QTest::keyClick(help->Browser, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

// "In cs20 übernehmen" enters the calculator's value into "cs20" of the active document, a
// measurement or a test, which then counts as changed; without a document the button is off.
TEST_F(MainFormTest, SaturationValueIsTakenIntoTheActiveDocumentsCs20) {
    auto form = makeForm();
    form->show();
    TCsDialog* csDialog = form->CsDialog();
    auto* take = csDialog->findChild<QPushButton*>("btTakeCs");
    ASSERT_NE(take, nullptr);
    // Presses the button while the dialog is shown; whether it was enabled.
    const auto pressTake = [&] {
        bool enabled = false;
        QTimer::singleShot(0, [&] {
            enabled = take->isEnabled();
            if (enabled)
                take->click();
            else
                csDialog->reject();
        });
        form->ExtraCS->trigger();
        return enabled;
    };
    // With no document open, the button is disabled.
    EXPECT_FALSE(pressTake());

    csDialog->edTCS->setValue(12.5);
    // The expected text is the label's part after the first "=" and before the first "m", trimmed.
    const QString shown = csDialog->lbCsDIN->text().section(u'=', 1).section(u'm', 0, 0).trimmed();
    form->FileNew->trigger();
    form->TestCommands()->FileNewTest->trigger();
    // The test window is checked first, then the measurement, each made active through its
    // enclosing subwindow.
    for (DocumentWindow* document : {static_cast<DocumentWindow*>(ActiveTestWindow(*form)),
                                     static_cast<DocumentWindow*>(MDIChildren(*form).first())}) {
        form->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(document->parentWidget()));
        ASSERT_EQ(form->ActiveDocument(), document);
        EXPECT_TRUE(pressTake());
        auto* cs = document->findChild<TEditFloat*>("edCS");
        ASSERT_NE(cs, nullptr);
        EXPECT_EQ(cs->text(), shown);
        EXPECT_DOUBLE_EQ(cs->Value(), csDialog->Cs());
        // Taking the value marks the document as modified.
        EXPECT_TRUE(document->isWindowModified());
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
