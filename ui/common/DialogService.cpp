#include "DialogService.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// The real boxes and dialogs, modal to their parent window.
class QtDialogService final : public DialogService {
  public:
    void error(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text, QMessageBox::Ok, parent);
        box.exec();
    }

    bool confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text,
                        QMessageBox::Ok | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok;
    }

    void information(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                        parent);
        box.exec();
    }

    QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly, false);
        prepare(dialog, request);
        if (dialog.exec() != QDialog::Accepted) return {};
        return dialog.selectedFiles();
    }

    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override {
        QFileDialog dialog(parent, request.title, request.directory, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program asks its own questions before it overwrites a file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        prepare(dialog, request);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList files = dialog.selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    }

    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label) override {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setInputMode(QInputDialog::TextInput);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue().trimmed();
    }

  private:
    static void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    }
};

DialogService* installedService = nullptr;

}  // namespace

DialogService& DialogService::instance() {
    if (installedService) return *installedService;
    static QtDialogService real;
    return real;
}

void DialogService::install(DialogService* service) {
    installedService = service;
}
