#include "FramePlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "FrameRectStore.h"

namespace {

// The available area of the screen that holds most of a rectangle; the primary screen's when it
// lies on none.
QRect AvailableAreaFor(const QRect& rect) {
    QRect best;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen->availableGeometry();
        }
    }
    if (bestArea > 0) return best;
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

// The union of the screens' available areas: no stored rectangle may be larger.
QRect ScreensArea() {
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all = all.united(screen->availableGeometry());
    return all;
}

// The border of a frame as the difference of its outer and inner rectangle.
QMargins BorderBetween(const QRect& outer, const QRect& inner) {
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

}  // namespace

QRect FramePlacement::FitIntoArea(const QRect& outer, const QRect& area) {
    if (area.isEmpty()) return outer;
    QRect fitted(outer.topLeft(), outer.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.left() + area.width() - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.top() + area.height() - fitted.height()));
    return fitted;
}

void FramePlacement::Restore(QWidget& frame, const QSize& designed) {
    outerOnly_.reset();
    const std::optional<FramePlace> place = FrameRectStore::load(ScreensArea());
    if (!place) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(), designed);
        QRect centred(QPoint(), designed.boundedTo(area.size()));
        centred.moveCenter(area.center());
        frame.setGeometry(centred);
        return;
    }
    const QRect outer = FitIntoArea(place->outer, AvailableAreaFor(place->outer));
    const std::optional<QRect> inner =
        place->inner ? std::optional(outer.marginsRemoved(BorderBetween(place->outer, *place->inner)))
                     : std::nullopt;
    if (inner && inner->isValid()) {
        // The inner rectangle is what the frame is given; the window manager adds its border.
        frame.setGeometry(*inner);
    } else {
        frame.setGeometry(outer);
        outerOnly_ = outer;
    }
    // Takes effect when the frame is shown; its normal rectangle stays the one just set.
    if (place->maximized) frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
}

void FramePlacement::FinishOnFirstShow(QWidget& frame) {
    if (!outerOnly_) return;
    const QRect outer = *outerOnly_;
    outerOnly_.reset();
    if (frame.isMaximized()) return;
    const QSize border = frame.frameGeometry().size() - frame.size();
    if (border.width() > 0 || border.height() > 0) frame.resize(outer.size() - border);
    frame.move(outer.topLeft());
}

void FramePlacement::Store(const QWidget& frame) {
    FramePlace place;
    const QRect inner = frame.normalGeometry().isValid() ? frame.normalGeometry() : frame.geometry();
    // The border as the window manager draws it now.
    const QMargins border = BorderBetween(frame.frameGeometry(), frame.geometry());
    place.outer = inner.marginsAdded(border);
    place.inner = inner;
    place.maximized = frame.isMaximized();
    FrameRectStore::save(place);
}
