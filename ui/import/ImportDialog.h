#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "ImportSource.h"
#include "Importer.h"

class DroppedRowsModel;
class ImportPresetBar;
class ImportPreviewChart;
class ImportSettingsPanel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class RawLinesView;
class ReadingsTableModel;

// The dialog "Importieren": the first lines of a file (or of a clipboard text) as they are, the
// settings of the import with what the detection chose, the readings as a table and a chart of
// each probe's series, the dropped rows and the notes. A changed setting imports the text again
// after a short pause, so that typing goes on undisturbed. "Übernehmen" accepts an import that
// succeeded; "Abbrechen" leaves everything as it was.
class ImportDialog : public QDialog {
    Q_OBJECT
  public:
    // The topic of the manual on importing.
    static constexpr int kHelpContext = 1301;
    // Pause after a change before the text is imported again, ms.
    static constexpr int kReparseDelay = 250;

    explicit ImportDialog(ImportSource source, QWidget* parent = nullptr);
    ~ImportDialog() override;

    // The import with the settings as they stand (a failed one carries its message).
    std::shared_ptr<const ImportResult> importResult() const { return result_; }
    const ImportSource& source() const { return source_; }

    // Imports the text again with the settings as they stand, at once.
    void Reparse();
    // Whether a changed setting waits for its import.
    bool reparsePending() const;

    ImportSettingsPanel* settingsPanel() const { return settings_; }
    ImportPresetBar* presetBar() const { return presets_; }
    RawLinesView* rawLines() const { return raw_; }
    ReadingsTableModel* readingsModel() const { return readings_; }
    DroppedRowsModel* droppedModel() const { return dropped_; }
    ImportPreviewChart* chart() const { return chart_; }
    QLabel* statusLabel() const { return lbStatus; }
    QPushButton* acceptButton() const { return btnAccept; }

  public slots:
    // Takes the import once it succeeded; a pending change is imported first.
    void accept() override;

  signals:
    // F1 or "Hilfe": the manual at a topic.
    void helpRequested(int helpContext);

  private:
    QWidget* CreateDroppedArea();
    QWidget* CreateReadingsArea();
    void ScheduleReparse();
    void ShowResult(bool encodingChanged);
    QStringList ColumnLabels() const;
    QString SummaryText() const;

    ImportSource source_;
    std::shared_ptr<const ImportResult> result_;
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
    QPushButton* btnAccept = nullptr;
    QTimer* reparseTimer_ = nullptr;
};
