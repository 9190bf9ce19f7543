// The frame's "Bearbeiten" menu: its items and keys, and undo in the active document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "DocumentWindow.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMainForm.h"

namespace {

TEST(EditMenuTest, OffersTheEditCommandsOfTheActiveDocument) {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TMainForm form(ScratchShellEnvironment(dir));
    form.show();
    auto* menu = form.findChild<QMenu*>(QStringLiteral("MenuEdit"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* a : menu->actions())
        items.append(a->isSeparator() ? QStringLiteral("-") : a->text() + u' ' + a->shortcut().toString());
    EXPECT_EQ(items, QStringList({"&Rückgängig Ctrl+Z", "&Wiederherstellen Ctrl+Y", "-",
                                  "&Ausschneiden Ctrl+X", "&Kopieren Ctrl+C", "&Einfügen Ctrl+V",
                                  "&Löschen Del", "-", "Ergebnis k&opieren "}));
    auto* undo = form.findChild<QAction*>(QStringLiteral("EditUndo"));
    auto* redo = form.findChild<QAction*>(QStringLiteral("EditRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z; the first shortcut is the one the menu shows.
    EXPECT_EQ(redo->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_FALSE(undo->isEnabled());

    form.FileNew->trigger();
    DocumentWindow* document = form.ActiveDocument();
    ASSERT_NE(document, nullptr);
    auto* temperature = document->findChild<QLineEdit*>(QStringLiteral("edTemp"));
    ASSERT_NE(temperature, nullptr);
    temperature->setText(QStringLiteral("12"));
    // The menu is never opened here, so aboutToShow is emitted by hand; the checks after it expect
    // the undo and redo state and captions to be current.
    emit menu->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Rückgängig: Eingabe"));
    EXPECT_FALSE(redo->isEnabled());
    // Undo empties the field and clears the document's modified state; redo then offers the same
    // step by name.
    undo->trigger();
    EXPECT_EQ(temperature->text(), QString());
    EXPECT_FALSE(document->InputModified());
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("&Wiederherstellen: Eingabe"));
}

}  // namespace
