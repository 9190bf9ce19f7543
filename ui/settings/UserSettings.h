#pragma once

#include <QSettings>
#include <QString>
#include <memory>

// The per-user settings (organisation "KQ", application "VYR": the frame's place, the import
// presets), opened only when their file can be read without harm. Settings read their whole file
// as soon as they are used, and a FIFO in its place would make that wait for a writer for ever, a
// link to an endless device would fill the memory. So the file must be absent or a regular file
// of at most MaxUserSettingsSize bytes; else the settings are not opened and the program goes on
// with its defaults.
class UserSettings {
  public:
    // Largest settings file that is read: 1 MiB, a thousand times what the program writes there.
    static constexpr qint64 MaxUserSettingsSize = 1024 * 1024;

    // The settings file, found without reading it.
    static QString fileName();
    // Why the settings file is not read (German, naming the file); empty when it can be.
    static QString problem();
    // The settings, or nullptr when problem() is not empty.
    static std::unique_ptr<QSettings> open();
};
