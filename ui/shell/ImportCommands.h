#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <stop_token>

#include "AppFolders.h"
#include "ImportSource.h"
#include "Importer.h"
#include "MultiProbeTest.h"

class ImportDialog;
class QWidget;
class TMDIChild;

// The frame's import commands: "Datei → Importieren...", a text export chosen in the open dialog,
// a table of several columns pasted into a document. Each shows the import dialog (window-modal
// to the frame); "Übernehmen" turns the import into a single-probe document or a test with several
// probes, "Abbrechen" leaves everything as it was.
class ImportCommands : public QObject {
    Q_OBJECT
  public:
    // `newDocument` makes a new document window of the frame, shown and active; `openTest` opens a
    // test with several probes, whose first save proposes the name given with it (empty: none).
    using OpenTestCommand = std::function<void(const MultiProbeTest& test, const QString& proposedFileName)>;
    ImportCommands(QWidget& frame, const AppFolders& folders, std::function<TMDIChild*()> newDocument,
                   OpenTestCommand openTest);

    // The file dialog for a text export, then the import dialog on the chosen file.
    void FileImportExecute();
    // The import dialog on a file; a file that cannot be read or holds no table gets its message
    // and no dialog. The file is read and first imported off the GUI thread, meanwhile a window
    // "Importieren" (ImportProgress) shows that it is busy and offers "Abbrechen", which leaves
    // everything as it was. The dialog shown, or nullptr.
    ImportDialog* ImportFile(const QString& fileName);
    // A clipboard text of several columns: asks whether to import it ("Importieren...", which shows
    // the dialog on it), to paste it as one column ("Als eine Spalte einfügen") or to leave it
    // ("Abbrechen"). false when the text is no such table or is to be pasted as usual; true when
    // the import took it or the user cancelled (then nothing changes).
    bool OfferTablePaste(const QString& text);
    // What "Übernehmen" does with an import that succeeded. The new document's first save
    // proposes the source's name in its folder; one from the clipboard (no file) is named as a
    // new document is.
    void TakeImport(const ImportResult& result, const QString& sourceFile = QString());

    // Pause before the busy window shows, ms: a file that is read faster shows none.
    static constexpr int kBusyDelay = 400;

  private:
    // Runs `prepare` off the GUI thread while the busy window is up; nothing when it was stopped.
    std::optional<PreparedImport> Prepare(const QString& caption,
                                          std::function<PreparedImport(std::stop_token)> prepare);
    ImportDialog* ShowDialog(PreparedImport prepared, const QString& sourceFile);
    void ShowHelp(QWidget& dialog, int helpContext);

    QWidget& frame_;
    const AppFolders& folders_;
    std::function<TMDIChild*()> newDocument_;
    OpenTestCommand openTest_;
    QString importFileName_;  // the import's file dialog: the name from its previous use
};
