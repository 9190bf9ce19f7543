// The frame as a user meets it: pasting a column after a click, failed opens that change nothing,
// the frame's place across starts, files that are no regular files, the window menu, the menu keys,
// the thinning notice and printing without a printer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FramePlacement.h"
#include "FrameRectStore.h"
#include "FrameWindows.h"
#include "MeasurementFile.h"
#include "NativeFileNames.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TfrmOutp.h"

namespace {

const QString kExample = QStringLiteral(VYR_SOURCE_DIR "/examples/becken1.vyr");
const QString kLongExample = QStringLiteral(VYR_SOURCE_DIR "/examples/langzeit.vyr");

void ClearFramePlace() {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
    for (const char* key : {"MainFormRect", "MainFormNormalRect", "MainFormMaximized"})
        settings.remove(key);
    settings.sync();
}

class FrameUseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ClearFramePlace();
        env = ScratchShellEnvironment(dir);
    }
    void TearDown() override { ClearFramePlace(); }

    std::unique_ptr<TMainForm> shownForm() {
        auto form = std::make_unique<TMainForm>(env);
        form->show();
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
    QString testFile(const QString& name) {
        const QString path = dir.filePath("docs/" + name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(kExample, path));
        return path;
    }

    QTemporaryDir dir;
    ShellEnvironment env;
    ScriptedDialogs dialogs;
};

// A column of 50 values, as copied from a spreadsheet, without a line break after the last one.
QString Column(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines.append(QLocale().toString(0.5 + 0.15 * i, 'f', 2));
    return lines.join("\r\n");
}

// The manual's recipe: click row 1, Ctrl+V, save. Also with the cell editor open (F2) when pasting.
TEST_F(FrameUseTest, ClickARowThenPasteAColumnAndSaveIt) {
    for (const bool editorOpen : {false, true}) {
        auto form = shownForm();
        form->FileNew->trigger();
        TMDIChild* child = ActiveMDIChild(*form);
        auto* grid = child->findChild<QTableWidget*>("GridKonz");
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(0, 0)).center());
        // Past the double-click interval, when a late cell editor would have opened.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        if (editorOpen) QTest::keyClick(grid, Qt::Key_F2);
        QApplication::clipboard()->setText(Column(50));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid->item(0, 0)->text(), "0,50") << editorOpen;
        EXPECT_EQ(grid->item(49, 0)->text(), "7,85") << editorOpen;
        EXPECT_EQ(child->iMax(), 49);

        const QString path = dir.filePath(QStringLiteral("docs/spalte%1.vyr").arg(editorOpen));
        dialogs.saveAnswers = {path};
        form->FileSave->trigger();
        TDaten saved;
        ASSERT_TRUE(LoadFromFile(path.toStdString(), saved).ok());
        EXPECT_EQ(saved.AnzWert, 50) << editorOpen;
        EXPECT_DOUBLE_EQ(saved.C[50], 7.85);
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

// A failed open leaves the maximized document maximized and active, and the frame's title as it was;
// files that are no regular files are refused at once with the usual message.
TEST_F(FrameUseTest, FailedOpenChangesNothing) {
    auto form = shownForm();
    const QString a = testFile("A.vyr");
    ASSERT_TRUE(form->OpenFile(a));
    QMdiSubWindow* sub = form->MdiArea()->activeSubWindow();
    ASSERT_TRUE(sub->isMaximized());
    const QString title = form->windowTitle();
    ASSERT_TRUE(title.contains(a));

    const QString fifo = dir.filePath("docs/fifo.vyr");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    dialogs.openAnswers = {{fifo}, {"/dev/zero"}, {dir.filePath("docs")}};
    EXPECT_FALSE(form->OpenFile(dir.filePath("docs/missing.vyr")));
    for (int i = 0; i < 3; ++i)
        form->FileOpen->trigger();
    // A test file of a later version goes the way of a test of several probes.
    QFile later(dir.filePath("docs/später.vyrm"));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    later.write("{\"format\": \"vyr-test\", \"version\": 2}");
    later.close();
    EXPECT_FALSE(form->OpenFile(later.fileName()));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.errors(),
              QStringList({"Datei nicht gefunden.", "Fehler beim Öffnen der Datei.",
                           "Fehler beim Öffnen der Datei.", "Fehler beim Öffnen der Datei.",
                           QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\n"
                                          "Die Datei hat Version 2; gelesen werden Dateien bis Version 1.")
                               .arg(FileNameForDisplay(later.fileName()))}));
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), sub);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(form->Recent().items(), QStringList{a});
}

// Three starts: the normal rectangle comes back exactly, and so does a maximized frame, whose
// normal rectangle stays the one it had.
TEST_F(FrameUseTest, FramePlaceSurvivesThreeStarts) {
    const QRect normal(60, 70, 700, 520);
    QRect outer;
    {
        auto first = shownForm();
        first->setGeometry(normal);
        QApplication::processEvents();
        outer = first->frameGeometry();
        ASSERT_TRUE(first->close());
    }
    {
        auto second = shownForm();
        EXPECT_EQ(second->geometry(), normal);
        EXPECT_EQ(second->frameGeometry(), outer);
        second->showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(second->close());
    }
    {
        auto third = shownForm();
        EXPECT_TRUE(third->isMaximized());
        EXPECT_EQ(third->normalGeometry(), normal);
        third->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(third->geometry(), normal);
        ASSERT_TRUE(third->close());
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
    EXPECT_EQ(FrameRectStore::decode(settings.value("MainFormRect").toByteArray()), outer);
}

// Restored before the window manager has told the border: the inner rectangle is what was stored.
TEST_F(FrameUseTest, RestoredRectangleNeedsNoBorder) {
    FrameRectStore::save({QRect(50, 40, 504, 329), QRect(52, 67, 500, 300), false});
    QWidget frame;
    FramePlacement placement;
    placement.Restore(frame, QSize(784, 600));
    EXPECT_EQ(frame.geometry(), QRect(52, 67, 500, 300));
}

// A stored rectangle of 100,000 pixels a side whose inner rectangle is a corner of it: the frame
// gets a usable rectangle on the screen, never one of negative size.
TEST_F(FrameUseTest, AbsurdStoredBorderIsNotApplied) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    FrameRectStore::save({QRect(0, 0, 100000, 100000), QRect(50000, 50000, 10, 10), false});
    QWidget frame;
    FramePlacement placement;
    placement.Restore(frame, QSize(784, 600));
    EXPECT_TRUE(frame.geometry().isValid());
    EXPECT_TRUE(area.contains(frame.geometry()))
        << frame.geometry().width() << "x" << frame.geometry().height();
}

// A stored rectangle of 30,000 × 30,000 pixels, or one off every screen, is fitted into the screen.
TEST_F(FrameUseTest, StoredRectangleIsFittedIntoTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect stored : {QRect(0, 0, 30000, 30000), QRect(-20000, 9000, 800, 600)}) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR");
        settings.setValue("MainFormRect", FrameRectStore::encode(stored));
        settings.sync();
        TMainForm form(env);
        EXPECT_TRUE(area.contains(form.geometry())) << form.geometry().width();
        form.show();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(form.frameGeometry()));
        EXPECT_EQ(form.frameGeometry().size(), stored.size().boundedTo(area.size()));
    }
}

// Neither the recent-files file nor the settings beside the program nor the per-user settings
// can hang the start or the end when a FIFO stands in their place.
TEST_F(FrameUseTest, FifosInPlaceOfTheSettingsDoNotHang) {
    QDir(dir.path()).mkpath("appdata");
    const QString userSettings =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR").fileName();
    QFile::remove(userSettings);
    QDir().mkpath(QFileInfo(userSettings).absolutePath());
    for (const QString& name : {env.recentFilesFile, dir.filePath("bin/vyr.ini"), userSettings})
        ASSERT_EQ(mkfifo(QFile::encodeName(name).constData(), 0600), 0) << name.toStdString();
    {
        auto form = shownForm();
        EXPECT_TRUE(form->Recent().isEmpty());
        EXPECT_EQ(form->Folders().DataDir(), env.documentsFolder);
        EXPECT_TRUE(form->close());
    }
    QFile::remove(userSettings);
}

TEST_F(FrameUseTest, WindowMenuListsTheDocumentsAndMinimizesMaximizedOnes) {
    auto form = shownForm();
    for (int i = 0; i < 3; ++i)
        form->FileNew->trigger();
    QList<QMdiSubWindow*> windows = form->MdiArea()->subWindowList();
    form->MdiArea()->setActiveSubWindow(windows.at(1));
    emit form->MenuWindow->aboutToShow();
    QStringList entries;
    QAction* checked = nullptr;
    for (QAction* a : form->MenuWindow->actions().mid(4)) {
        entries.append(a->isSeparator() ? "-" : a->text());
        if (a->isChecked()) checked = a;
    }
    EXPECT_EQ(entries, QStringList({"-", "&1 Noname1", "&2 Noname2", "&3 Noname3"}));
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->text(), "&2 Noname2");
    // A document with unsaved changes shows "*" there, as in its caption.
    windows.at(1)->widget()->findChild<QLineEdit*>("edKennung")->setText("x");
    emit form->MenuWindow->aboutToShow();
    EXPECT_EQ(form->MenuWindow->actions().at(6)->text(), "&2 Noname2*");
    form->MenuWindow->actions().at(7)->trigger();
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), windows.at(2));

    EXPECT_TRUE(windows.at(2)->isMaximized());
    form->WindowMinimizeAll->trigger();
    QApplication::processEvents();
    for (QMdiSubWindow* sub : windows)
        EXPECT_TRUE(sub->isMinimized());
    EXPECT_EQ(form->MdiArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(form->MdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(FrameUseTest, KeysOpenTheMenus) {
    auto form = shownForm();
    form->FileNew->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(form->menuBar()->activeAction(), form->MenuFile->menuAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    for (QMenu* menu : {form->MenuFile, form->MenuWindow, form->MenuExtras, form->MenuHelp})
        EXPECT_TRUE(menu->title().contains('&')) << menu->title().toStdString();
}

TEST_F(FrameUseTest, ThinningIsAnnouncedInTheStatusBar) {
    auto form = shownForm();
    auto* note = form->findChild<QLabel*>("SeriesNote");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(form->OpenFile(kLongExample));
    EXPECT_EQ(note->text(), "150 Werte auf 75 ausgedünnt (jeder 2. Wert)");
    form->FileNew->trigger();
    EXPECT_EQ(note->text(), "");
}

// Without a printer the print command says so, as the preview's own print button does.
TEST_F(FrameUseTest, PrintWithoutPrinterSaysSoOnBothPaths) {
    QTemporaryDir program;
    for (const char* name : {"StdDgm.htm", "StdTab.htm"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VYR_SOURCE_DIR "/resources/templates/") + QLatin1String(name),
                                program.filePath(name)));
    TfrmOutp frmOutp;
    frmOutp.setFolders(program.path() + u'/', dir.filePath("docs") + u'/');
    frmOutp.setPrinterFactory([]() -> std::unique_ptr<QPrinter> { return nullptr; });
    auto form = shownForm();
    form->setReportRunner([&](const ReportInput& input, ReportKind kind, bool preview) {
        return frmOutp.Execute(input, QString::fromLatin1(ReportKindInfoOf(kind).templateName), preview);
    });
    ASSERT_TRUE(form->OpenFile(testFile("A.vyr")));
    form->FilePrintGraph->trigger();
    form->FilePreviewGraph->trigger();
    frmOutp.actDrucken->trigger();
    EXPECT_EQ(dialogs.offers(),
              QStringList({"Es ist kein Drucker eingerichtet.", "Es ist kein Drucker eingerichtet."}));
    EXPECT_EQ(dialogs.offeredActions, QStringList({"Als PDF speichern...", "Als PDF speichern..."}));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

}  // namespace
