/*
 * Reads and writes each splitter's saved state under its own key, opening the per-user settings
 * anew for every call and doing nothing when they cannot be opened.
 */
#include "SplitterStore.h"

#include <QSettings>
#include <memory>

#include "UserSettings.h"

namespace {

// The settings key of a splitter, e.g. "Splitter/main" for a splitter named "main".
QString KeyOf(const QString& splitterName) {
    return QStringLiteral("Splitter/") + splitterName;
}

}  // namespace

QByteArray SplitterStore::state(const QString& splitterName) {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    return settings ? settings->value(KeyOf(splitterName)).toByteArray() : QByteArray();
}

void SplitterStore::setState(const QString& splitterName, const QByteArray& state) {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    if (!settings) return;
    settings->setValue(KeyOf(splitterName), state);
}
