/*
 * Connects the four arrangement commands to the document area and fills the window menu with one
 * checkable entry per open document window. The list is rebuilt each time the menu is about to
 * show, and the old entries are deleted first, so the list always matches the windows that are
 * open at that moment.
 */
#include "WindowMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

#include "MdiTiling.h"
#include "ModifiedFlag.h"

WindowMenu::WindowMenu(QMenu* menu, QMdiArea* area, QAction* cascade, QAction* tileHorizontal,
                       QAction* tileVertical, QAction* minimizeAll, QObject* parent)
    : QObject(parent), menu_(menu), area_(area), group_(new QActionGroup(this)) {
    connect(cascade, &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
    // The horizontal command passes Qt::Vertical and the vertical command passes Qt::Horizontal,
    // so the two orientations are crossed on purpose.
    connect(tileHorizontal, &QAction::triggered, this, [this] { TileSubWindows(*area_, Qt::Vertical); });
    connect(tileVertical, &QAction::triggered, this, [this] { TileSubWindows(*area_, Qt::Horizontal); });
    connect(minimizeAll, &QAction::triggered, this, [this] { MinimizeSubWindows(*area_); });
    connect(menu_, &QMenu::aboutToShow, this, &WindowMenu::Rebuild);
}

void WindowMenu::Rebuild() {
    // Deleting an action also removes it from the menu and from the group, so the old list
    // disappears before the new one is added.
    qDeleteAll(entries_);
    entries_.clear();
    const QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
    // With no windows open, not even the separator is added.
    if (windows.isEmpty()) return;
    entries_.append(menu_->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        // A document with unsaved changes shows "*", as its caption does.
        QString title = sub->widget() ? ShownCaption(*sub->widget()) : ShownCaption(*sub);
        // A title is shown as it stands: an ampersand in it is no mnemonic.
        title.replace(u'&', QStringLiteral("&&"));
        // Only the first nine entries get an access key from &1 to &9; the tenth, for example,
        // reads "10 title" and has none.
        const QString caption = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                      : QStringLiteral("%1 %2").arg(i + 1).arg(title);
        QAction* entry = menu_->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(sub == area_->activeSubWindow());
        group_->addAction(entry);
        // The QPointer becomes null if the window closes while the menu is built, and the entry
        // then does nothing.
        connect(entry, &QAction::triggered, area_, [area = area_, window = QPointer<QMdiSubWindow>(sub)] {
            if (window) area->setActiveSubWindow(window);
        });
        entries_.append(entry);
    }
}
