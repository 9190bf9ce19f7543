/*
 * Implements what the frame asks of every document window: its file name and caption, reports, the
 * question before closing, and the undo stack with its clean state and the edit commands. Changes
 * enter the stack as DocumentChange commands, and every move of the stack's index is passed on as
 * editStateChanged. Undo, redo and closing first call CommitPendingEdits, so that text still being
 * typed reaches the document. Derived windows supply reading, writing, pasting and the report
 * input, and extend CanRunEdit and RunEdit for their tables and results.
 */
#include "DocumentWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QUndoStack>
#include <exception>

#include "CloseQuestion.h"
#include "DialogService.h"
#include "NativeFileNames.h"

// The stack is a child of the window and goes with it; each push, undo or redo moves its index and
// so tells listeners the edit commands may have changed.
DocumentWindow::DocumentWindow(QWidget* parent) : QWidget(parent), FUndoStack(new QUndoStack(this)) {
    connect(FUndoStack, &QUndoStack::indexChanged, this, &DocumentWindow::editStateChanged);
}

DocumentWindow::~DocumentWindow() {
    // The stack empties itself when it goes, after the window's parts: nobody is told any more.
    FUndoStack->blockSignals(true);
}

void DocumentWindow::setFileId(const QString& id) {
    FFileId = id;
    setWindowTitle(DocumentCaption(FileNameForDisplay(id)));
}

QString DocumentWindow::DocumentName() const {
    // Without a file the caption stands in, less the "[*]" placeholder Qt uses to mark a changed
    // window.
    if (FFileId.isEmpty()) return QString(windowTitle()).remove(QStringLiteral("[*]"));
    // Only the file's own name, without its folder.
    return QFileInfo(FileNameForDisplay(FFileId)).fileName();
}

void DocumentWindow::PrintReport(ReportKind kind, bool preview) {
    // Without a runner, or for a kind that belongs to another document, nothing is made and
    // nothing is said.
    if (!FReportRunner || !OffersReport(kind)) return;
    bool done = false;
    // A runner that throws a standard exception counts as failed, like one that returns false.
    try {
        done = FReportRunner(reportInput(), kind, preview);
    } catch (const std::exception&) {
        done = false;
    }
    // A failed preview stays silent; only a failed print shows the error box.
    if (!done && !preview)
        DialogService::instance().error(this, QStringLiteral("Der Bericht konnte nicht gedruckt werden."));
}

void DocumentWindow::closeEvent(QCloseEvent* e) {
    // Text still being typed must be in the document before the modified flag is read and before
    // any save.
    CommitPendingEdits();
    const auto save = [this] {
        // Without a save command, a document with no file cannot be saved here, so "Speichern"
        // gives false and the window stays open with its changes.
        return FSaveCommand ? FSaveCommand() : !FFileId.isEmpty() && WriteFile(FFileId);
    };
    // An unmodified document closes without a question.
    if (FInputModified && !MayCloseChangedDocument(this, DocumentName(), save)) {
        e->ignore();
        return;
    }
    e->accept();
}

void DocumentWindow::PushChange(const QString& text, DocumentChange::Step undo, DocumentChange::Step redo,
                                int mergeKey) {
    // The stack takes ownership of the command, and push runs its redo at once; the change may
    // merge into the command on top when both carry the same non-negative key.
    FUndoStack->push(new DocumentChange(text, std::move(undo), std::move(redo), mergeKey));
}

void DocumentWindow::MarkUnchanged(bool modified, bool forget) {
    // Set first: the stack's signals read it.
    FModifiedAtClean = modified;
    // Clearing drops every command, so nothing before this point can be undone any more.
    if (forget) FUndoStack->clear();
    FUndoStack->setClean();
}

bool DocumentWindow::ChangedSinceClean() const {
    // Example: after MarkUnchanged(true, …) this is true even at the clean index; after
    // MarkUnchanged(false, …) one push makes it true and one undo false again.
    return !FUndoStack->isClean() || FModifiedAtClean;
}

bool DocumentWindow::CanRunEdit(EditCommand command) const {
    switch (command) {
        case EditCommand::Undo:
            return FUndoStack->canUndo();
        case EditCommand::Redo:
            return FUndoStack->canRedo();
        case EditCommand::Paste:
            // Paste is always offered; the window's PasteAny decides what the clipboard holds for
            // it.
            return true;
        case EditCommand::CopyResult:
            // The base window has no result; a window with a ResultText overrides this.
            return false;
        default:
            return FocusedTextCanRun(command);
    }
}

void DocumentWindow::RunEdit(EditCommand command) {
    switch (command) {
        case EditCommand::Undo:
            CommitPendingEdits();
            FUndoStack->undo();
            break;
        case EditCommand::Redo:
            CommitPendingEdits();
            FUndoStack->redo();
            break;
        case EditCommand::Paste:
            PasteAny();
            break;
        case EditCommand::CopyResult:
            if (const QString text = ResultText(); !text.isEmpty()) QApplication::clipboard()->setText(text);
            break;
        default:
            RunOnFocusedText(command);
            break;
    }
}

void DocumentWindow::AddEditContextMenu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request, so every entry's enabled state matches the focus and
    // the stack at that moment.
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint& at) {
        QMenu menu(this);
        const struct {
            EditCommand command;
            const char* caption;
            QKeySequence shortcut;
        } entries[] = {
            {EditCommand::Undo, "Rückgängig", QKeySequence::Undo},
            {EditCommand::Redo, "Wiederherstellen", QKeySequence(Qt::CTRL | Qt::Key_Y)},
            {EditCommand::Cut, "Ausschneiden", QKeySequence::Cut},
            {EditCommand::Copy, "Kopieren", QKeySequence::Copy},
            {EditCommand::Paste, "Einfügen", QKeySequence::Paste},
            {EditCommand::Delete, "Löschen", QKeySequence(Qt::Key_Delete)},
            {EditCommand::CopyResult, "Ergebnis kopieren", QKeySequence()},
        };
        for (const auto& entry : entries) {
            // The separators group undo and redo, the clipboard commands, and the result.
            if (entry.command == EditCommand::Cut || entry.command == EditCommand::CopyResult)
                menu.addSeparator();
            QAction* action = menu.addAction(QString::fromUtf8(entry.caption));
            action->setShortcut(entry.shortcut);
            action->setEnabled(CanRunEdit(entry.command));
            const EditCommand command = entry.command;
            // The command is copied into the lambda so that it does not refer to the loop's entry,
            // which ends with the loop.
            connect(action, &QAction::triggered, this, [this, command] { RunEdit(command); });
        }
        // A table reports the place in its viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        menu.exec((area ? area->viewport() : widget)->mapToGlobal(at));
    });
}
