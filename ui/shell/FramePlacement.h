#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where the frame window opens: where it was when it was last closed, in its normal rectangle and
// maximized again if it was, else centred on the primary screen at its designed size. A stored
// rectangle is made to fit the available area of its screen, so that a rectangle from another
// screen, or one of absurd size, neither hides the frame nor asks for a huge window.
class FramePlacement {
  public:
    // Before the frame is first shown.
    void Restore(QWidget& frame, const QSize& designed);
    // When the frame is first shown. Older settings hold only the outer rectangle; the border
    // that it includes is known now and comes off once.
    void FinishOnFirstShow(QWidget& frame);
    // Stores the frame's normal rectangle, with and without the border, and whether it is maximized.
    static void Store(const QWidget& frame);

    // A frame's outer rectangle moved and shrunk into an available screen area.
    static QRect FitIntoArea(const QRect& outer, const QRect& area);

  private:
    std::optional<QRect> outerOnly_;  // the restored outer rectangle of older settings, until shown
};
