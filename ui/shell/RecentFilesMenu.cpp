/*
 * Keeps a RecentFiles list and mirrors it into a QMenu. Every change to the list rebuilds all menu
 * items.
 */
#include "RecentFilesMenu.h"

#include <QAction>
#include <QMenu>

#include "NativeFileNames.h"

RecentFilesMenu::RecentFilesMenu(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    Rebuild();
}

void RecentFilesMenu::load(const QString& iniFile) {
    if (!iniFile.isEmpty()) list_.load(iniFile);
    Rebuild();
}

void RecentFilesMenu::save(const QString& iniFile) const {
    if (!iniFile.isEmpty()) list_.save(iniFile);
}

void RecentFilesMenu::add(const QString& fileName) {
    list_.add(fileName);
    Rebuild();
}

void RecentFilesMenu::moveToNewest(const QString& fileName) {
    list_.moveToNewest(fileName);
    Rebuild();
}

void RecentFilesMenu::remove(const QString& fileName) {
    list_.remove(fileName);
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    // Old actions are removed, so their connections go with them.
    menu_->clear();
    for (const QString& name : list_.items()) {
        // The full name unchanged: an ampersand in it is no mnemonic.
        QString caption = FileNameForDisplay(name);
        // Doubling the ampersands shows them literally: "A&B" becomes "A&&B".
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* item = menu_->addAction(caption);
        connect(
            item, &QAction::triggered, this, [this, name] { emit fileChosen(name); }, Qt::QueuedConnection);
    }
    // With an empty list, the submenu's own entry is disabled.
    menu_->menuAction()->setEnabled(!list_.isEmpty());
}
