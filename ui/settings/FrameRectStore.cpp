/*
 * Stores the frame's place in the per-user settings and reads it back fitted to the screens. load
 * opens the settings and decodes the outer rectangle; without one it returns nothing. It keeps the
 * inner rectangle only when it lies inside the outer one, reads the maximized flag and passes the
 * result through ClampedTo. save writes all three keys, removes the inner key when there is no
 * inner rectangle, and syncs.
 */
#include "FrameRectStore.h"

#include <QMargins>
#include <QSettings>
#include <QtEndian>
#include <algorithm>
#include <memory>

#include "UserSettings.h"

namespace {

const QString kOuterName = QStringLiteral("MainFormRect");
const QString kInnerName = QStringLiteral("MainFormNormalRect");
const QString kMaximizedName = QStringLiteral("MainFormMaximized");

std::optional<QRect> StoredRect(const QSettings& settings, const QString& name) {
    const QVariant value = settings.value(name);
    // A value of any other type, such as a string typed by hand, counts as not stored.
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    return FrameRectStore::decode(value.toByteArray());
}

}  // namespace

QByteArray FrameRectStore::encode(const QRect& rect) {
    // Right and bottom are stored just outside the rectangle: left 10 with width 100 gives right
    // 110.
    const qint32 values[4] = {rect.left(), rect.top(), rect.left() + rect.width(),
                              rect.top() + rect.height()};
    QByteArray bytes(16, '\0');
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

std::optional<QRect> FrameRectStore::decode(const QByteArray& bytes) {
    if (bytes.size() != 16) return std::nullopt;
    qint32 v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    // Subtracting in 64 bits keeps extreme stored values from overflowing before the range check.
    const qint64 width = qint64(v[2]) - v[0];
    const qint64 height = qint64(v[3]) - v[1];
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000) return std::nullopt;
    return QRect(v[0], v[1], int(width), int(height));
}

FramePlace FrameRectStore::ClampedTo(const FramePlace& place, const QRect& screens) {
    if (screens.isEmpty()) return place;
    FramePlace clamped = place;
    QRect& outer = clamped.outer;
    outer.setSize(place.outer.size().boundedTo(screens.size()));
    // The size is cut first, so the clamp's upper bound never falls below its lower one. With
    // screens 0,0 1920×1040 and outer 1800,−50 400×300, left is held in 0…1520 and becomes 1520,
    // and top becomes 0.
    outer.moveLeft(
        std::clamp(outer.left(), screens.left(), screens.left() + screens.width() - outer.width()));
    outer.moveTop(std::clamp(outer.top(), screens.top(), screens.top() + screens.height() - outer.height()));
    // QRect's right() and bottom() are inclusive, so outer 100,100 400×300 with inner 108,131
    // 384×261 gives a border of 8, 31, 8, 8. When the outer rectangle moves to 1520,0, the inner
    // one follows to 1528,31.
    if (place.inner) {
        // The same border around the moved and cut outer rectangle.
        const QMargins border(
            place.inner->left() - place.outer.left(), place.inner->top() - place.outer.top(),
            place.outer.right() - place.inner->right(), place.outer.bottom() - place.inner->bottom());
        const QRect inner = outer.marginsRemoved(border);
        if (inner.isValid() && outer.contains(inner))
            clamped.inner = inner;
        else
            clamped.inner.reset();
    }
    return clamped;
}

std::optional<FramePlace> FrameRectStore::load(const QRect& screens) {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    if (!settings) return std::nullopt;
    const std::optional<QRect> outer = StoredRect(*settings, kOuterName);
    if (!outer) return std::nullopt;
    FramePlace place;
    place.outer = *outer;
    // The inner rectangle belongs to the outer one only while it lies inside it.
    if (const std::optional<QRect> inner = StoredRect(*settings, kInnerName);
        inner && outer->contains(*inner))
        place.inner = inner;
    place.maximized = settings->value(kMaximizedName).toBool();
    return ClampedTo(place, screens);
}

void FrameRectStore::save(const FramePlace& place) {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    if (!settings) return;
    settings->setValue(kOuterName, encode(place.outer));
    if (place.inner)
        settings->setValue(kInnerName, encode(*place.inner));
    else
        settings->remove(kInnerName);
    settings->setValue(kMaximizedName, place.maximized);
    settings->sync();
}
