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
#include "TMDIChild.h"
#include "TMainForm.h"
#include "TestFile.h"

namespace {

const QString kImportFilter =
    QStringLiteral("Text-Exporte (*.csv *.txt);;CSV-Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)");

}  // namespace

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
    importFileName_ = files.first();
    ImportFile(files.first());
}

ImportDialog* ImportCommands::ImportFile(const QString& fileName) {
    ImportSource source;
    QString error;
    if (!ReadImportSource(fileName, source, error)) {
        DialogService::instance().error(&frame_, error);
        return nullptr;
    }
    return ShowDialog(std::move(source), fileName);
}

bool ImportCommands::OfferTablePaste(const QString& text) {
    if (!HasSeveralColumns(text)) return false;
    if (!DialogService::instance().confirm(
            &frame_,
            QStringLiteral("Die Zwischenablage enthält eine Tabelle mit mehreren Spalten.\n"
                           "Mit \"OK\" wird sie importiert (Dialog \"Importieren\"), mit "
                           "\"Abbrechen\" wie eine Spalte von Messwerten in die Tabelle eingefügt.")))
        return false;
    ShowDialog(ClipboardImportSource(text), QString());
    return true;
}

ImportDialog* ImportCommands::ShowDialog(ImportSource source, const QString& sourceFile) {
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
    connect(dialog, &QDialog::accepted, this, [this, dialog, sourceFile] {
        if (const auto result = dialog->importResult(); result && result->ok())
            TakeImport(*result, sourceFile);
    });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

void ImportCommands::TakeImport(const ImportResult& result, const QString& sourceFile) {
    // "logger.csv" proposes "logger.vyr" or "logger.vyrm" beside it.
    const auto besideSource = [&sourceFile](const QString& suffix) {
        if (sourceFile.isEmpty()) return QString();
        const QFileInfo source(sourceFile);
        return source.path() + QLatin1Char('/') + source.completeBaseName() + QLatin1Char('.') + suffix;
    };
    if (TargetOf(result) == ImportTarget::SingleProbeDocument) {
        const ImportedRecord record = ImportedProbeRecord(result, result.probes.front());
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
    const QString manual = folders_.ProgramPath() + QString::fromLatin1(kManualFileName);
    if (!help->showTopic(manual, helpContext))
        DialogService::instance().error(
            &dialog, QStringLiteral("Das Handbuch \"%1\" wurde nicht gefunden.").arg(manual));
}
