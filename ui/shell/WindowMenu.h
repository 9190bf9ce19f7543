#pragma once

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;

// The frame's window menu: its four commands arrange the document windows of the area, and
// after them the open windows are listed as multiple-document programs list them: after a
// separator one entry per window in the order they were opened, numbered and captioned with the
// window's title, the active one checked. Choosing an entry activates its window. The list is
// made afresh each time the menu opens.
class WindowMenu : public QObject {
    Q_OBJECT
  public:
    // The menu holds the commands cascade, tile horizontally, tile vertically, minimize all.
    WindowMenu(QMenu* menu, QMdiArea* area, QAction* cascade, QAction* tileHorizontal, QAction* tileVertical,
               QAction* minimizeAll, QObject* parent);

  private:
    void Rebuild();

    QMenu* menu_;
    QMdiArea* area_;
    QActionGroup* group_;      // the window entries: one of them checked
    QList<QAction*> entries_;  // the separator and the window entries
};
