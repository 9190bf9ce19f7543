/*
 * Implements the real dialog service with modal Qt message boxes, file, text and print dialogs,
 * plus the shared save-name loop and the lookup of the service in use. Every message box shows its
 * text as plain text, and German captions replace the standard button texts. Boxes with a way out
 * make that button both the default and the answer of Escape. instance() hands out the installed
 * service while one is set, otherwise one real service built on first use. saveFileName sits on
 * the base class, so a scripted service runs the same replace question through its own
 * chooseSaveFileName and ask.
 */
#include "DialogService.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "NativeFileNames.h"

namespace {

// A message box whose text is shown as written: names of files and probes may hold "<" or "&".
void ShowAsPlainText(QMessageBox& box) {
    // Without this, a name such as "<b>" or one with "&" could be taken as markup under the box's
    // automatic text format and shown altered.
    box.setTextFormat(Qt::PlainText);
}

// The real boxes and dialogs, modal to their parent window.
class QtDialogService final : public DialogService {
  public:
    void error(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text, QMessageBox::Ok, parent);
        ShowAsPlainText(box);
        box.exec();
    }

    bool confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        ShowAsPlainText(box);
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // Closing the box by its title bar counts as the escape button, Cancel, so only a click on
        // OK gives true.
        return box.exec() == QMessageBox::Ok;
    }

    bool ask(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        ShowAsPlainText(box);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    UnsavedChangesChoice askUnsavedChanges(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        ShowAsPlainText(box);
        box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        // exec returns the standard button clicked; Escape or closing the box gives Cancel, and
        // any other value falls to Cancel too.
        switch (box.exec()) {
            case QMessageBox::Save:
                return UnsavedChangesChoice::Save;
            case QMessageBox::Discard:
                return UnsavedChangesChoice::Discard;
            default:
                return UnsavedChangesChoice::Cancel;
        }
    }

    int choose(QWidget* parent, const QString& text, const QStringList& buttons) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), text, QMessageBox::NoButton, parent);
        ShowAsPlainText(box);
        QList<QPushButton*> pushButtons;
        // Every button but the last takes the accept role; the last takes the reject role.
        // Example: {"A", "B", "C"} makes A and B accept buttons and C the reject, default and
        // escape button.
        for (qsizetype i = 0; i < buttons.size(); ++i)
            pushButtons.append(box.addButton(
                buttons[i], i + 1 == buttons.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
        if (!pushButtons.isEmpty()) {
            box.setDefaultButton(pushButtons.last());
            box.setEscapeButton(pushButtons.last());
        }
        box.exec();
        // clickedButton is null, or not one of the added buttons, when the box closed without a
        // click; indexOf then gives -1.
        const qsizetype picked = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
        // Example: with three buttons, a box closed without a click answers 2, the last button;
        // with an empty list the answer is -1.
        return picked < 0 ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(picked);
    }

    void information(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                        parent);
        ShowAsPlainText(box);
        box.exec();
    }

    QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // `multiple` decides whether several existing files may be picked; a name that does not
        // exist cannot be accepted in either mode.
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        prepare(dialog, request);
        // A cancelled dialog gives an empty list, which callers read as nothing chosen.
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles();
    }

    QString chooseSaveFileName(QWidget* parent, const FileDialogRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question before an existing file is replaced is the service's own (saveFileName),
        // in German and with "Nein" as its default, so that the dialog does not ask it twice.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        prepare(dialog, request);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList files = dialog.selectedFiles();
        // An accepted dialog with no selected file still gives an empty name, the same answer as a
        // cancel.
        return files.isEmpty() ? QString() : files.first();
    }

    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label) override {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setInputMode(QInputDialog::TextInput);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // Leading and trailing blanks are dropped; OK on an empty field gives an empty string, not
        // nullopt, so only the empty optional means cancelled.
        return dialog.textValue().trimmed();
    }

    bool offer(QWidget* parent, const QString& text, const QString& action) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::NoButton,
                        parent);
        ShowAsPlainText(box);
        QPushButton* chosen = box.addButton(action, QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // Escape and closing the box press Abbrechen, so only a click on the action button gives
        // true.
        return box.clickedButton() == chosen;
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer, int pageCount) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Drucken"));
        // A PDF file is written by "Als PDF speichern...", not by the printer.
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
        // Without a page count (0 or less) the dialog keeps its own range; with 5 pages the user
        // can choose pages 1 to 5.
        if (pageCount > 0) dialog.setMinMax(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
    }

  private:
    static void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
        // Empty request fields leave the dialog's own defaults in place.
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    }
};

// Not owned; install sets it and instance reads it on every call, so a newly installed service
// answers the next dialog.
DialogService* installedService = nullptr;

}  // namespace

// Repeats the save dialog until the user cancels, picks a name that does not exist, or agrees to
// replace. Example: "a.vyr" exists in folder X and the user answers "Nein": the dialog opens again
// in X with "a.vyr" proposed.
QString DialogService::saveFileName(QWidget* parent, const FileDialogRequest& request) {
    FileDialogRequest next = request;
    for (;;) {
        const QString name = chooseSaveFileName(parent, next);
        if (name.isEmpty() || !FileNameExists(name)) return name;
        const QFileInfo chosen(name);
        // The question names only the file itself, without its folder, in the display form of
        // FileNameForDisplay.
        if (ask(parent, QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.\nSoll sie ersetzt werden?")
                            .arg(FileNameForDisplay(chosen.fileName()))))
            return name;
        // The dialog comes back where the user was, with the name that was not taken.
        next.directory = chosen.path();
        next.fileName = chosen.fileName();
    }
}

DialogService& DialogService::instance() {
    if (installedService) return *installedService;
    // A function-local static: built on the first call without an installed service and kept until
    // the program ends.
    static QtDialogService real;
    return real;
}

void DialogService::install(DialogService* service) {
    // The caller keeps the service alive while it is installed; nullptr makes instance fall back
    // to the real dialogs.
    installedService = service;
}
