/*
 * Keeps the user's presets as a QSettings array: one entry per preset, holding a name and a list
 * of "key=value" lines. Every read opens the settings and parses the whole array into a vector.
 * Every write removes the group and writes the whole vector back. Save and Remove are read, modify
 * and rewrite cycles over UserPresets and StoreUserPresets. The built-in presets are searched
 * before the user's and are never written.
 */
#include "ImportPresetStore.h"

#include <QSettings>
#include <algorithm>

#include "UserSettings.h"

namespace {

const QString kGroup = QStringLiteral("ImportPresets");

// Case is ignored, so "labor" and "Labor" count as one name.
bool SameName(const std::string& a, const QString& b) {
    return QString::fromStdString(a).compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::vector<ImportPreset> ImportPresetStore::UserPresets() {
    std::vector<ImportPreset> presets;
    // Settings that cannot be read without harm hold no presets.
    const std::unique_ptr<QSettings> opened = UserSettings::open();
    if (!opened) return presets;
    QSettings& settings = *opened;
    const int count = settings.beginReadArray(kGroup);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        ImportPreset p;
        p.name = settings.value(QStringLiteral("name")).toString().toStdString();
        // An entry without a name is skipped.
        if (p.name.empty()) continue;
        for (const QString& line : settings.value(QStringLiteral("settings")).toStringList()) {
            // A choice that this program does not know (written by a later version) is left out.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Only the first "=" splits the line, so "sep=a=b" gives key "sep" and value "a=b".
            // Lines with no "=" or an empty key are skipped.
            if (eq > 0)
                SetImportSetting(p.settings, line.left(eq).toStdString(), line.mid(eq + 1).toStdString());
        }
        presets.push_back(std::move(p));
    }
    settings.endArray();
    return presets;
}

bool ImportPresetStore::StoreUserPresets(const std::vector<ImportPreset>& presets) {
    const std::unique_ptr<QSettings> opened = UserSettings::open();
    if (!opened) return false;
    QSettings& settings = *opened;
    // Without this removal, a shorter array would leave stale entries behind. With three stored
    // and two written, the old third entry would remain under the group.
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, static_cast<int>(presets.size()));
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        settings.setArrayIndex(i);
        const ImportPreset& p = presets[static_cast<std::size_t>(i)];
        QStringList lines;
        for (const auto& [key, value] : ImportSettingValues(p.settings))
            lines.append(QString::fromStdString(key + "=" + value));
        settings.setValue(QStringLiteral("name"), QString::fromStdString(p.name));
        settings.setValue(QStringLiteral("settings"), lines);
    }
    settings.endArray();
    // Writing is flushed first so that a failed write shows up in status() and is returned as
    // false.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QStringList ImportPresetStore::Names() {
    QStringList names;
    for (const ImportPreset& p : BuiltInImportPresets())
        names.append(QString::fromStdString(p.name));
    for (const ImportPreset& p : UserPresets())
        names.append(QString::fromStdString(p.name));
    return names;
}

bool ImportPresetStore::IsBuiltIn(const QString& name) {
    return FindPreset(BuiltInImportPresets(), name.trimmed().toStdString()) != nullptr;
}

std::optional<ImportSettings> ImportPresetStore::Load(const QString& name) {
    const std::string wanted = name.trimmed().toStdString();
    // Built-in presets are looked up first, so a built-in wins over a user preset of the same
    // name.
    if (const ImportPreset* p = FindPreset(BuiltInImportPresets(), wanted)) return p->settings;
    const std::vector<ImportPreset> user = UserPresets();
    if (const ImportPreset* p = FindPreset(user, wanted)) return p->settings;
    return std::nullopt;
}

bool ImportPresetStore::Save(const QString& name, const ImportSettings& settings) {
    const QString trimmed = name.trimmed();
    // Repeats the bar's checks, so callers other than the bar cannot store an empty or built-in
    // name either.
    if (trimmed.isEmpty() || IsBuiltIn(trimmed)) return false;
    std::vector<ImportPreset> presets = UserPresets();
    const auto same = std::find_if(presets.begin(), presets.end(),
                                   [&](const ImportPreset& p) { return SameName(p.name, trimmed); });
    // The replacement keeps its place but takes the new spelling: saving "LABOR" over "Labor"
    // stores "LABOR".
    if (same != presets.end())
        *same = {trimmed.toStdString(), settings};
    else
        presets.push_back({trimmed.toStdString(), settings});
    return StoreUserPresets(presets);
}

bool ImportPresetStore::Remove(const QString& name) {
    std::vector<ImportPreset> presets = UserPresets();
    const auto removed = std::remove_if(presets.begin(), presets.end(), [&](const ImportPreset& p) {
        return SameName(p.name, name.trimmed());
    });
    // When nothing matched, nothing is written. Every entry that matches regardless of case is
    // removed.
    if (removed == presets.end()) return false;
    presets.erase(removed, presets.end());
    return StoreUserPresets(presets);
}
