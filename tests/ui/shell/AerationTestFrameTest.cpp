// The frame with windows of tests of several probes: opening by content, new tests, saving, the
// probe commands, a probe as a single measurement, drop and command line, the report and closing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <memory>

#include "AerationTestCommands.h"
#include "AerationTestWindow.h"
#include "FrameWindows.h"
#include "MessageOf.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TestFile.h"
#include "TestRecords.h"

namespace {

// The test example that the tests below copy under other names and extensions, to show that the
// kind of window follows the content and not the suffix.
const QString kTestExample = QStringLiteral(VYR_SOURCE_DIR "/examples/versuch4.vyrm");
const QString kMeasurementExample = QStringLiteral(VYR_SOURCE_DIR "/examples/becken1.vyr");

// Only visible top-level entries are collected, so a document menu that is hidden while another
// window is active is left out, and the list shows which document menu the active window brings.
QStringList menuTitles(QMenuBar* bar) {
    QStringList result;
    for (QAction* a : bar->actions())
        if (a->isVisible()) result.append(a->text());
    return result;
}

class AerationTestFrameTest : public ::testing::Test {
  protected:
    // The assertion stops the test if no scratch folder could be made; makeForm builds each form
    // from the environment set up here, so that form works inside the folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        env = ScratchShellEnvironment(dir);
    }

    // A copy of an example under a name of its own; the name does not tell the kind.
    QString copy(const QString& example, const QString& name) {
        // The copy lands in the scratch folder's docs subfolder. An older file of that name is
        // removed first because QFile::copy does not overwrite, and owner read/write is set so the
        // copy is writable whatever the source's permissions were.
        const QString path = dir.filePath("docs/" + name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(example, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    std::unique_ptr<TMainForm> makeForm() { return std::make_unique<TMainForm>(env); }

    QTemporaryDir dir;
    ShellEnvironment env;
    // The tests fill its answer lists (open, save, confirm, unsaved) before a command and read its
    // request and message lists afterwards.
    ScriptedDialogs dialogs;
};

TEST_F(AerationTestFrameTest, OpensEachFileInTheWindowOfItsContent) {
    auto form = makeForm();
    const QString test = copy(kTestExample, "versuch.vyr");  // a test under a measurement's extension
    const QString measurement = copy(kMeasurementExample, "becken.vyrm");
    // One answer of the open dialog carries both files, so a single FileOpen opens two windows;
    // their order here is the order of the sub-windows and of the recent list.
    dialogs.openAnswers = {{test, measurement}};
    form->FileOpen->trigger();
    const QList<QMdiSubWindow*> subs = form->MdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // The test copy named .vyr gets a test window, and the measurement copy named .vyrm gets a
    // measurement child.
    EXPECT_NE(qobject_cast<AerationTestWindow*>(subs[0]->widget()), nullptr);
    EXPECT_NE(qobject_cast<TMDIChild*>(subs[1]->widget()), nullptr);
    // The caption shows the full path of the opened file.
    EXPECT_EQ(ShownCaption(*subs[0]->widget()), test);
    EXPECT_EQ(form->Recent().items(), QStringList({test, measurement}));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The test's own menu and report while its window is active; the chart and table reports not.
    form->MdiArea()->setActiveSubWindow(subs[0]);
    // A test window brings "&Versuch" between "&Fenster" and "E&xtras"; the measurement window
    // below brings "&Ansicht" in the same place.
    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "&Versuch", "E&xtras", "&Hilfe"}));
    AerationTestCommands* commands = form->TestCommands();
    // The ASCE report action is looked up by object name; the checks below show it enabled for a
    // test window and disabled for a measurement.
    QAction* asceReport = form->findChild<QAction*>(QStringLiteral("FilePreviewAsce"));
    ASSERT_NE(asceReport, nullptr);
    EXPECT_TRUE(form->FilePreviewTest->isEnabled());
    EXPECT_TRUE(asceReport->isEnabled());
    EXPECT_FALSE(form->FilePreviewGraph->isEnabled());
    EXPECT_TRUE(commands->TestRemoveProbe->isEnabled());
    form->MdiArea()->setActiveSubWindow(subs[1]);
    EXPECT_EQ(menuTitles(form->menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "&Ansicht", "E&xtras", "&Hilfe"}));
    EXPECT_FALSE(form->FilePreviewTest->isEnabled());
    EXPECT_FALSE(asceReport->isEnabled());
    EXPECT_TRUE(form->FilePreviewGraph->isEnabled());

    // A broken test file leaves no window, and its message names the problem.
    QFile broken(dir.filePath("docs/kaputt.vyrm"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A header that claims version 2 is enough to be refused; the error gives the file name in
    // display form and the highest readable version.
    broken.write("{\"format\": \"vyr-test\", \"version\": 2}");
    broken.close();
    form->OpenFile(broken.fileName());
    EXPECT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(dialogs.errors(),
              QStringList({QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.\n"
                                          "Die Datei hat Version 2; gelesen werden Dateien bis Version 1.")
                               .arg(FileNameForDisplay(broken.fileName()))}));
}

TEST_F(AerationTestFrameTest, NewTestIsAssembledFromFilesAndSavedAsATestFile) {
    auto form = makeForm();
    AerationTestCommands* commands = form->TestCommands();
    QStringList newItems;
    // The part after a tab is left out, so only the captions are compared and not the key text
    // that may follow them.
    for (QAction* a : commands->MenuNew->actions())
        newItems.append(a->text().section(u'\t', 0, 0));
    EXPECT_EQ(newItems, QStringList({"&Einzelmessung", "&Versuch mit mehreren Sonden"}));

    // A new test is captioned "Noname1" and starts without probes, which is why opening a probe as
    // a single measurement is disabled.
    commands->FileNewTest->trigger();
    AerationTestWindow* window = ActiveTestWindow(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShownCaption(*window), QStringLiteral("Noname1"));
    EXPECT_FALSE(commands->TestOpenAsSingle->isEnabled());

    const QString a = copy(kMeasurementExample, "a.vyr"), b = copy(kMeasurementExample, "b.vyr");
    // Both copies are the same measurement, so the test's identification taken from the probes
    // equals that of the example.
    dialogs.openAnswers = {{a, b}};
    commands->TestAddProbes->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests.first().title, QStringLiteral("Sonden hinzufügen"));
    ASSERT_EQ(window->Test().probes.size(), 2u);
    EXPECT_EQ(window->Test().data.Kennung, "KA Musterstadt, Belebungsbecken 1");

    const QString target = dir.filePath("docs/neu.vyrm");
    dialogs.saveAnswers = {target};
    // With no file yet, saving asks for a name: the test suffix comes first in the filter, the
    // default suffix is vyrm, and the dialog proposes the caption plus suffix in the documents
    // folder.
    form->FileSave->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests.first().filter,
              QStringLiteral("VYR-Versuche (*.vyrm);;VYR-Dateien (*.vyr);;Alle Dateien (*)"));
    EXPECT_EQ(dialogs.saveRequests.first().defaultSuffix, QStringLiteral("vyrm"));
    EXPECT_EQ(dialogs.saveRequests.first().directory, env.documentsFolder);
    EXPECT_EQ(dialogs.saveRequests.first().fileName, QStringLiteral("Noname1.vyrm"));
    // After saving, the window takes the chosen path as its id and is unmodified; reading the file
    // back shows that both probes were written.
    EXPECT_EQ(window->FileId(), target);
    EXPECT_FALSE(window->InputModified());
    const Outcome<MultiProbeTest> saved = ReadTestFile(target.toStdString());
    ASSERT_TRUE(saved.ok()) << ErrorText(saved);
    EXPECT_EQ(saved->probes.size(), 2u);

    // Removing a probe asks; the last one stays.
    dialogs.confirmAnswers = {true};
    // The answer true lets the removal go ahead; with a single probe left, the remove command
    // turns off.
    commands->TestRemoveProbe->trigger();
    EXPECT_EQ(dialogs.confirmations(), QStringList({QStringLiteral("Sonde S1 aus dem Versuch entfernen?")}));
    EXPECT_EQ(window->Test().probes.size(), 1u);
    EXPECT_FALSE(commands->TestRemoveProbe->isEnabled());
}

TEST_F(AerationTestFrameTest, OpensAProbeAsAThinnedSingleMeasurement) {
    auto form = makeForm();
    form->OpenFile(copy(kTestExample, "versuch4.vyrm"));
    AerationTestWindow* window = ActiveTestWindow(*form);
    ASSERT_NE(window, nullptr);
    // The fourth probe is selected, as the caption "S4" confirms. It has 241 values, more than the
    // 100 a single measurement holds. Every 2nd value would still leave 121, so every 3rd is
    // taken: positions 0, 3, …, 240 give 81 values, and the spacing becomes 30 s.
    window->SelectProbe(3);
    form->TestCommands()->TestOpenAsSingle->trigger();
    TMDIChild* child = ActiveMDIChild(*form);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ShownCaption(*child), QStringLiteral("S4 aus versuch4.vyrm"));
    // The child has no file id yet, while nMax still holds the probe's full count of 241.
    EXPECT_TRUE(child->FileId().isEmpty());
    EXPECT_EQ(child->Daten.AnzWert, 81);
    EXPECT_EQ(child->Daten.Interv, 30);
    EXPECT_EQ(child->nMax(), 241);
    EXPECT_TRUE(child->FileFlag());
    EXPECT_EQ(
        dialogs.texts(ScriptedDialogs::Kind::Information),
        QStringList({QStringLiteral("Die Sonde S4 hat 241 Messwerte; eine Einzelmessung fasst höchstens 100. "
                                    "Sie zeigt jeden 3. Wert: 81 Werte im Abstand von 30 s.")}));

    // Saving proposes a name of its own beside the test.
    form->FileSave->trigger();
    // The proposed name joins the test file's base name and the probe name, and it is placed in
    // the documents folder.
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests.first().directory, env.documentsFolder);
    EXPECT_EQ(dialogs.saveRequests.first().fileName, QStringLiteral("versuch4_S4.vyr"));

    // Saved over an existing file, the thinned probe warns as a thinned file does.
    const QString target = copy(kMeasurementExample, "s4.vyr");
    // Refusing the warning leaves the existing file as it is; the warning names the 241 values of
    // the probe.
    dialogs.confirmAnswers = {false};
    child->WriteFile(target);
    ASSERT_EQ(dialogs.confirmations().size(), 1);
    EXPECT_TRUE(
        dialogs.confirmations().first().startsWith(QStringLiteral("Die Ursprungsdatei enthält  241 Werte")));
}

// "Sonden hinzufügen..." starts in the folder of the test's file, where its probes mostly are.
TEST_F(AerationTestFrameTest, AddProbesStartsInTheTestsFolder) {
    // The subfolder is made first so that the copy can be placed in it.
    ASSERT_TRUE(QDir(dir.path()).mkpath("docs/site"));
    const QString test = copy(kTestExample, "site/v.vyrm");
    auto form = makeForm();
    ASSERT_TRUE(form->OpenFile(test));
    form->TestCommands()->TestAddProbes->trigger();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    // The open dialog starts in the test file's own folder, not in the documents folder.
    EXPECT_EQ(dialogs.openRequests.first().directory, dir.filePath("docs/site"));
}

TEST_F(AerationTestFrameTest, DropAndCommandLineTakeTestFilesToo) {
    const QString test = copy(kTestExample, "versuch4.vyrm");
    // The path is set as a program argument before the form is built; the window appears once the
    // form is shown and pending events have run.
    env.arguments = {test};
    auto form = makeForm();
    form->show();
    QApplication::processEvents();
    ASSERT_NE(ActiveTestWindow(*form), nullptr);
    EXPECT_EQ(ActiveTestWindow(*form)->FileId(), test);
    EXPECT_EQ(form->Recent().items(), QStringList({test}));

    // A file that is open already is not opened a second time.
    form->DropFiles({test, kMeasurementExample});
    // Still one window: neither the open test nor the measurement example at its source path was
    // added.
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 1);
    const QString other = copy(kTestExample, "versuch5.vyrm");
    form->DropFiles({other, kMeasurementExample});
    ASSERT_EQ(form->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(ActiveTestWindow(*form)->FileId(), other);
    // The recent list still holds only the file from the command line; the dropped test was not
    // added to it.
    EXPECT_EQ(form->Recent().items(), QStringList({test}));
}

TEST_F(AerationTestFrameTest, AnImportedTestOpensChangedAndAsksBeforeTheFrameCloses) {
    auto form = makeForm();
    form->show();
    AerationTestWindow* window =
        form->TestCommands()->OpenTest(ModelTest(3, 120), QStringLiteral("Import: logger.csv"));
    ASSERT_EQ(ActiveTestWindow(*form), window);
    // An imported test has no file id and starts modified, which the caption shows with "*".
    EXPECT_EQ(ShownCaption(*window), QStringLiteral("Import: logger.csv*"));
    EXPECT_TRUE(window->FileId().isEmpty());
    EXPECT_TRUE(window->InputModified());
    EXPECT_EQ(window->Evaluation().summary.probes, 3);

    // The report command hands the test to the report executor.
    QString reportedTemplate;
    std::size_t reportedProbes = 0;
    // This runner takes the place of the report executor: it records the template name and probe
    // count and returns the preview flag as its result.
    form->setReportRunner([&](const ReportInput& input, ReportKind kind, bool preview) {
        reportedTemplate = QString::fromLatin1(ReportKindInfoOf(kind).templateName);
        // A report input without a test records zero probes.
        reportedProbes = input.test ? input.test->test.probes.size() : 0;
        return preview;
    });
    form->FilePreviewTest->trigger();
    EXPECT_EQ(reportedTemplate, QStringLiteral("StdVersuch.htm"));
    EXPECT_EQ(reportedProbes, 3u);

    // Cancel on the unsaved question keeps the frame open; Discard then lets it close. The
    // question names the caption without "*".
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Cancel};
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.unsavedQuestions(),
              QStringList({QStringLiteral("Die Daten von Import: logger.csv wurden verändert.")}));
    dialogs.unsavedAnswers = {UnsavedChangesChoice::Discard};
    EXPECT_TRUE(form->close());
}

}  // namespace
