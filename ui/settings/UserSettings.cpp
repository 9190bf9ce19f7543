/*
 * Opens the per-user settings only after checking their file. fileName() finds the file without
 * reading it, problem() checks it, and open() returns nullptr whenever problem() has a message.
 * Every open() repeats the check, so a file that changed since the last call is judged again.
 */
#include "UserSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kOrganisation = QStringLiteral("KQ");
const QString kApplication = QStringLiteral("VYR");

}  // namespace

QString UserSettings::fileName() {
    // Settings of a name that nothing writes lie beside those of the program, in a file named
    // alike; making them reads no file.
    const QString neighbourName = kApplication + QStringLiteral(".place");
    const QSettings neighbour(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, neighbourName);
    const QFileInfo file(neighbour.fileName());
    // Only the file name part is rewritten, not its folder: e.g. "VYR.place.conf" becomes
    // "VYR.conf".
    return file.absolutePath() + u'/' + file.fileName().replace(neighbourName, kApplication);
}

QString UserSettings::problem() {
    const QString name = fileName();
    const QFileInfo file(name);
    // An absent file is no problem: the settings start empty and are created when something is
    // written.
    if (!file.exists()) return QString();
    if (!file.isFile())
        return QStringLiteral(
                   "Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei und wird nicht gelesen.")
            .arg(QDir::toNativeSeparators(name));
    // A file of exactly 1 MiB (1048576 bytes) is still read; one byte more is refused.
    if (file.size() > MaxUserSettingsSize)
        return QStringLiteral("Die Einstellungsdatei \"%1\" ist größer als 1 MiB und wird nicht gelesen.")
            .arg(QDir::toNativeSeparators(name));
    return QString();
}

std::unique_ptr<QSettings> UserSettings::open() {
    if (!problem().isEmpty()) return nullptr;
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                                       kApplication);
}
