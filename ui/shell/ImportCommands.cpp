#include "ImportCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

#include "DialogService.h"
#include "HelpWindow.h"
#include "ImportDialog.h"
#include "ImportTarget.h"
#include "ImportedTest.h"
#include "InputFailure.h"
#include "NativeFileNames.h"
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TestFile.h"

namespace {

const QString kImportFilter =
    QStringLiteral("Text-Exporte (*.csv *.txt);;CSV-Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)");

}  // namespace

ImportCommands::ImportCommands(QWidget& frame, const AppFolders& folders,
                               std::function<TMDIChild*()> newDocument,
                               std::function<void(const MultiProbeTest&)> openTest)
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
    importFileName_ = files.first();
    ImportFile(files.first());
}

ImportDialog* ImportCommands::ImportFile(const QString& fileName) {
    ImportDialog* dialog = nullptr;
    RunInputStep(&frame_, FileReadFailure({FileNameForDisplay(fileName)}), [&] {
        ImportSource source;
        QString error;
        if (!ReadImportSource(fileName, source, error)) {
            DialogService::instance().error(&frame_, error);
            return;
        }
        dialog = ShowDialog(std::move(source));
    });
    return dialog;
}

bool ImportCommands::OfferTablePaste(const QString& text) {
    if (!HasSeveralColumns(text)) return false;
    if (!DialogService::instance().confirm(
            &frame_,
            QStringLiteral("Die Zwischenablage enthält eine Tabelle mit mehreren Spalten.\n"
                           "Mit \"OK\" wird sie importiert (Dialog \"Importieren\"), mit "
                           "\"Abbrechen\" wie eine Spalte von Messwerten in die Tabelle eingefügt.")))
        return false;
    ShowDialog(ClipboardImportSource(text));
    return true;
}

ImportDialog* ImportCommands::ShowDialog(ImportSource source) {
    auto* dialog = new ImportDialog(std::move(source), &frame_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const std::shared_ptr<const ImportResult> first = dialog->importResult();
    // A text without any table (empty, binary, no numbers) has nothing that a setting could mend.
    if (!first->shapeFound) {
        DialogService::instance().error(&frame_, QString::fromStdString(first->error));
        delete dialog;
        return nullptr;
    }
    connect(dialog, &ImportDialog::helpRequested, dialog,
            [this, dialog](int helpContext) { ShowHelp(*dialog, helpContext); });
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const auto result = dialog->importResult(); result && result->ok()) TakeImport(*result);
    });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

void ImportCommands::TakeImport(const ImportResult& result) {
    if (TargetOf(result) == ImportTarget::SingleProbeDocument) {
        const ImportedRecord record = ImportedProbeRecord(result, result.probes.front());
        if (TMDIChild* child = newDocument_()) child->ShowNewRecord(record.d);
    } else {
        openTest_(ImportedTest(result));
    }
}

void ImportCommands::ShowHelp(QWidget& dialog, int helpContext) {
    // A window of the dialog's own: the dialog blocks the frame and its windows while it is open.
    auto* help = dialog.findChild<HelpWindow*>();
    if (!help) {
        help = new HelpWindow(&dialog);
        help->move(dialog.frameGeometry().topLeft() + QPoint(40, 40));
    }
    const QString manual = folders_.ProgramPath() + QString::fromLatin1(kManualFileName);
    if (!help->showTopic(manual, helpContext))
        DialogService::instance().error(
            &dialog, QStringLiteral("Das Handbuch \"%1\" wurde nicht gefunden.").arg(manual));
}
