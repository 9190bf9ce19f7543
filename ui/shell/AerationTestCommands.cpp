/*
 * Builds the actions and menus for tests of several probes and routes them to the active test
 * window through DocumentHost, which is the only way these commands reach the frame. The
 * constructor makes the actions, puts them into the "&Neu" and "&Versuch" menus and connects each
 * to its handler. Test windows made here get MenuTest as their document menu. UpdateActions
 * recomputes which commands are enabled from the active window's selected probe and probe count.
 * It runs when the menu opens and after each command that changes the probes.
 */
#include "AerationTestCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "AerationTestWindow.h"
#include "AppFolders.h"
#include "DialogService.h"
#include "DocumentFiles.h"
#include "DocumentHost.h"
#include "ModifiedFlag.h"
#include "MultiProbeTest.h"
#include "NativeFileNames.h"
#include "TMDIChild.h"
#include "TestFile.h"

namespace {

// Sets a tooltip only for a non-empty hint; the status tip falls back to the hint when no long
// hint is given.
QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                   const QString& longHint) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) action->setToolTip(hint);
    action->setStatusTip(longHint.isEmpty() ? hint : longHint);
    return action;
}

}  // namespace

// Parented to the frame, so the frame deletes it together with its actions.
AerationTestCommands::AerationTestCommands(DocumentHost& host, QWidget& frame, QAction& fileNew,
                                           NewMeasurementWindow newMeasurementWindow)
    : QObject(&frame), host_(host), newMeasurementWindow_(std::move(newMeasurementWindow)) {
    // The tab puts fileNew's shortcut, in native text, in the menu's shortcut column; the action
    // itself gets no shortcut, so the key fires only fileNew.
    FileNewSingle = NewAction(
        this, "FileNewSingle",
        QStringLiteral("&Einzelmessung\t") + fileNew.shortcut().toString(QKeySequence::NativeText),
        QStringLiteral("Neue Einzelmessung"), QStringLiteral("Eine neue Messung mit einer Sonde anlegen"));
    FileNewTest = NewAction(this, "FileNewTest", QStringLiteral("&Versuch mit mehreren Sonden"),
                            QStringLiteral("Neuer Versuch"),
                            QStringLiteral("Einen neuen Versuch mit mehreren Sonden anlegen"));
    FileNewTest->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    TestAddProbes = NewAction(this, "TestAddProbes", QStringLiteral("Sonden &hinzufügen..."),
                              QStringLiteral("Sonden hinzufügen"),
                              QStringLiteral("Sonden aus Messdateien (*.vyr) zum Versuch hinzufügen"));
    TestRemoveProbe = NewAction(this, "TestRemoveProbe", QStringLiteral("Sonde &entfernen"),
                                QStringLiteral("Sonde entfernen"),
                                QStringLiteral("Die gewählte Sonde aus dem Versuch entfernen"));
    TestOpenAsSingle =
        NewAction(this, "TestOpenAsSingle", QStringLiteral("Als &Einzelmessung öffnen"),
                  QStringLiteral("Als Einzelmessung öffnen"),
                  QStringLiteral("Die gewählte Sonde in einem Fenster für eine Einzelmessung öffnen"));
    for (QAction* a : {FileNewSingle, FileNewTest})
        a->setProperty("category", QStringLiteral("Datei"));
    for (QAction* a : {TestAddProbes, TestRemoveProbe, TestOpenAsSingle})
        a->setProperty("category", QStringLiteral("Versuch"));

    // "&Neu" is a submenu; FileNew keeps its shortcut on the frame.
    MenuNew = new QMenu(QStringLiteral("&Neu"), &frame);
    MenuNew->setObjectName(QStringLiteral("MenuNew"));
    // The submenu entry borrows fileNew's status tip and icon, so it looks like the single command
    // it replaces.
    MenuNew->menuAction()->setStatusTip(fileNew.statusTip());
    MenuNew->menuAction()->setIcon(fileNew.icon());
    MenuNew->addActions({FileNewSingle, FileNewTest});

    MenuTest = new QMenu(QStringLiteral("&Versuch"), &frame);
    MenuTest->setObjectName(QStringLiteral("MenuVersuch"));
    MenuTest->addActions({TestAddProbes, TestRemoveProbe});
    MenuTest->addSeparator();
    MenuTest->addAction(TestOpenAsSingle);
    // Enabled states are computed each time the menu opens, so they follow selection changes made
    // since the last command.
    connect(MenuTest, &QMenu::aboutToShow, this, &AerationTestCommands::UpdateActions);

    // A single measurement is made by the frame's own "&Neu" command, not by this class.
    connect(FileNewSingle, &QAction::triggered, &fileNew, &QAction::trigger);
    connect(FileNewTest, &QAction::triggered, this, &AerationTestCommands::NewTest);
    connect(TestAddProbes, &QAction::triggered, this, &AerationTestCommands::AddProbesExecute);
    connect(TestRemoveProbe, &QAction::triggered, this, &AerationTestCommands::RemoveProbeExecute);
    connect(TestOpenAsSingle, &QAction::triggered, this, &AerationTestCommands::OpenAsSingleExecute);
}

// nullptr when no document is active or the active one is not a test window.
AerationTestWindow* AerationTestCommands::ActiveTestWindow() const {
    return qobject_cast<AerationTestWindow*>(host_.ActiveDocument());
}

// With `caption`, NewDocumentName(1) counts this window before it is added: with two windows open
// this gives "Noname3", unless that name is already in use.
AerationTestWindow* AerationTestCommands::MakeTestWindow(QWidget* parent, bool caption) {
    auto* window = new AerationTestWindow(parent);
    window->setDocumentMenu(MenuTest);
    // Counted as the frame counts its windows once this one was added.
    if (caption) window->setWindowTitle(DocumentCaption(host_.NewDocumentName(1)));
    return window;
}

AerationTestWindow* AerationTestCommands::NewTest() {
    // The window is added first, so NewDocumentName(0) already counts it and yields the same name
    // MakeTestWindow(…, true) would have given before adding.
    AerationTestWindow* window = MakeTestWindow(nullptr, false);
    host_.AddDocumentWindow(window);
    window->setWindowTitle(DocumentCaption(host_.NewDocumentName(0)));
    // Refreshes the frame's commands now that a new window is active.
    host_.UpdateActions();
    return window;
}

AerationTestWindow* AerationTestCommands::OpenTest(const MultiProbeTest& test, const QString& title) {
    AerationTestWindow* window = MakeTestWindow(nullptr, false);
    host_.AddDocumentWindow(window);
    // The caption first, so that its frame shows the change that follows.
    window->setWindowTitle(DocumentCaption(title));
    // SetTest runs after the caption is set, so the frame's caption shows the change state that
    // SetTest leaves.
    window->SetTest(test, true);
    host_.UpdateActions();
    return window;
}

// Captions the window "Import: <Kennung>" from the test's data.
void AerationTestCommands::OpenImportedTest(const MultiProbeTest& test, const QString& proposedFileName) {
    // An imported test has no file yet: its window shows it as changed, so closing asks first.
    AerationTestWindow* window =
        OpenTest(test, QStringLiteral("Import: %1").arg(QString::fromStdString(test.data.Kennung)));
    // Without a source file (a pasted table) it is named as a new document is.
    window->setProposedFileName(!proposedFileName.isEmpty()
                                    ? proposedFileName
                                    : host_.Folders().DataDir() + QLatin1Char('/') +
                                          host_.NewDocumentName(0) + QStringLiteral(".vyrm"));
}

// Does nothing without an active test window; a cancelled dialog returns an empty list and leaves
// the window and addFileName_ unchanged.
void AerationTestCommands::AddProbesExecute() {
    AerationTestWindow* window = ActiveTestWindow();
    if (!window) return;
    FileDialogRequest request;
    request.title = QStringLiteral("Sonden hinzufügen");
    // Probes are mostly found beside their test; the name chosen last is offered in that folder.
    request.directory = DocumentFolder(*window, host_.Folders().DataDir());
    // The last chosen name is proposed only when it lies in the folder the dialog starts in;
    // otherwise the dialog opens with no file name.
    if (QFileInfo(addFileName_).path() == request.directory) request.fileName = addFileName_;
    request.filter = QStringLiteral("VYR-Dateien (*.vyr);;Alle Dateien (*)");
    request.defaultSuffix = QStringLiteral("vyr");
    request.multiple = true;
    const QStringList files = DialogService::instance().openFileNames(&host_.DialogParent(), request);
    if (files.isEmpty()) return;
    // The first of several files chosen is remembered for the next dialog.
    addFileName_ = files.first();
    window->AddProbesFromFiles(files);
    // Adding probes can enable "Sonde entfernen", which needs more than one probe.
    UpdateActions();
}

void AerationTestCommands::RemoveProbeExecute() {
    // UpdateActions runs even without a test window, so the commands are disabled again when the
    // test window is gone.
    if (AerationTestWindow* window = ActiveTestWindow()) window->RemoveSelectedProbe();
    UpdateActions();
}

void AerationTestCommands::OpenAsSingleExecute() {
    AerationTestWindow* window = ActiveTestWindow();
    if (!window) return;
    // Without a record for the selected probe, no window is opened.
    const std::optional<ProbeRecord> record = window->SelectedProbeRecord();
    if (!record) return;
    // Indexes the probes by SelectedProbe() without a check; that index must be valid whenever a
    // record was returned.
    const ProbeSeries& probe = window->Test().probes[static_cast<std::size_t>(window->SelectedProbe())];
    const QString name = QString::fromStdString(probe.name);

    // The factory returns a shown and active measurement window, which ShowRecord then fills with
    // the probe's data.
    TMDIChild* child = newMeasurementWindow_();
    child->ShowRecord(record->d, record->readings);
    // E.g. probe "S4" of document "versuch4" is captioned "S4 aus versuch4".
    child->setWindowTitle(DocumentCaption(QStringLiteral("%1 aus %2").arg(name, window->DocumentName())));
    // Saving proposes a name of its own beside the test: "versuch4_S4.vyr".
    const QFileInfo test(window->FileId());
    // A test without a file proposes the probe's name in the data folder, e.g. "<DataDir>/S4.vyr".
    // completeBaseName drops only the last suffix, so "a.b.vyrm" gives "a.b_S4.vyr".
    child->setProposedFileName(window->FileId().isEmpty()
                                   ? host_.Folders().DataDir() + QLatin1Char('/') + FileBaseNameOf(name) +
                                         QStringLiteral(".vyr")
                                   : test.path() + QLatin1Char('/') + test.completeBaseName() +
                                         QLatin1Char('_') + FileBaseNameOf(name) + QStringLiteral(".vyr"));
    // Refreshes the frame's commands for the newly active measurement window.
    host_.UpdateActions();

    // The notices are joined with spaces into one message, shown in front of the new window; none
    // is shown when both conditions are false.
    QStringList notice;
    // A step above 1 means the record was thinned: with step 3 the window shows every 3rd reading,
    // and the message gives the count and interval of what remains.
    if (record->step > 1)
        notice.append(QStringLiteral("Die Sonde %1 hat %2 Messwerte; eine Einzelmessung fasst höchstens %3. "
                                     "Sie zeigt jeden %4. Wert: %5 Werte im Abstand von %6 s.")
                          .arg(name)
                          .arg(record->readings)
                          .arg(MaxCCnt)
                          .arg(record->step)
                          .arg(record->d.AnzWert)
                          .arg(QLocale().toString(record->d.Interv)));
    if (!record->regular)
        notice.append(
            QStringLiteral("Die Zeiten der Sonde liegen nicht im gleichmäßigen Abstand ganzer Sekunden; "
                           "die Tabelle der Einzelmessung setzt jeden Wert in die Zeile seiner Zeit."));
    if (!notice.isEmpty()) DialogService::instance().information(child, notice.join(QLatin1Char(' ')));
}

// "Sonden hinzufügen" needs only a test window. "Sonde entfernen" also needs a selected probe and
// more than one probe, so a test cannot lose its last probe this way. "Als Einzelmessung öffnen"
// needs a selected probe.
void AerationTestCommands::UpdateActions() {
    AerationTestWindow* window = ActiveTestWindow();
    TestAddProbes->setEnabled(window != nullptr);
    TestRemoveProbe->setEnabled(window && window->SelectedProbe() >= 0 && window->Test().probes.size() > 1);
    TestOpenAsSingle->setEnabled(window && window->SelectedProbe() >= 0);
}
