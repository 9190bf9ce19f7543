#pragma once

#include <QString>

class AppFolders;
class DocumentWindow;
class QMdiSubWindow;
class QWidget;

// What the commands of the frame need of the frame: its document windows (add one, the active
// one), the name of a new document, the data folder and the window that their dialogs stand in
// front of. The frame implements it; the commands know the frame by it alone.
class DocumentHost {
  public:
    // Puts a document window into the frame, maximized and active; the frame takes it.
    virtual QMdiSubWindow* AddDocumentWindow(DocumentWindow* document) = 0;
    // The active document window, or nullptr.
    virtual DocumentWindow* ActiveDocument() const = 0;
    // How many document windows are open.
    virtual int DocumentCount() const = 0;
    // The name of a new document: "Noname<n>" numbered by the open windows, `windowsToCome` not
    // yet added included, or the next number whose name no open window bears.
    virtual QString NewDocumentName(int windowsToCome) const = 0;
    virtual const AppFolders& Folders() const = 0;
    // The window that dialogs stand in front of and that new windows belong to until they are shown.
    virtual QWidget& DialogParent() = 0;
    // Enables the commands for the windows as they are now.
    virtual void UpdateActions() = 0;

  protected:
    ~DocumentHost() = default;
};
