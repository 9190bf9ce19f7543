// The frame's import: "Importieren...", text exports chosen in the open dialog, tables pasted into a
// document, what "Übernehmen" makes of an import, and files that cannot be imported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "AerationTestWindow.h"
#include "FrameWindows.h"
#include "ImportCommands.h"
#include "ImportDialog.h"
#include "ImportPresetBar.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "UserSettings.h"

namespace {

QString Fixture(const char* name) {
    return QStringLiteral(VYR_SOURCE_DIR "/tests/import/files/") + QLatin1String(name);
}

// The import dialog that the frame shows, or nullptr.
ImportDialog* ShownDialog(const TMainForm& form) {
    ImportDialog* dialog = form.findChild<ImportDialog*>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace

class ImportCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env = ScratchShellEnvironment(dir);
        form = std::make_unique<TMainForm>(env);
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    // Clicks "Übernehmen" of the shown dialog.
    void Accept() {
        ImportDialog* dialog = ShownDialog(*form);
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->acceptButton(), Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    ShellEnvironment env;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
};

TEST_F(ImportCommandsTest, OneShortProbeGivesASingleProbeDocument) {
    dialogs.openAnswers = {{Fixture("spalte_mit_zeit.txt")}};
    form->FileImport->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests[0].title, QStringLiteral("Importieren"));
    EXPECT_EQ(dialogs.openRequests[0].directory, form->Folders().DataDir());
    ASSERT_NE(ShownDialog(*form), nullptr);
    EXPECT_TRUE(MDIChildren(*form).isEmpty());

    Accept();
    ASSERT_EQ(MDIChildren(*form).size(), 1);
    TMDIChild* child = ActiveMDIChild(*form);
    EXPECT_EQ(ShownDialog(*form), nullptr);
    EXPECT_TRUE(child->InputModified());
    EXPECT_TRUE(child->FileId().isEmpty());
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Noname1[*]"));
    EXPECT_EQ(ShownCaption(*child), QStringLiteral("Noname1*"));
    EXPECT_EQ(child->Daten.Kennung.str(), "spalte_mit_zeit");
    EXPECT_EQ(child->Daten.AnzWert, 7);
    EXPECT_EQ(child->Daten.Interv, 20);
    const double values[] = {0.40, 0.74, 1.06, 1.37, 1.67, 1.96, 2.24};
    auto* grid = child->findChild<QTableWidget*>("GridKonz");
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(child->Daten.C[i + 1], values[i]);
        EXPECT_EQ(child->Daten.T[i + 1], 20.0 * i);
        EXPECT_EQ(QLocale().toDouble(grid->item(i, 0)->text()), values[i]);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportCommandsTest, SeveralProbesOpenATestWindowWithAllReadings) {
    form->OpenFile(Fixture("speicher_de_cp1252.csv"));  // a CSV from the open dialog
    Accept();
    EXPECT_TRUE(MDIChildren(*form).isEmpty());
    AerationTestWindow* window = ActiveTestWindow(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShownCaption(*window), QStringLiteral("Import: speicher_de_cp1252*"));
    EXPECT_TRUE(window->FileId().isEmpty());
    EXPECT_TRUE(window->InputModified());
    const MultiProbeTest& test = window->Test();
    ASSERT_EQ(test.probes.size(), 2u);
    EXPECT_EQ(test.probes[0].name, "FDO 1 Nord");
    EXPECT_EQ(test.probes[0].values.size(), 8u);
    EXPECT_EQ(test.probes[1].values.size(), 7u);
    EXPECT_EQ(test.data.Datum, "15.04.2020");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Saving proposes each document's own name: an import its source's name beside the source, a new
// document "NonameN" in the data folder, a saved test its own file; never the name that another
// document was saved under.
TEST_F(ImportCommandsTest, SavingProposesTheDocumentsOwnNameNeverAnothers) {
    const QString test = dir.filePath("docs/versuch4.vyrm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm"), test));
    ASSERT_TRUE(form->OpenFile(test));
    QMdiSubWindow* testWindow = form->MdiArea()->activeSubWindow();
    const QString savedTest = dir.filePath("docs/t_A.vyrm");
    dialogs.saveAnswers = {savedTest};
    form->FileSaveAs->trigger();
    ASSERT_EQ(ActiveTestWindow(*form)->FileId(), savedTest);
    const QByteArray savedBytes = [&] {
        QFile f(savedTest);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QDir(dir.path()).mkpath("logger");
    const struct {
        const char* source;
        const char* proposed;
    } imports[] = {{"spalte_mit_zeit.txt", "spalte_mit_zeit.vyr"},
                   {"speicher_de_cp1252.csv", "speicher_de_cp1252.vyrm"}};
    for (const auto& import : imports) {
        SCOPED_TRACE(import.source);
        const QString source = dir.filePath(QStringLiteral("logger/") + import.source);
        ASSERT_TRUE(QFile::copy(Fixture(import.source), source));
        dialogs.clear();
        ASSERT_NE(form->Import()->ImportFile(source), nullptr);
        Accept();
        form->FileSave->trigger();  // Strg+S; the dialog is cancelled
        ASSERT_EQ(dialogs.saveRequests.size(), 1);
        EXPECT_EQ(dialogs.saveRequests[0].directory, dir.filePath("logger"));
        EXPECT_EQ(dialogs.saveRequests[0].fileName, QString::fromLatin1(import.proposed));
    }

    dialogs.clear();
    form->FileNew->trigger();
    form->FileSaveAs->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].directory, form->Folders().DataDir());
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("Noname4.vyr"));

    form->MdiArea()->setActiveSubWindow(testWindow);
    form->FileSaveAs->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 2);
    EXPECT_EQ(dialogs.saveRequests[1].directory, env.documentsFolder);
    EXPECT_EQ(dialogs.saveRequests[1].fileName, QStringLiteral("t_A.vyrm"));
    QFile saved(savedTest);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), savedBytes);
}

TEST_F(ImportCommandsTest, DroppedTextExportsAreImported) {
    form->DropFiles({Fixture("logger_us.csv"), Fixture("handheld.csv")});
    ImportDialog* dialog = ShownDialog(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Importieren - logger_us.csv"));
    EXPECT_TRUE(MDIChildren(*form).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ImportCommandsTest, FilesThatCannotBeImportedGetTheirMessageAndNoWindow) {
    form->FileNew->trigger();
    TMDIChild* open = ActiveMDIChild(*form);
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"binaer.bin", "Zeile 1: Die Datei enthält Binärdaten und ist keine Textdatei."},
        {"leer.csv", "Die Datei ist leer."},
        {"ohne_zahlen.txt", "Zeile 1: Kein Zahlenblock"},
        {"fehlt.csv", "Datei nicht gefunden."},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        EXPECT_EQ(form->Import()->ImportFile(Fixture(c.file)), nullptr) << c.file;
        ASSERT_EQ(dialogs.errors().size(), 1) << c.file;
        // The message names the file, then what is wrong with it.
        EXPECT_TRUE(
            dialogs.errors()[0].startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\n")
                                               .arg(FileNameForDisplay(Fixture(c.file))) +
                                           QString::fromUtf8(c.message)))
            << dialogs.errors()[0].toStdString();
        EXPECT_EQ(ShownDialog(*form), nullptr);
    }
    // A file whose settings might mend it: the dialog with the message; Abbrechen leaves all as it was.
    dialogs.clear();
    ImportDialog* dialog = form->Import()->ImportFile(Fixture("zeit_zurueck.csv"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->acceptButton()->isEnabled());
    dialog->reject();
    QApplication::processEvents();
    EXPECT_EQ(MDIChildren(*form), QList<TMDIChild*>({open}));
    EXPECT_FALSE(open->InputModified());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The file is read and first imported off the GUI thread; "Abbrechen" of the busy window leaves
// everything as it was. A line longer than any export gets its message and no dialog.
TEST_F(ImportCommandsTest, ReadingOffTheGuiThreadCanBeStopped) {
    const QString large = dir.filePath("gross.csv");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text = "Zeit;O2 [mg/l]\n";
        for (int j = 0; j < 1000000; ++j)
            text += QByteArray::number(j) + ";1,5\n";
        f.write(text);
    }
    QTimer::singleShot(0, form.get(), [this] {
        if (auto* busy = form->findChild<QProgressDialog*>(QStringLiteral("ImportProgress")))
            busy->findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(form->Import()->ImportFile(large), nullptr);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(ShownDialog(*form), nullptr);
    EXPECT_EQ(form->findChild<QProgressDialog*>(QStringLiteral("ImportProgress")), nullptr);

    const QString longLine = dir.filePath("lang.csv");
    {
        QFile f(longLine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Zeit;O2 [mg/l]\n0;1,0\n" + QByteArray(4 << 20, ';') + "\n");
    }
    EXPECT_EQ(form->Import()->ImportFile(longLine), nullptr);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(
        dialogs.errors()[0].startsWith(QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\n"
                                                      "Zeile 3: Die Zeile ist zu lang (4.194.304 Bytes)")
                                           .arg(FileNameForDisplay(longLine))))
        << dialogs.errors()[0].toStdString();
}

// Settings whose file is a FIFO are left alone: the import dialog opens with the built-in presets
// at once, and saving a preset says why it cannot. A watchdog ends a wait for the FIFO's writer
// by opening it itself; the test fails if it had to.
TEST_F(ImportCommandsTest, SettingsFileThatIsAFifoBlocksNothing) {
    const QByteArray fifo = QFile::encodeName(UserSettings::fileName());
    QFile::remove(UserSettings::fileName());
    QDir().mkpath(QFileInfo(UserSettings::fileName()).absolutePath());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    std::atomic<bool> done{false}, unblocked{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (!done) {
            unblocked = true;
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    ImportDialog* dialog = form->Import()->ImportFile(Fixture("handheld.csv"));
    ASSERT_NE(dialog, nullptr);
    dialog->presetBar()->nameField()->setEditText(QStringLiteral("Becken Nord"));
    EXPECT_FALSE(dialog->presetBar()->SavePreset());
    done = true;
    watchdog.join();
    EXPECT_FALSE(unblocked);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(QStringLiteral("keine gewöhnliche Datei")))
        << dialogs.errors()[0].toStdString();
    dialog->reject();
    QFile::remove(UserSettings::fileName());
}

TEST_F(ImportCommandsTest, ATablePastedIntoADocumentIsOfferedToTheImport) {
    form->FileNew->trigger();
    TMDIChild* child = ActiveMDIChild(*form);
    auto* grid = child->findChild<QTableWidget*>("GridKonz");
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    const QStringList answers = {QStringLiteral("Importieren..."), QStringLiteral("Als eine Spalte einfügen"),
                                 QStringLiteral("Abbrechen")};

    // "Abbrechen" (also the default answer): nothing is pasted, nothing is said, no dialog opens.
    QApplication::clipboard()->setText(
        QStringLiteral("0\t0,40\n60\t0,74\n120\t1,06\n180\t1,37\n240\t1,67\n"));
    form->EditPaste->trigger();
    ASSERT_EQ(dialogs.choices().size(), 1);
    EXPECT_EQ(dialogs.choiceButtons, QList<QStringList>{answers});
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(ShownDialog(*form), nullptr);
    EXPECT_TRUE(grid->item(0, 0)->text().isEmpty());
    EXPECT_FALSE(child->InputModified());

    // "Als eine Spalte einfügen": pasted into the table as a column, where a line of two numbers
    // is no value, so nothing is pasted.
    dialogs.clear();
    dialogs.choiceAnswers = {1};
    form->EditPaste->trigger();
    ASSERT_EQ(dialogs.choices().size(), 1);
    EXPECT_EQ(ShownDialog(*form), nullptr);
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().contains(QStringLiteral("0,40\" ist keine Zahl")))
        << dialogs.errors().first().toStdString();
    EXPECT_TRUE(grid->item(1, 0)->text().isEmpty());
    EXPECT_FALSE(child->InputModified());

    // "Importieren...": the dialog on the clipboard text; the document stays as it was.
    dialogs.clear();
    form->FileNew->trigger();
    child = ActiveMDIChild(*form);
    grid = child->findChild<QTableWidget*>("GridKonz");
    grid->setFocus();
    dialogs.choiceAnswers = {0};
    form->EditPaste->trigger();
    ASSERT_EQ(dialogs.choices().size(), 1);
    ImportDialog* dialog = ShownDialog(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Importieren - Zwischenablage"));
    EXPECT_FALSE(child->InputModified());
    EXPECT_TRUE(grid->item(0, 0)->text().isEmpty());
    Accept();
    ASSERT_EQ(MDIChildren(*form).size(), 3);
    EXPECT_EQ(ActiveMDIChild(*form)->Daten.AnzWert, 5);
    EXPECT_EQ(ActiveMDIChild(*form)->Daten.Interv, 60);

    // Into the table's open cell editor alike.
    dialogs.clear();
    grid->setFocus();
    grid->setCurrentCell(4, 0);
    grid->editItem(grid->item(4, 0));
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    form->EditPaste->trigger();
    EXPECT_EQ(dialogs.choices().size(), 1);

    // One column of numbers is pasted without a question.
    dialogs.clear();
    form->FileNew->trigger();
    grid = ActiveMDIChild(*form)->findChild<QTableWidget*>("GridKonz");
    grid->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("7,5\n7,6\n"));
    form->EditPaste->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("7,5"));
}
