#pragma once

#include <QString>
#include <QStringList>

// The recent-files list: full file names in the order they were added, the oldest first.
class RecentFiles {
  public:
    static constexpr int Capacity = 10;

    const QStringList& items() const { return FItems; }
    bool isEmpty() const { return FItems.isEmpty(); }

    // Appends a name unless the list holds it already (compared without regard to case; the name
    // is not moved then); beyond the capacity the oldest name is dropped.
    void add(const QString& fileName);
    // Moves a name the list holds to its newest end, or appends it as add() does.
    void moveToNewest(const QString& fileName);
    // Removes a name (compared without regard to case).
    void remove(const QString& fileName);
    void clear() { FItems.clear(); }

    // Reads section "Files", keys "Item_0" … "Item_9", of an ini file; a missing file gives an empty
    // list, missing keys leave no gaps. A name whose bytes are not all UTF-8 is stored as a file URL
    // ("file:///home/u/M%E4rz.vyr"), every other name as it stands.
    void load(const QString& iniFile);
    // Rewrites the ini file so that it holds exactly section "Files" with the names as "Item_0" …;
    // false when the file cannot be written.
    bool save(const QString& iniFile) const;

  private:
    QStringList FItems;
};
