/*
 * Reads and stores the choice of side-by-side summaries as one boolean, opening the per-user
 * settings for each call; a missing value reads as false.
 */
#include "SummaryLayoutStore.h"

#include <QSettings>
#include <memory>

#include "UserSettings.h"

namespace {

const QString kSideBySideName = QStringLiteral("TestSummariesSideBySide");

}  // namespace

bool SummaryLayoutStore::sideBySide() {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    return settings && settings->value(kSideBySideName, false).toBool();
}

void SummaryLayoutStore::setSideBySide(bool sideBySide) {
    const std::unique_ptr<QSettings> settings = UserSettings::open();
    if (!settings) return;
    settings->setValue(kSideBySideName, sideBySide);
    // Writes the choice to storage at once rather than when the settings object is destroyed.
    settings->sync();
}
