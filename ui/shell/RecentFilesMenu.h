#pragma once

#include <QObject>
#include <QString>

#include "RecentFiles.h"

class QMenu;

// The frame's recent-files list shown as the items of its submenu: one item per file, captioned
// with the full name as it stands; the submenu is disabled while the list is empty.
class RecentFilesMenu : public QObject {
    Q_OBJECT
  public:
    RecentFilesMenu(QMenu* menu, QObject* parent);

    const RecentFiles& list() const { return list_; }

    // Reads the list from its file (nothing when the name is empty) and shows it.
    void load(const QString& iniFile);
    // Writes the list into its file; nothing when the name is empty.
    void save(const QString& iniFile) const;
    void add(const QString& fileName);
    void moveToNewest(const QString& fileName);
    void remove(const QString& fileName);

  signals:
    // The user picked a file of the menu; reported once the menu has closed, since what it starts
    // rebuilds the menu.
    void fileChosen(const QString& fileName);

  private:
    void Rebuild();

    QMenu* menu_;
    RecentFiles list_;
};
