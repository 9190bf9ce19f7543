#include "RecentFiles.h"

#include "IniFile.h"
#include "NativeFileNames.h"

namespace {

const QString kSection = QStringLiteral("Files");

QString itemKey(int index) {
    return QStringLiteral("Item_%1").arg(index);
}

// The list file is UTF-8 text. A name whose bytes are not all UTF-8 is stored as a file URL of its
// percent-encoded bytes ("file:///home/u/M%E4rz.vyr"), which no full file name can be mistaken for.
const QString kUrlStart = QStringLiteral("file://");

QString StoredName(const QString& fileName) {
    if (!FileNameHasRawBytes(fileName)) return fileName;
    return kUrlStart + QString::fromLatin1(FileNameBytes(fileName).toPercentEncoding("/"));
}

QString NameFromStored(const QString& stored) {
    if (!stored.startsWith(kUrlStart)) return stored;
    return FileNameFromBytes(QByteArray::fromPercentEncoding(stored.mid(kUrlStart.size()).toLatin1()));
}

}  // namespace

void RecentFiles::add(const QString& fileName) {
    if (fileName.isEmpty() || FItems.contains(fileName, Qt::CaseInsensitive)) return;
    FItems.append(fileName);
    while (FItems.size() > Capacity)
        FItems.removeFirst();
}

void RecentFiles::moveToNewest(const QString& fileName) {
    remove(fileName);
    add(fileName);
}

void RecentFiles::remove(const QString& fileName) {
    FItems.removeIf([&](const QString& item) { return item.compare(fileName, Qt::CaseInsensitive) == 0; });
}

void RecentFiles::load(const QString& iniFile) {
    FItems.clear();
    const IniFile ini(iniFile);
    // From the last key to the first, each name goes in front, so the list keeps the keys' order;
    // of two equal names the one under the higher key stays.
    for (int i = Capacity - 1; i >= 0; --i) {
        const QString name = NameFromStored(ini.value(kSection, itemKey(i)));
        if (!name.isEmpty() && !FItems.contains(name, Qt::CaseInsensitive)) FItems.prepend(name);
    }
}

bool RecentFiles::save(const QString& iniFile) const {
    QList<QPair<QString, QString>> keys;
    for (int i = 0; i < FItems.size(); ++i)
        keys.append({itemKey(i), StoredName(FItems.at(i))});
    return IniFile::writeSection(iniFile, kSection, keys);
}
