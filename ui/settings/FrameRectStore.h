#pragma once

#include <QByteArray>
#include <QRect>
#include <optional>

// Where the frame stood when it was last closed: its normal (not maximized) rectangle and whether
// it was maximized.
struct FramePlace {
    QRect outer;                 // the normal rectangle with the window manager's border
    std::optional<QRect> inner;  // the same without the border; absent in older settings
    bool maximized = false;
};

// The frame's place in the per-user settings (organisation "KQ", application "VYR"):
// "MainFormRect", 16 bytes, the outer rectangle: left, top, right, bottom as signed 32-bit
// little-endian integers, right and bottom just outside the rectangle; "MainFormNormalRect",
// the inner rectangle in the same 16 bytes; "MainFormMaximized", whether the frame was maximized.
// Settings that are no regular file (a FIFO in their place, say) are neither read nor written.
class FrameRectStore {
  public:
    static QByteArray encode(const QRect& rect);
    // The rectangle of a stored value; nothing for a value that is not exactly 16 bytes or that
    // describes no area.
    static std::optional<QRect> decode(const QByteArray& bytes);

    // The place fitted into `screens`, the union of the screens' available areas: a rectangle
    // larger than the union is cut to its size and moved into it, the inner rectangle keeps its
    // border with the outer one, or is dropped when that border leaves nothing of it. An empty
    // `screens` (no screen known) leaves the place as it is.
    static FramePlace ClampedTo(const FramePlace& place, const QRect& screens);

    // The stored place, if a usable outer rectangle is stored, fitted into `screens` as ClampedTo
    // does.
    static std::optional<FramePlace> load(const QRect& screens = QRect());
    static void save(const FramePlace& place);
};
