#include "DocumentWindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <exception>

#include "CloseQuestion.h"
#include "DialogService.h"
#include "NativeFileNames.h"

DocumentWindow::DocumentWindow(QWidget* parent) : QWidget(parent) {}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setFileId(const QString& id) {
    FFileId = id;
    setWindowTitle(DocumentCaption(FileNameForDisplay(id)));
}

QString DocumentWindow::DocumentName() const {
    if (FFileId.isEmpty()) return QString(windowTitle()).remove(QStringLiteral("[*]"));
    return QFileInfo(FileNameForDisplay(FFileId)).fileName();
}

void DocumentWindow::PrintReport(ReportKind kind, bool preview) {
    if (!FReportRunner || !OffersReport(kind)) return;
    bool done = false;
    try {
        done = FReportRunner(reportInput(), kind, preview);
    } catch (const std::exception&) {
        done = false;
    }
    if (!done && !preview)
        DialogService::instance().error(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

void DocumentWindow::closeEvent(QCloseEvent* e) {
    CommitPendingEdits();
    const auto save = [this] {
        return FSaveCommand ? FSaveCommand() : !FFileId.isEmpty() && WriteFile(FFileId);
    };
    if (FInputModified && !MayCloseChangedDocument(this, DocumentName(), save)) {
        e->ignore();
        return;
    }
    e->accept();
}
