#include "AerationTestCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "AerationTestWindow.h"
#include "DialogService.h"
#include "ModifiedFlag.h"
#include "MultiProbeTest.h"
#include "NativeFileNames.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TestFile.h"

namespace {

QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                   const QString& longHint) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) action->setToolTip(hint);
    action->setStatusTip(longHint.isEmpty() ? hint : longHint);
    return action;
}

}  // namespace

AerationTestCommands::AerationTestCommands(TMainForm& frame) : QObject(&frame), frame_(frame) {
    FileNewSingle = NewAction(
        this, "FileNewSingle",
        QStringLiteral("&Einzelmessung\t") + frame.FileNew->shortcut().toString(QKeySequence::NativeText),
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
    FilePrintTest = NewAction(this, "FilePrintTest", QStringLiteral("&Versuch..."), QString(),
                              QStringLiteral("Den Bericht des Versuchs mit mehreren Sonden drucken"));
    FilePreviewTest = NewAction(this, "FilePreviewTest", QStringLiteral("Versuch..."), QString(),
                                QStringLiteral("Den Bericht des Versuchs mit mehreren Sonden anzeigen"));
    for (QAction* a : {FileNewSingle, FileNewTest})
        a->setProperty("category", QStringLiteral("Datei"));
    for (QAction* a : {TestAddProbes, TestRemoveProbe, TestOpenAsSingle})
        a->setProperty("category", QStringLiteral("Versuch"));
    for (QAction* a : {FilePrintTest, FilePreviewTest})
        a->setProperty("category", QStringLiteral("Datei"));

    // "&Neu" becomes a submenu; FileNew keeps its shortcut on the frame.
    MenuNew = new QMenu(QStringLiteral("&Neu"), frame.MenuFile);
    MenuNew->setObjectName(QStringLiteral("MenuNew"));
    MenuNew->menuAction()->setStatusTip(frame.FileNew->statusTip());
    MenuNew->menuAction()->setIcon(frame.FileNew->icon());
    MenuNew->addActions({FileNewSingle, FileNewTest});
    frame.MenuFile->insertAction(frame.FileNew, MenuNew->menuAction());
    frame.MenuFile->removeAction(frame.FileNew);
    frame.addActions({frame.FileNew, FileNewTest});
    frame.FilePrint->addAction(FilePrintTest);
    frame.FilePreview->addAction(FilePreviewTest);

    MenuTest = new QMenu(QStringLiteral("&Versuch"), &frame);
    MenuTest->setObjectName(QStringLiteral("MenuVersuch"));
    MenuTest->addActions({TestAddProbes, TestRemoveProbe});
    MenuTest->addSeparator();
    MenuTest->addAction(TestOpenAsSingle);
    connect(MenuTest, &QMenu::aboutToShow, this, &AerationTestCommands::UpdateActions);

    connect(FileNewSingle, &QAction::triggered, frame.FileNew, &QAction::trigger);
    connect(FileNewTest, &QAction::triggered, this, &AerationTestCommands::NewTest);
    connect(TestAddProbes, &QAction::triggered, this, &AerationTestCommands::AddProbesExecute);
    connect(TestRemoveProbe, &QAction::triggered, this, &AerationTestCommands::RemoveProbeExecute);
    connect(TestOpenAsSingle, &QAction::triggered, this, &AerationTestCommands::OpenAsSingleExecute);
    for (auto [action, preview] : {std::pair{FilePrintTest, false}, std::pair{FilePreviewTest, true}})
        connect(action, &QAction::triggered, this, [this, preview] {
            if (AerationTestWindow* window = frame_.ActiveTestWindow())
                window->PrintReport(ReportKind::Test, preview);
        });
}

QMdiSubWindow* AerationTestCommands::AddTestWindow(AerationTestWindow* window) {
    return frame_.AddDocumentWindow(window);
}

AerationTestWindow* AerationTestCommands::NewTest() {
    auto* window = new AerationTestWindow;
    AddTestWindow(window);
    window->setWindowTitle(
        DocumentCaption(QStringLiteral("Noname%1").arg(frame_.MdiArea()->subWindowList().size())));
    frame_.UpdateActions();
    return window;
}

AerationTestWindow* AerationTestCommands::OpenTestFile(const QString& fileName) {
    // The file is read before its window joins the others, so that a failed open leaves the
    // windows, the active one's state and the frame's title as they were. The unshown window
    // belongs to the frame meanwhile, which its messages then stand in front of.
    auto* window = new AerationTestWindow(&frame_);
    if (!window->ReadFile(fileName)) {
        delete window;
        return nullptr;
    }
    AddTestWindow(window);
    frame_.UpdateActions();
    return window;
}

AerationTestWindow* AerationTestCommands::OpenTest(const MultiProbeTest& test, const QString& title) {
    auto* window = new AerationTestWindow;
    AddTestWindow(window);
    // The caption first, so that its frame shows the change that follows.
    window->setWindowTitle(DocumentCaption(title));
    window->SetTest(test, true);
    frame_.UpdateActions();
    return window;
}

void AerationTestCommands::AddProbesExecute() {
    AerationTestWindow* window = frame_.ActiveTestWindow();
    if (!window) return;
    FileDialogRequest request;
    request.title = QStringLiteral("Sonden hinzufügen");
    request.directory = frame_.Folders().DataDir();
    request.fileName = addFileName_;
    request.filter = QStringLiteral("VYR-Dateien (*.vyr);;Alle Dateien (*)");
    request.defaultSuffix = QStringLiteral("vyr");
    request.multiple = true;
    const QStringList files = DialogService::instance().openFileNames(&frame_, request);
    if (files.isEmpty()) return;
    addFileName_ = files.first();
    window->AddProbesFromFiles(files);
    UpdateActions();
}

void AerationTestCommands::RemoveProbeExecute() {
    if (AerationTestWindow* window = frame_.ActiveTestWindow()) window->RemoveSelectedProbe();
    UpdateActions();
}

void AerationTestCommands::OpenAsSingleExecute() {
    AerationTestWindow* window = frame_.ActiveTestWindow();
    if (!window) return;
    const std::optional<ProbeRecord> record = window->SelectedProbeRecord();
    if (!record) return;
    const ProbeSeries& probe = window->Test().probes[static_cast<std::size_t>(window->SelectedProbe())];
    const QString name = QString::fromStdString(probe.name);

    auto* child = new TMDIChild;
    frame_.AddDocumentWindow(child);
    child->ShowRecord(record->d, record->readings);
    child->setWindowTitle(DocumentCaption(QStringLiteral("%1 aus %2").arg(name, window->DocumentName())));
    // Saving proposes a name of its own beside the test: "versuch4_S4.vyr".
    const QFileInfo test(window->FileId());
    child->setProposedFileName(window->FileId().isEmpty()
                                   ? frame_.Folders().DataDir() + QLatin1Char('/') + FileBaseNameOf(name) +
                                         QStringLiteral(".vyr")
                                   : test.path() + QLatin1Char('/') + test.completeBaseName() +
                                         QLatin1Char('_') + FileBaseNameOf(name) + QStringLiteral(".vyr"));
    frame_.UpdateActions();

    QStringList notice;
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

void AerationTestCommands::UpdateActions() {
    AerationTestWindow* window = frame_.ActiveTestWindow();
    for (QAction* a : {TestAddProbes, FilePrintTest, FilePreviewTest})
        a->setEnabled(window != nullptr);
    TestRemoveProbe->setEnabled(window && window->SelectedProbe() >= 0 && window->Test().probes.size() > 1);
    TestOpenAsSingle->setEnabled(window && window->SelectedProbe() >= 0);
}
