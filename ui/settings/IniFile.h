#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <cstddef>

// A sections-and-keys text file ("[Section]", then "Key=Value" lines), read as written: section and
// key are matched without regard to case, blanks around the value and one pair of enclosing double
// quotes are dropped, and backslashes and commas stay part of the value (a folder such as
// D:\Messungen\ is taken literally). Read as UTF-8, or Windows-1252 when the file is no valid UTF-8.
class IniFile {
  public:
    // The settings files are small; of a larger file only this many first bytes are read, up to
    // its last whole line.
    static constexpr std::size_t MaxBytes = 16 * 1024;

    // Reads the file; a missing or unreadable file, or one that is no regular file (a FIFO, a
    // device, a folder), reads as empty without waiting for it.
    explicit IniFile(const QString& fileName);

    bool contains(const QString& section, const QString& key) const;
    // The value of the first such key, or defaultValue when it is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;

    // Replaces the file by one that holds exactly the given section with its keys in this order
    // (UTF-8). False when it cannot be written; an earlier file then stays as it was.
    static bool writeSection(const QString& fileName, const QString& section,
                             const QList<QPair<QString, QString>>& keys);

  private:
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    const Entry* find(const QString& section, const QString& key) const;

    QList<Entry> FEntries;
};
