#pragma once

#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// Where the frame window opens: at the outer rectangle stored when it was last closed, as long as
// that still lies on a screen, else centred on the primary screen at its designed size.
class FramePlacement {
  public:
    // Before the frame is first shown: places it at the stored rectangle or centres it at `designed`.
    void Restore(QWidget& frame, const QSize& designed);
    // When the frame is first shown its border is known, and it comes off the stored outer size.
    void FinishOnFirstShow(QWidget& frame);
    // Stores the frame's outer rectangle for the next start.
    static void Store(const QWidget& frame);

  private:
    std::optional<QRect> stored_;  // the restored outer rectangle, until the frame is first shown
};
