#include "FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "FrameRectStore.h"

namespace {

bool IsOnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return true;
    return false;
}

}  // namespace

void FramePlacement::Restore(QWidget& frame, const QSize& designed) {
    stored_ = FrameRectStore::load();
    if (stored_ && !IsOnSomeScreen(*stored_)) stored_.reset();
    if (stored_) {
        // move() places the outer frame; the frame's border is taken off the size once it is known.
        frame.move(stored_->topLeft());
        frame.resize(stored_->size());
    } else {
        frame.resize(designed);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            frame.move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
}

void FramePlacement::FinishOnFirstShow(QWidget& frame) {
    if (!stored_) return;
    const QSize border = frame.frameGeometry().size() - frame.size();
    if (border.width() > 0 || border.height() > 0) frame.resize(stored_->size() - border);
    frame.move(stored_->topLeft());
    stored_.reset();
}

void FramePlacement::Store(const QWidget& frame) {
    FrameRectStore::save(frame.frameGeometry());
}
