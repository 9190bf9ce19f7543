// Typing into the concentration table with real mouse and key events at a fast typist's pace:
// every keystroke ends up in one editor and every value is committed.
#include <QAbstractItemView>
#include <QLineEdit>
#include <QXYSeries>

#include "DocumentTestSupport.h"

namespace {

class TypingTest : public DocumentTest {
  protected:
    // Clicks a cell of the table as the mouse does.
    void clickCell(int row) {
        const QRect rect = grid()->visualItemRect(grid()->item(row - 1, 0));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Types into whatever has the focus, each key `pause` ms after the one before.
    static void type(const QString& text, int pause) {
        for (const QChar c : text) {
            QTest::qWait(pause);
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }
    static void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::qWait(20);
    }
    bool committed(int row, double value) const {
        QXYSeries* raw = child->seriesByName("SeriesM");
        const bool visible =
            raw->pointConfiguration(row - 1).value(QXYSeries::PointConfiguration::Visibility, true).toBool();
        return visible && raw->at(row - 1).y() == value;
    }
};

// A click on the cell that is already selected, then typing within the double-click interval.
TEST_F(TypingTest, ClickThenTypeKeepsTheValue) {
    const int pause = std::min(100, QApplication::doubleClickInterval() / 5);
    clickCell(1);
    type("5,5", pause);
    press(Qt::Key_Down);
    // Longer than the double-click interval: no late editor may open on the cell.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(cell(1), "5,5");
    EXPECT_TRUE(committed(1, 5.5));
    EXPECT_EQ(grid()->currentRow(), 1);
    for (QLineEdit* editor : grid()->findChildren<QLineEdit*>())
        EXPECT_FALSE(editor->isVisible());

    // The next cell, clicked twice in a row with typing in between.
    clickCell(2);
    type("6", pause);
    clickCell(3);
    clickCell(3);
    type("7.25", pause);
    press(Qt::Key_Down);
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(cell(2), "6");
    EXPECT_EQ(cell(3), "7,25");
    EXPECT_TRUE(committed(3, 7.25));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TypingTest, EnterConfirmsAndMovesToTheNextRow) {
    clickCell(1);
    for (const char* value : {"7,1", "7,2", "7,3"}) {
        type(value, 30);
        press(Qt::Key_Return);
    }
    EXPECT_EQ(grid()->currentRow(), 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(committed(row, 7 + 0.1 * row)) << row;
    // Enter without an editor moves on as well.
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentRow(), 4);
    // The last row is committed in place.
    grid()->setCurrentCell(99, 0);
    type("9", 30);
    press(Qt::Key_Return);
    EXPECT_EQ(grid()->currentRow(), 99);
    EXPECT_TRUE(committed(100, 9));
    EXPECT_EQ(child->iMax(), 99);
}

TEST_F(TypingTest, UnreadableEntryIsRefusedAndTheCellKeepsItsValue) {
    clickCell(1);
    type("7,5", 30);
    press(Qt::Key_Return);
    grid()->setCurrentCell(0, 0);
    type("7.500", 30);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1), "7,5");
    EXPECT_TRUE(committed(1, 7.5));
    EXPECT_EQ(dialogs.errors(),
              QStringList{
                  QStringLiteral("\"7.500\" ist nicht eindeutig: 7,5 oder 7500? Bitte mit Dezimalkomma oder "
                                 "ohne Tausenderpunkt angeben. Der Wert in Zeile 1 wurde nicht geändert.")});
}

}  // namespace
