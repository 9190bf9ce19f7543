#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QStringList>
#include <memory>
#include <stop_token>

#include "ImportSource.h"
#include "Importer.h"

class DroppedRowsModel;
class ImportPresetBar;
class ImportPreviewChart;
class ImportSettingsPanel;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class RawLinesView;
class ReadingsTableModel;

// The dialog "Importieren": the first lines of a file (or of a clipboard text) as they are, the
// settings of the import with what the detection chose, the readings as a table and a chart of
// each probe's series, the dropped rows and the notes. A changed setting imports the text again
// after a short pause, so that typing goes on undisturbed, and off the GUI thread: meanwhile the
// dialog shows that it is busy, a newer change replaces the running import, and "Abbrechen"
// stops it. "Übernehmen" accepts an import that succeeded; "Abbrechen" leaves everything as it was.
class ImportDialog : public QDialog {
    Q_OBJECT
  public:
    // The topic of the manual on importing.
    static constexpr int kHelpContext = 1301;
    // Pause after a change before the text is imported again, ms.
    static constexpr int kReparseDelay = 250;

    // Shows `first`, the import of the source with the detection alone, when it is given; else
    // imports the source at once.
    explicit ImportDialog(ImportSource source, QWidget* parent = nullptr,
                          std::shared_ptr<const ImportResult> first = nullptr);
    ~ImportDialog() override;

    // The import with the settings as they stand (a failed one carries its message).
    std::shared_ptr<const ImportResult> importResult() const { return result_; }
    const ImportSource& source() const { return source_; }

    // Imports the text again with the settings as they stand, at once, and waits for it.
    void Reparse();
    // Whether a changed setting waits for its import.
    bool reparsePending() const;
    // Whether an import runs off the GUI thread (the dialog shows that it is busy).
    bool importRunning() const { return running_; }
    // Waits for a running import and shows it.
    void waitForImport();

    ImportSettingsPanel* settingsPanel() const { return settings_; }
    ImportPresetBar* presetBar() const { return presets_; }
    RawLinesView* rawLines() const { return raw_; }
    ReadingsTableModel* readingsModel() const { return readings_; }
    DroppedRowsModel* droppedModel() const { return dropped_; }
    ImportPreviewChart* chart() const { return chart_; }
    QLabel* statusLabel() const { return lbStatus; }
    QProgressBar* busyIndicator() const { return busy_; }
    QPushButton* acceptButton() const { return btnAccept; }

  public slots:
    // Takes the import once it succeeded; a pending or running import is waited for first.
    void accept() override;
    // Stops a running import and leaves everything as it was.
    void reject() override;

  signals:
    // F1 or "Hilfe": the manual at a topic.
    void helpRequested(int helpContext);

  private:
    QWidget* CreateDroppedArea();
    QWidget* CreateReadingsArea();
    void ScheduleReparse();
    // Starts the import with the settings as they stand off the GUI thread.
    void StartImport();
    // Shows the import that the worker finished, unless a newer one replaced it.
    void FinishImport();
    void ShowImport(std::shared_ptr<const ImportResult> result, const ImportSettings& settings);
    void ShowResult(bool encodingChanged);
    void ShowBusy(bool busy);
    QStringList ColumnLabels() const;
    QString SummaryText() const;

    ImportSource source_;  // its bytes are held by bytes_, which the worker shares
    std::shared_ptr<const std::string> bytes_;
    std::shared_ptr<const ImportResult> result_;
    QFutureWatcher<std::shared_ptr<const ImportResult>>* watcher_ = nullptr;
    std::stop_source stop_;           // of the running import
    ImportSettings runningSettings_;  // the settings of the running import
    bool running_ = false;
    bool acceptWhenDone_ = false;                // "Übernehmen" waits for the running import
    std::optional<TextEncoding> shownEncoding_;  // the encoding of the lines shown
    QStringList columns_;                        // the column labels offered

    ImportPresetBar* presets_ = nullptr;
    ImportSettingsPanel* settings_ = nullptr;
    RawLinesView* raw_ = nullptr;
    ReadingsTableModel* readings_ = nullptr;
    DroppedRowsModel* dropped_ = nullptr;
    ImportPreviewChart* chart_ = nullptr;
    QTableView* GridReadings = nullptr;
    QTableView* GridDropped = nullptr;
    QGroupBox* droppedBox_ = nullptr;
    QLabel* lbNotes = nullptr;
    QLabel* lbStatus = nullptr;
    QProgressBar* busy_ = nullptr;
    QPushButton* btnAccept = nullptr;
    QTimer* reparseTimer_ = nullptr;
};
