/*
 * Lays out the document windows of a QMdiArea by hand. TileSubWindows splits the viewport into
 * equal strips for the windows that are not minimized. MinimizeSubWindows minimizes every window.
 */
#include "MdiTiling.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

void TileSubWindows(QMdiArea& mdiArea, Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdiArea.subWindowList())
        if (!sub->isMinimized()) windows.append(sub);
    if (windows.isEmpty()) return;
    const QRect area = mdiArea.viewport()->rect();
    // Integer division spreads the remainder: height 100 with n = 3 gives strips from 0, 33 and 66
    // with heights 33, 33 and 34, meeting without gaps.
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        // Made normal first so a maximized window takes its tile's geometry.
        sub->showNormal();
        QRect tile;
        if (orientation == Qt::Vertical) {
            const int top = area.top() + area.height() * i / n;
            const int bottom = area.top() + area.height() * (i + 1) / n;
            tile = QRect(area.left(), top, area.width(), bottom - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            const int right = area.left() + area.width() * (i + 1) / n;
            tile = QRect(left, area.top(), right - left, area.height());
        }
        QSize minimum = sub->minimumSizeHint();
        if (QWidget* document = sub->widget())
            minimum = minimum.expandedTo(document->minimumSize() + (sub->size() - document->size()));
        // Tiles only grow, so a large minimum size makes neighbouring tiles overlap.
        tile.setSize(tile.size().expandedTo(minimum));
        sub->setGeometry(tile);
    }
}

void MinimizeSubWindows(QMdiArea& mdiArea) {
    const QList<QMdiSubWindow*> windows = mdiArea.subWindowList();
    // While one window is maximized the area maximizes whichever becomes active next, so every
    // window is made normal first.
    for (QMdiSubWindow* sub : windows)
        if (sub->isMaximized()) sub->showNormal();
    for (QMdiSubWindow* sub : windows)
        sub->showMinimized();
}
