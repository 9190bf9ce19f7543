/*
 * Parses a sections-and-keys text file into an ordered list of entries and writes one section
 * back. The constructor reads at most MaxBytes + 1 bytes through ReadFileStart and cuts an
 * oversized file at its last whole line. It then decodes the text and keeps each key line with the
 * section above it. Lookups scan that list and return the first match, so of duplicate keys the
 * earliest wins. writeSection builds the whole file text and hands it to ReplaceFile.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <ostream>
#include <string>

#include "RegularFile.h"
#include "ReplaceFile.h"

namespace {

QString decodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Latin-1 is the last resort when no windows-1252 decoder is available; it maps every byte to
    // a character.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid()) return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

}  // namespace

IniFile::IniFile(const QString& fileName) {
    // One byte more than the limit tells a larger file, whose cut last line is dropped.
    std::optional<std::string> bytes =
        ReadFileStart(std::filesystem::path(QFile::encodeName(fileName).toStdString()), MaxBytes + 1);
    if (!bytes) return;
    if (bytes->size() > MaxBytes) {
        // With 16385 bytes read and the last newline at index 16000, 16001 bytes stay; with no
        // newline in the first 16384 bytes, nothing is parsed.
        const std::size_t lastLineEnd = bytes->find_last_of('\n', MaxBytes - 1);
        bytes->resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1);
    }
    const QString text = decodeText(QByteArray::fromStdString(*bytes));

    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also removes the '\r' of Windows line ends, which the split on '\n' leaves in
        // place.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // For "[Data]" close is 5 and mid(1, 4) gives "Data"; without ']' the rest of the line
            // is the section name. Keys before any header get an empty section.
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) continue;
        QStringView value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        FEntries.append({section, line.left(eq).trimmed().toString(), value.toString()});
    }
}

const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const {
    for (const Entry& e : FEntries)
        if (e.section.compare(section, Qt::CaseInsensitive) == 0 &&
            e.key.compare(key, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return find(section, key) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const Entry* e = find(section, key);
    return e ? e->value : defaultValue;
}

bool IniFile::writeSection(const QString& fileName, const QString& section,
                           const QList<QPair<QString, QString>>& keys) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QString text = u'[' + section + QStringLiteral("]\n");
    for (const auto& [key, value] : keys)
        text += key + u'=' + value + u'\n';
    const QByteArray bytes = text.toUtf8();
    // As every file the program writes: a temporary file beside it, never through a planted link
    // or into a device or FIFO, synced before it replaces the old list.
    return ReplaceFile(std::filesystem::path(QFile::encodeName(fileName).toStdString()),
                       [&bytes](std::ostream& out) {
                           out.write(bytes.constData(), bytes.size());
                           return static_cast<bool>(out);
                       })
        .ok();
}
