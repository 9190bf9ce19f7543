#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMdiSubWindow;
class TMainForm;
class AerationTestWindow;
struct MultiProbeTest;

// The frame's commands for tests of several probes: "Neu" → "Versuch mit mehreren Sonden", the
// "&Versuch" menu of an active test window ("Sonden hinzufügen...", "Sonde entfernen", "Als
// Einzelmessung öffnen") and the test report under "Drucken" and "Druckvorschau". The frame owns
// it and asks it for what concerns test windows.
class AerationTestCommands : public QObject {
    Q_OBJECT
  public:
    // Makes the commands and puts them into the frame's menus ("&Neu" becomes a submenu with
    // "&Einzelmessung", which is FileNew, and "&Versuch mit mehreren Sonden").
    explicit AerationTestCommands(TMainForm& frame);

    QAction* FileNewSingle = nullptr;     // "&Einzelmessung": FileNew from the submenu
    QAction* FileNewTest = nullptr;       // "&Versuch mit mehreren Sonden"
    QAction* TestAddProbes = nullptr;     // "Sonden &hinzufügen..."
    QAction* TestRemoveProbe = nullptr;   // "Sonde &entfernen"
    QAction* TestOpenAsSingle = nullptr;  // "Als &Einzelmessung öffnen"
    QAction* FilePrintTest = nullptr;     // "&Versuch..." under "Drucken"
    QAction* FilePreviewTest = nullptr;   // "Versuch..." under "Druckvorschau"
    QMenu* MenuNew = nullptr;             // "&Neu"
    QMenu* MenuTest = nullptr;            // "&Versuch", merged while a test window is active

    // A new empty test window, captioned by the count of open windows as a new document is.
    AerationTestWindow* NewTest();
    // Opens a test file in a new test window; a file that cannot be read leaves no window behind.
    AerationTestWindow* OpenTestFile(const QString& fileName);
    // A new test window showing a test that has no file yet (from an import), captioned `title`;
    // it counts as changed, so closing it asks first.
    AerationTestWindow* OpenTest(const MultiProbeTest& test, const QString& title);

    // Enables the commands for the active window.
    void UpdateActions();

  private:
    QMdiSubWindow* AddTestWindow(AerationTestWindow* window);
    void AddProbesExecute();
    void RemoveProbeExecute();
    void OpenAsSingleExecute();

    TMainForm& frame_;
    QString addFileName_;  // the first file added last, proposed again by "Sonden hinzufügen..."
};
