/*
 * Builds the edit menu from the frame's cut, copy and paste actions and four actions of its own,
 * and sends each triggered command through Run to the active document window, or to the focused
 * text field when no document is active. The active document is asked for anew through
 * activeDocument_ on every call. Follow keeps one connection, from that document's undo stack to
 * UpdateUndo, so undo and redo follow each change of the stack. UpdateActions sets the other
 * commands when the menu opens, and closing it enables them again so that their keys reach the
 * document.
 */
#include "EditMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QUndoStack>

#include "DocumentWindow.h"

EditMenu::EditMenu(QMenu& menu, QAction& cut, QAction& copy, QAction& paste,
                   std::function<DocumentWindow*()> activeDocument, QObject* parent)
    : QObject(parent), activeDocument_(std::move(activeDocument)), cut_(&cut), copy_(&copy), paste_(&paste) {
    // The made actions are children of the menu, which deletes them with itself; the frame's cut,
    // copy and paste are only added to it.
    const auto make = [&menu](const char* name, const QString& caption, const QList<QKeySequence>& keys,
                              const QString& tip) {
        auto* action = new QAction(caption, &menu);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setStatusTip(tip);
        action->setProperty("category", QStringLiteral("Bearbeiten"));
        return action;
    };
    undo_ = make("EditUndo", QStringLiteral("&Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                 QStringLiteral("Die letzte Änderung zurücknehmen"));
    redo_ = make("EditRedo", QStringLiteral("&Wiederherstellen"),
                 {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                 QStringLiteral("Die zurückgenommene Änderung wieder ausführen"));
    delete_ = make("EditDelete", QStringLiteral("&Löschen"), {QKeySequence(Qt::Key_Delete)},
                   QStringLiteral("Die markierten Zellen leeren"));
    copyResult_ = make("EditCopyResult", QStringLiteral("Ergebnis k&opieren"), {},
                       QStringLiteral("Das Ergebnis als Tabelle (Bezeichnung, Wert, Einheit) in die "
                                      "Zwischenablage kopieren"));
    menu.addActions({undo_, redo_});
    menu.addSeparator();
    menu.addActions({cut_, copy_, paste_, delete_});
    menu.addSeparator();
    menu.addAction(copyResult_);

    const std::pair<QAction*, EditCommand> commands[] = {{undo_, EditCommand::Undo},
                                                         {redo_, EditCommand::Redo},
                                                         {cut_, EditCommand::Cut},
                                                         {copy_, EditCommand::Copy},
                                                         {paste_, EditCommand::Paste},
                                                         {delete_, EditCommand::Delete},
                                                         {copyResult_, EditCommand::CopyResult}};
    // The init-capture copies the command, as a lambda cannot capture a structured binding before
    // C++20.
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this, [this, command = command] { Run(command); });
    connect(&menu, &QMenu::aboutToShow, this, &EditMenu::UpdateActions);
    // Closed, the menu leaves the keys to the document.
    connect(&menu, &QMenu::aboutToHide, this, [this] {
        // Paste is left out because UpdateActions always enables it; undo and redo are left out
        // because UpdateUndo keeps them as the undo stack stands.
        for (QAction* action : {cut_, copy_, delete_, copyResult_})
            action->setEnabled(true);
    });
    // Sets undo and redo for the document active at construction and starts following its undo
    // stack.
    UpdateUndo();
}

QAction* EditMenu::action(EditCommand command) const {
    switch (command) {
        case EditCommand::Undo:
            return undo_;
        case EditCommand::Redo:
            return redo_;
        case EditCommand::Cut:
            return cut_;
        case EditCommand::Copy:
            return copy_;
        case EditCommand::Paste:
            return paste_;
        case EditCommand::Delete:
            return delete_;
        case EditCommand::CopyResult:
            return copyResult_;
    }
    // Reached only with a value outside the enumerators.
    return nullptr;
}

void EditMenu::Run(EditCommand command) {
    DocumentWindow* document = activeDocument_();
    // Without a document, paste, undo and redo do nothing; cut, copy, delete and copy-result act
    // on the focused text field.
    if (document)
        document->RunEdit(command);
    else if (command != EditCommand::Paste && command != EditCommand::Undo && command != EditCommand::Redo)
        RunOnFocusedText(command);
    // Refreshing after every command also follows a document that became active since the last
    // update.
    UpdateUndo();
}

void EditMenu::Follow(DocumentWindow* document) {
    // The early return keeps a second indexChanged connection from being made to the same stack.
    // followed_ is a QPointer, so a window deleted on close reads as null and nothing is left to
    // disconnect.
    if (followed_ == document) return;
    if (followed_) disconnect(followed_->undoStack(), nullptr, this, nullptr);
    followed_ = document;
    if (document) connect(document->undoStack(), &QUndoStack::indexChanged, this, &EditMenu::UpdateUndo);
}

void EditMenu::UpdateUndo() {
    DocumentWindow* document = activeDocument_();
    Follow(document);
    undo_->setEnabled(document && document->CanRunEdit(EditCommand::Undo));
    redo_->setEnabled(document && document->CanRunEdit(EditCommand::Redo));
    const QString undoText = document ? document->undoStack()->undoText() : QString();
    const QString redoText = document ? document->undoStack()->redoText() : QString();
    // An undo text X gives the caption "&Rückgängig: X"; an empty one, or no document, gives the
    // plain caption.
    undo_->setText(undoText.isEmpty() ? QStringLiteral("&Rückgängig")
                                      : QStringLiteral("&Rückgängig: ") + undoText);
    redo_->setText(redoText.isEmpty() ? QStringLiteral("&Wiederherstellen")
                                      : QStringLiteral("&Wiederherstellen: ") + redoText);
}

void EditMenu::UpdateActions() {
    DocumentWindow* document = activeDocument_();
    Follow(document);
    const auto can = [document](EditCommand command) {
        // Without a document, cut, copy and delete are enabled as the focused text field allows,
        // while undo, redo and copy-result stay disabled.
        return document ? document->CanRunEdit(command) : FocusedTextCanRun(command);
    };
    undo_->setEnabled(document && can(EditCommand::Undo));
    redo_->setEnabled(document && can(EditCommand::Redo));
    const QString undoText = document ? document->undoStack()->undoText() : QString();
    const QString redoText = document ? document->undoStack()->redoText() : QString();
    undo_->setText(undoText.isEmpty() ? QStringLiteral("&Rückgängig")
                                      : QStringLiteral("&Rückgängig: ") + undoText);
    redo_->setText(redoText.isEmpty() ? QStringLiteral("&Wiederherstellen")
                                      : QStringLiteral("&Wiederherstellen: ") + redoText);
    cut_->setEnabled(can(EditCommand::Cut));
    copy_->setEnabled(can(EditCommand::Copy));
    delete_->setEnabled(can(EditCommand::Delete));
    copyResult_->setEnabled(document && can(EditCommand::CopyResult));
    // Pasting is always offered: the document decides what the clipboard gives.
    paste_->setEnabled(true);
}
