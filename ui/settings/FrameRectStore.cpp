#include "FrameRectStore.h"

#include <QSettings>
#include <QtEndian>

namespace {

const QString kOrganisation = QStringLiteral("KQ");
const QString kApplication = QStringLiteral("VYR");
const QString kValueName = QStringLiteral("MainFormRect");

}  // namespace

QByteArray FrameRectStore::encode(const QRect& rect) {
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
    const qint64 width = qint64(v[2]) - v[0];
    const qint64 height = qint64(v[3]) - v[1];
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000) return std::nullopt;
    return QRect(v[0], v[1], int(width), int(height));
}

std::optional<QRect> FrameRectStore::load() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    const QVariant value = settings.value(kValueName);
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    return decode(value.toByteArray());
}

void FrameRectStore::save(const QRect& rect) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    settings.setValue(kValueName, encode(rect));
    settings.sync();
}
