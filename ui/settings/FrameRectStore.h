#pragma once

#include <QByteArray>
#include <QRect>
#include <optional>

// The frame's outer rectangle in the per-user settings (organisation "KQ", application "VYR",
// value "MainFormRect"): 16 bytes, left, top, right, bottom as signed 32-bit little-endian
// integers; right and bottom lie just outside the rectangle.
class FrameRectStore {
  public:
    static QByteArray encode(const QRect& rect);
    // The rectangle of a stored value; nothing for a value that is not exactly 16 bytes or that
    // describes no area.
    static std::optional<QRect> decode(const QByteArray& bytes);

    // The stored rectangle, if there is a usable one.
    static std::optional<QRect> load();
    static void save(const QRect& rect);
};
