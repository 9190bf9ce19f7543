/*
 * Reads a text export or a pasted table and shows it in the import dialog, then hands an accepted
 * import on. FileImportExecute and OfferTablePaste both go through Prepare, which runs the reading
 * on a pool thread behind a window-modal busy window with a local event loop. ShowDialog then
 * either reports the error or opens a dialog that deletes itself on close. The dialog's accepted
 * signal leads to TakeImport, which makes a single-probe document through newDocument_ or opens a
 * test through openTest_.
 */
#include "ImportCommands.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QProgressDialog>
#include <QWidget>
#include <QtConcurrent>

#include "DialogService.h"
#include "HelpWindow.h"
#include "ImportDialog.h"
#include "ImportTarget.h"
#include "ImportedTest.h"
#include "InputFailure.h"
#include "MessageText.h"
#include "NativeFileNames.h"
#include "TMDIChild.h"
#include "TestFile.h"

namespace {

// Qt file-dialog filter syntax: entries are separated by ";;".
const QString kImportFilter =
    QStringLiteral("Text-Exporte (*.csv *.txt);;CSV-Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)");

}  // namespace

// Parented to the frame, so Qt deletes the commands with it; frame_ and folders_ are references
// and must outlive this object.
ImportCommands::ImportCommands(QWidget& frame, const AppFolders& folders,
                               std::function<TMDIChild*()> newDocument, OpenTestCommand openTest)
    : QObject(&frame),
      frame_(frame),
      folders_(folders),
      newDocument_(std::move(newDocument)),
      openTest_(std::move(openTest)) {}

void ImportCommands::FileImportExecute() {
    FileDialogRequest request;
    request.title = QStringLiteral("Importieren");
    request.directory = folders_.DataDir();
    request.fileName = importFileName_;
    request.filter = kImportFilter;
    const QStringList files = DialogService::instance().openFileNames(&frame_, request);
    if (files.isEmpty()) return;
    // Remembered before reading, so the next file dialog proposes this name even when the import
    // fails.
    importFileName_ = files.first();
    ImportFile(files.first());
}

ImportDialog* ImportCommands::ImportFile(const QString& fileName) {
    ImportDialog* dialog = nullptr;
    // The lambda sets dialog through its reference capture; it stays nullptr when reading was
    // cancelled or ShowDialog reported an error.
    RunInputStep(&frame_, FileReadFailure({FileNameForDisplay(fileName)}), [&] {
        std::optional<PreparedImport> prepared =
            Prepare(QFileInfo(fileName).fileName(),
                    [fileName](std::stop_token stop) { return PrepareFileImport(fileName, stop); });
        if (!prepared) return;
        dialog = ShowDialog(std::move(*prepared), fileName);
    });
    return dialog;
}

std::optional<PreparedImport> ImportCommands::Prepare(
    const QString& caption, std::function<PreparedImport(std::stop_token)> prepare) {
    // The work owns what it reads: after "Abbrechen" it ends on its own, its result unused.
    std::stop_source stop;
    QFutureWatcher<PreparedImport> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    // A range of 0 to 0 makes QProgressDialog show a busy indicator instead of a percentage.
    QProgressDialog busy(QStringLiteral("\"%1\" wird eingelesen …").arg(caption), QStringLiteral("Abbrechen"),
                         0, 0, &frame_);
    busy.setObjectName(QStringLiteral("ImportProgress"));
    busy.setWindowTitle(QStringLiteral("Importieren"));
    busy.setWindowModality(Qt::WindowModal);
    // With maximum 0, setValue(0) reaches the maximum; auto-reset and auto-close would then hide
    // the window at once.
    busy.setAutoClose(false);
    busy.setAutoReset(false);
    // The busy window only appears if reading takes longer than kBusyDelay.
    busy.setMinimumDuration(kBusyDelay);
    const auto stopReading = [&stop, &loop] {
        stop.request_stop();
        loop.quit();
    };
    // "Abbrechen", Esc or the window's close button.
    connect(&busy, &QProgressDialog::canceled, &loop, stopReading);
    // Esc and the close button reject the dialog without emitting canceled, so both signals stop
    // the work.
    connect(&busy, &QDialog::rejected, &loop, stopReading);
    watcher.setFuture(QtConcurrent::run(
        [prepare = std::move(prepare), token = stop.get_token()] { return prepare(token); }));
    busy.setValue(0);
    // The frame keeps painting meanwhile; the busy window keeps its input away.
    if (!watcher.isFinished()) loop.exec();
    // After a cancel the result is dropped and the unfinished work is not waited for.
    if (stop.stop_requested()) return std::nullopt;
    // The loop quits only on finished or cancel, so this returns at once and guarantees the result
    // is ready.
    watcher.waitForFinished();
    return watcher.result();
}

bool ImportCommands::OfferTablePaste(const QString& text) {
    // Text with a single column goes to the ordinary paste.
    if (!HasSeveralColumns(text)) return false;
    enum Answer { Import, AsOneColumn, Cancel };
    const int answer = DialogService::instance().choose(
        &frame_,
        QStringLiteral("Die Zwischenablage enthält eine Tabelle mit mehreren Spalten.\n"
                       "Sie kann importiert (Dialog \"Importieren\") oder wie eine Spalte von Messwerten "
                       "in die Tabelle eingefügt werden."),
        {QStringLiteral("Importieren..."), QStringLiteral("Als eine Spalte einfügen"),
         QStringLiteral("Abbrechen")});
    if (answer == AsOneColumn) return false;
    // Cancel and any other answer return true, so the caller pastes nothing.
    if (answer != Import) return true;
    std::optional<PreparedImport> prepared = Prepare(
        QStringLiteral("Zwischenablage"),
        [source = ClipboardImportSource(text)](std::stop_token stop) { return PrepareImport(source, stop); });
    // An empty source file means no file name in error messages and no proposed save name.
    if (prepared) ShowDialog(std::move(*prepared), QString());
    return true;
}

ImportDialog* ImportCommands::ShowDialog(PreparedImport prepared, const QString& sourceFile) {
    // A file that cannot be read, a text without any table (empty, binary, no numbers): nothing
    // that a setting could mend.
    if (prepared.error || !prepared.result) {
        // A missing result without an error gives an empty reason.
        const QString why = prepared.error ? QString::fromStdString(MessageText(*prepared.error)) : QString();
        // The message names the file that it is about; a pasted table has none.
        const QString text =
            sourceFile.isEmpty() ? why : FileReadFailure({FileNameForDisplay(sourceFile)}) + u'\n' + why;
        DialogService::instance().error(&frame_, text);
        return nullptr;
    }
    auto* dialog = new ImportDialog(std::move(prepared.source), &frame_, std::move(prepared.result));
    // The returned pointer is only valid until the dialog is closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the dialog as context, the connection ends when the dialog is deleted.
    connect(dialog, &ImportDialog::helpRequested, dialog,
            [this, dialog](int helpContext) { ShowHelp(*dialog, helpContext); });
    connect(dialog, &QDialog::accepted, this, [this, dialog, sourceFile] {
        if (const auto result = dialog->importResult(); result && result->ok())
            TakeImport(*result, sourceFile);
    });
    dialog->setWindowModality(Qt::WindowModal);
    // show() returns at once; TakeImport runs later from the accepted signal.
    dialog->show();
    return dialog;
}

void ImportCommands::TakeImport(const ImportResult& result, const QString& sourceFile) {
    // "logger.csv" proposes "logger.vyr" or "logger.vyrm" beside it.
    const auto besideSource = [&sourceFile](const QString& suffix) {
        // A clipboard import has no source, so no name is proposed.
        if (sourceFile.isEmpty()) return QString();
        const QFileInfo source(sourceFile);
        // completeBaseName drops only the last suffix: "/d/a.b.csv" with "vyr" gives "/d/a.b.vyr".
        return source.path() + QLatin1Char('/') + source.completeBaseName() + QLatin1Char('.') + suffix;
    };
    if (TargetOf(result) == ImportTarget::SingleProbeDocument) {
        // Only the first probe of the result is used.
        const ProbeRecord record = ImportedProbeRecord(result, result.probes.front());
        // When newDocument_ returns nullptr, the import is dropped.
        if (TMDIChild* child = newDocument_()) {
            child->ShowNewRecord(record.d);
            child->setProposedFileName(besideSource(QStringLiteral("vyr")));
        }
    } else {
        openTest_(ImportedTest(result), besideSource(QStringLiteral("vyrm")));
    }
}

void ImportCommands::ShowHelp(QWidget& dialog, int helpContext) {
    // A window of the dialog's own: the dialog blocks the frame and its windows while it is open.
    auto* help = dialog.findChild<HelpWindow*>();
    if (!help) {
        help = new HelpWindow(&dialog);
        help->move(dialog.frameGeometry().topLeft() + QPoint(40, 40));
    }
    // No separator is inserted, so ProgramPath must end in one.
    const QString manual = folders_.ProgramPath() + QString::fromLatin1(kManualFileName);
    if (!help->showTopic(manual, helpContext))
        DialogService::instance().error(
            &dialog, QStringLiteral("Das Handbuch \"%1\" wurde nicht gefunden.").arg(manual));
}
