#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "ImportSettings.h"

// The user's named import settings, kept in the program's per-user settings (UserSettings, which
// are left alone when their file cannot be read without harm; group
// "ImportPresets": one entry per preset with its name and its choices as "key=value" lines, as the
// preset file of vyr-import writes them). The presets that come with the program stand beside them
// and cannot be changed.
class ImportPresetStore {
  public:
    // The names of the built-in presets, then the user's, each in its order.
    static QStringList Names();
    // Whether a name (compared without regard to case) is that of a built-in preset.
    static bool IsBuiltIn(const QString& name);
    // The settings of a preset, built-in or the user's; nothing for an unknown name.
    static std::optional<ImportSettings> Load(const QString& name);
    // Stores the user's preset under a name, replacing one of the same name (without regard to
    // case). false for an empty name, the name of a built-in preset, or settings that cannot be
    // read or written (UserSettings::problem() tells why when their file is the cause).
    static bool Save(const QString& name, const ImportSettings& settings);
    // Removes the user's preset of that name; false when there is none or it cannot be removed.
    static bool Remove(const QString& name);

  private:
    static std::vector<ImportPreset> UserPresets();
    static bool StoreUserPresets(const std::vector<ImportPreset>& presets);
};
