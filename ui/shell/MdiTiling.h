#pragma once

#include <Qt>

class QMdiArea;

// Tiles the document windows of an area that are not minimized: Qt::Vertical puts them one above
// the other, Qt::Horizontal side by side. A window keeps its minimum size; the tiles then overlap.
void TileSubWindows(QMdiArea& mdiArea, Qt::Orientation orientation);

// Minimizes every document window of an area, also while one of them is maximized.
void MinimizeSubWindows(QMdiArea& mdiArea);
