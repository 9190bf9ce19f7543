#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class AerationTestWindow;
class DocumentHost;
class TMDIChild;
struct MultiProbeTest;

// The frame's commands for tests of several probes: "Neu" → "Versuch mit mehreren Sonden" and
// the "&Versuch" menu of an active test window ("Sonden hinzufügen...", "Sonde entfernen", "Als
// Einzelmessung öffnen"), which every test window it makes has as its document menu. The frame
// owns it and puts its "&Neu" menu into "&Datei" and the shortcut of "&Versuch mit mehreren
// Sonden" onto itself.
class AerationTestCommands : public QObject {
    Q_OBJECT
  public:
    // Makes a new measurement window of the frame, shown and active (for "Als Einzelmessung öffnen").
    using NewMeasurementWindow = std::function<TMDIChild*()>;
    // `fileNew` is the frame's "&Neu" command, which "&Einzelmessung" triggers and whose shortcut
    // and picture it shows; `frame` is where the menus belong.
    AerationTestCommands(DocumentHost& host, QWidget& frame, QAction& fileNew,
                         NewMeasurementWindow newMeasurementWindow);

    QAction* FileNewSingle = nullptr;     // "&Einzelmessung": FileNew from the submenu
    QAction* FileNewTest = nullptr;       // "&Versuch mit mehreren Sonden"
    QAction* TestAddProbes = nullptr;     // "Sonden &hinzufügen..."
    QAction* TestRemoveProbe = nullptr;   // "Sonde &entfernen"
    QAction* TestOpenAsSingle = nullptr;  // "Als &Einzelmessung öffnen"
    QMenu* MenuNew = nullptr;             // "&Neu"
    QMenu* MenuTest = nullptr;            // "&Versuch", merged while a test window is active

    // A new empty test window that is not shown yet, with the "&Versuch" menu and, when `caption`
    // is set, a caption of "Noname<n>" as the frame will count it once the window was added.
    AerationTestWindow* MakeTestWindow(QWidget* parent, bool caption);
    // A new empty test window, captioned by the count of open windows as a new document is.
    AerationTestWindow* NewTest();
    // A new test window showing a test that has no file yet (from an import), captioned `title`;
    // it counts as changed, so closing it asks first.
    AerationTestWindow* OpenTest(const MultiProbeTest& test, const QString& title);
    // Opens an imported test with several probes; its first save proposes `proposedFileName`,
    // or a name of its own in the data folder when that is empty.
    void OpenImportedTest(const MultiProbeTest& test, const QString& proposedFileName);

    // Enables the commands for the active window.
    void UpdateActions();

  private:
    AerationTestWindow* ActiveTestWindow() const;
    void AddProbesExecute();
    void RemoveProbeExecute();
    void OpenAsSingleExecute();

    DocumentHost& host_;
    NewMeasurementWindow newMeasurementWindow_;
    QString addFileName_;  // the first file added last, proposed again by "Sonden hinzufügen..."
};
