#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "EditCommands.h"

class DocumentWindow;
class QAction;
class QMenu;

// The frame's menu "&Bearbeiten": Rückgängig, Wiederherstellen, Ausschneiden, Kopieren, Einfügen,
// Löschen and "Ergebnis kopieren", each handed to the active document window. Undo and redo are
// enabled while the active document has a change to take back or to make again, and name it; the
// open menu shows the others enabled only where they can act, while their keys always reach the
// document, which does nothing where they cannot act.
class EditMenu : public QObject {
    Q_OBJECT
  public:
    // Takes the frame's cut, copy and paste actions into the menu; makes the others.
    EditMenu(QMenu& menu, QAction& cut, QAction& copy, QAction& paste,
             std::function<DocumentWindow*()> activeDocument, QObject* parent);

    QAction* action(EditCommand command) const;
    // Runs a command in the active document.
    void Run(EditCommand command);
    // Enables each command that can act in the active document now, and names the changes.
    void UpdateActions();
    // Undo and redo as the active document's changes stand.
    void UpdateUndo();

  private:
    void Follow(DocumentWindow* document);

    std::function<DocumentWindow*()> activeDocument_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* copyResult_ = nullptr;
    QPointer<DocumentWindow> followed_;  // the document whose changes update the commands
};
