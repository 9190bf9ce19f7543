/*
 * Sizes a scroll area that scrolls one way to fit its content the other way. The constructor sets
 * both scroll bar policies and the size policy from the orientation. FittedExtent adds a scroll
 * bar's thickness only while that bar has something to scroll. sizeHint and minimumSizeHint both
 * use that extent across, so a layout never squeezes the content that way. Two triggers call
 * updateGeometry so that the layout asks for the hints again: a LayoutRequest of the content,
 * caught by the event filter, and a change of the scroll bar's range.
 */
#include "FittedScrollArea.h"

#include <QEvent>
#include <QScrollBar>

FittedScrollArea::FittedScrollArea(Qt::Orientation scrolling, QWidget* content, QWidget* parent)
    : QScrollArea(parent), scrolling_(scrolling) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    const bool horizontal = scrolling == Qt::Horizontal;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Fixed across the scrolling direction makes the layout keep exactly the extent from sizeHint
    // there; Preferred along it lets the area shrink and scroll.
    setSizePolicy(horizontal ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)
                             : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
    setWidget(content);
    // The content's background, not the scroll area's, shows around it.
    viewport()->setAutoFillBackground(false);
    content->installEventFilter(this);
    // A scroll bar that comes or goes changes the extent across.
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

int FittedScrollArea::FittedExtent() const {
    const QWidget* content = widget();
    if (!content) return 0;
    if (scrolling_ == Qt::Horizontal) {
        const QScrollBar* bar = horizontalScrollBar();
        // A maximum above 0 means the content is longer than the viewport, so the bar is shown.
        // For example, a content height of 60 with a bar height of 17 gives 77 while scrolling and
        // 60 otherwise.
        return content->sizeHint().height() + (bar->maximum() > 0 ? bar->sizeHint().height() : 0);
    }
    const QScrollBar* bar = verticalScrollBar();
    return content->sizeHint().width() + (bar->maximum() > 0 ? bar->sizeHint().width() : 0);
}

QSize FittedScrollArea::sizeHint() const {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return scrolling_ == Qt::Horizontal ? QSize(content.width(), FittedExtent())
                                        : QSize(FittedExtent(), content.height());
}

QSize FittedScrollArea::minimumSizeHint() const {
    // Along the scrolling direction the area may shrink to 40 pixels; across, it never goes below
    // the fitted extent.
    const int along = 40;  // what stays of the content while it scrolls
    return scrolling_ == Qt::Horizontal ? QSize(along, FittedExtent()) : QSize(FittedExtent(), along);
}

bool FittedScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The content's size hint changes when its layout does.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
