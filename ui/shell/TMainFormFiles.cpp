// The frame's file commands: new documents, opening (by the file's content), dropping, saving.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "AerationTestCommands.h"
#include "AerationTestWindow.h"
#include "DialogService.h"
#include "DocumentFiles.h"
#include "FileKind.h"
#include "ImportCommands.h"
#include "ImportSource.h"
#include "ModifiedFlag.h"
#include "NativeFileNames.h"
#include "RecentFilesMenu.h"
#include "TMDIChild.h"
#include "TMainForm.h"

namespace {

// CSV and text files are a meter's exports, which the import reads.
const QString kOpenFilter = QStringLiteral(
    "VYR-Dateien (*.vyr *.vyrm);;Einzelmessungen (*.vyr);;VYR-Versuche (*.vyrm);;CSV-Dateien (*.csv);;"
    "Textdateien (*.txt);;Alle Dateien (*)");

// The file of a document window; empty for a document without one.
QString FileIdOf(const QMdiSubWindow* sub) {
    const auto* document = qobject_cast<const DocumentWindow*>(sub->widget());
    return document ? document->FileId() : QString();
}

}  // namespace

TMDIChild* TMainForm::MakeMeasurementWindow(QWidget* parent) {
    auto* child = new TMDIChild(parent);
    // A table of several columns pasted into the concentration table is offered to the import.
    child->setTablePasteOffer([this](const QString& text) { return FImport->OfferTablePaste(text); });
    return child;
}

TMDIChild* TMainForm::NewMeasurementWindow() {
    TMDIChild* child = MakeMeasurementWindow();
    AddDocumentWindow(child);
    // Named by the count of open windows, the new one included, unless another window bears that name.
    child->setWindowTitle(DocumentCaption(NewDocumentName(0)));
    return child;
}

DocumentWindow* TMainForm::MakeWindowForFile(const QString& fileName, QWidget* parent) {
    // A test of several probes starts with the caption of a new test; a measurement without one.
    if (IsTestFile(FileNamePath(fileName))) return FTestCommands->MakeTestWindow(parent, true);
    return MakeMeasurementWindow(parent);
}

QString TMainForm::NewDocumentName(int windowsToCome) const {
    QStringList taken;
    for (QMdiSubWindow* sub : FMdiArea->subWindowList())
        if (sub->widget()) taken.append(QString(sub->widget()->windowTitle()).remove(QStringLiteral("[*]")));
    int number = DocumentCount() + windowsToCome;
    while (taken.contains(UnnamedDocumentName(number)))
        ++number;
    return UnnamedDocumentName(number);
}

QMdiSubWindow* TMainForm::SubWindowOfFile(const QString& fileName) const {
    for (QMdiSubWindow* sub : FMdiArea->subWindowList()) {
        const QString fileId = FileIdOf(sub);
        if (!fileId.isEmpty() && SameFile(fileId, fileName)) return sub;
    }
    return nullptr;
}

QMdiSubWindow* TMainForm::ActivateOpenFile(const QString& fileName) {
    // A second window of one file would save over the first one's saves.
    QMdiSubWindow* open = SubWindowOfFile(fileName);
    if (!open) return nullptr;
    if (open->isMinimized()) open->showNormal();
    FMdiArea->setActiveSubWindow(open);
    return open;
}

bool TMainForm::OpenFile(const QString& fileName) {
    if (IsImportFileName(fileName)) return FImport->ImportFile(fileName) != nullptr;
    if (QMdiSubWindow* open = ActivateOpenFile(fileName)) {
        // Listed by the name its window knows it by.
        FRecentMenu->add(FileIdOf(open));
        UpdateActions();
        return true;
    }
    // The file is read before its window joins the others, so that a failed open leaves the
    // windows, the active one's state and the frame's title as they were. The unshown document
    // belongs to the frame meanwhile, which its messages then stand in front of.
    DocumentWindow* document = MakeWindowForFile(fileName, this);
    if (!document->ReadFile(fileName)) {
        delete document;
        return false;
    }
    AddDocumentWindow(document);
    FRecentMenu->add(fileName);
    UpdateActions();
    return true;
}

void TMainForm::DropFiles(const QStringList& fileNames) {
    if (fileNames.isEmpty()) return;
    if (IsImportFileName(fileNames.first())) {
        FImport->ImportFile(fileNames.first());
        return;
    }
    if (ActivateOpenFile(fileNames.first())) return;
    DocumentWindow* document = MakeWindowForFile(fileNames.first(), nullptr);
    AddDocumentWindow(document);
    // On failure the empty window stays, as it is.
    if (document->ReadFile(fileNames.first())) FSeriesNote->setText(document->StatusNote());
}

void TMainForm::RecentItemClick(const QString& fileName) {
    // A file that opens becomes the newest of the list; one that cannot be read leaves it.
    if (OpenFile(fileName))
        FRecentMenu->moveToNewest(fileName);
    else
        FRecentMenu->remove(fileName);
    UpdateActions();
}

void TMainForm::FileNewExecute() {
    NewMeasurementWindow();
}

void TMainForm::FileOpenExecute() {
    FileDialogRequest request;
    request.title = QStringLiteral("Datei öffnen");
    request.directory = FFolders.DataDir();
    request.fileName = FOpenFileName;
    request.filter = kOpenFilter;
    request.defaultSuffix = QStringLiteral("vyr");
    request.multiple = true;
    const QStringList files = DialogService::instance().openFileNames(this, request);
    if (files.isEmpty()) return;
    FOpenFileName = files.first();
    for (const QString& file : files)
        OpenFile(file);
}

void TMainForm::FileSaveExecute() {
    if (DocumentWindow* document = ActiveDocument()) SaveDocument(document, false);
}

void TMainForm::FileSaveAsExecute() {
    if (DocumentWindow* document = ActiveDocument()) SaveDocument(document, true);
}

bool TMainForm::SaveDocument(DocumentWindow* document, bool askName) {
    if (!document) return false;
    const QString previous = document->FileId();
    QString name = previous;
    if (askName || name.isEmpty()) name = AskDocumentSaveName(*this, *document, FFolders.DataDir());
    if (name.isEmpty()) return false;
    if (!document->WriteFile(name)) return false;
    // A file saved under a new name is one the user will want to open again.
    if (previous.isEmpty() || !SameFile(previous, name)) {
        FRecentMenu->add(document->FileId().isEmpty() ? name : document->FileId());
        UpdateActions();
    }
    return true;
}
