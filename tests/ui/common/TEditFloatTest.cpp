/*
 * Exercises the TEditFloat number field under the German locale: its key filter; Enter, Escape and
 * focus loss as the points where typed text becomes the value; writing the value back as text; and
 * the colours it picks from warning and limit ranges. A shared fixture sets -1 as the hidden
 * missing value and records the field's default colours before any range is set, so every colour
 * case can compare against them. Parameterised suites drive typed keys, pasted texts and range
 * settings through the same field. Refusal messages are read back from a ScriptedDialogs instance.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include "ScriptedDialogs.h"
#include "TEditFloat.h"

namespace {

class TEditFloatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        field.setValueMissing(-1);
        field.setHideMissing(true);
    }
    TEditFloat field;
    // Initialised in the constructor after field and before SetUp, so these are the field's own
    // colours; in-range and hidden values must show them.
    const QColor normalBackground = field.backgroundColor();
    const QColor normalText = field.fontColor();
};

struct Typing {
    const char* name;
    const char* keys;
    const char* text;
};

// Combines the configured field of TEditFloatTest with the typing cases; entries and colours
// follow the same pattern.
class TEditFloatFilter : public TEditFloatTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(TEditFloatFilter, AdmitsOnlyWhatADecimalNumberNeeds) {
    // keyClicks sends each character as its own key event, so the field's filter judges every one,
    // unlike setText.
    QTest::keyClicks(&field, QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(field.text(), QString::fromLatin1(GetParam().text));
    // Typing alone never changes the value.
    EXPECT_EQ(field.Value(), 0);
}

// Trace of "1.2.3,4": "1", then the point becomes a comma, "2", the second point is refused, "3",
// the comma is refused, "4", giving "1,234". "-5-" keeps one minus, and "5-" shows that it is
// admitted at any position. The letter e is dropped, so exponents cannot be typed.
INSTANTIATE_TEST_SUITE_P(
    German, TEditFloatFilter,
    ::testing::Values(Typing{"PointTypesComma", "12.5", "12,5"}, Typing{"CommaStays", "12,5", "12,5"},
                      Typing{"SecondSeparatorRefused", "1.2.3,4", "1,234"},
                      Typing{"SecondMinusRefused", "-5-", "-5"}, Typing{"MinusAnywhereOnce", "5-", "5-"},
                      Typing{"LettersBlanksPlusRefused", "a1 b+2e", "12"}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

TEST_F(TEditFloatTest, EditingKeysAndShortcutsStillWork) {
    QTest::keyClicks(&field, "123");
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Home);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClicks(&field, "9");
    // "123", then Backspace gives "12"; Home and Delete remove the "1", leaving "2"; End and "9"
    // give "29".
    EXPECT_EQ(field.text(), "29");
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClicks(&field, ".");
    EXPECT_EQ(field.text(), "2,9");
    // Ctrl+A selects everything, so the next key replaces the whole text.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, "7");
    EXPECT_EQ(field.text(), "7");
}

TEST_F(TEditFloatTest, EnterValidatesAndEscapeEmptiesWithoutValidating) {
    QSignalSpy validated(&field, &TEditFloat::OnValidate);
    QTest::keyClicks(&field, "12.3");
    // Return converts "12,3" into the value and emits OnValidate once.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(field.Value(), 12.3);
    EXPECT_EQ(validated.count(), 1);

    // Escape empties the text without emitting and keeps the value; the next Enter then validates
    // an empty text.
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), "");
    EXPECT_DOUBLE_EQ(field.Value(), 12.3);
    EXPECT_EQ(validated.count(), 1);

    // Validation also reports an unchanged value, and an empty entry is the missing value.
    QTest::keyClick(&field, Qt::Key_Enter);
    // An empty text yields the missing value that SetUp set, -1.
    EXPECT_EQ(field.Value(), -1);
    EXPECT_EQ(validated.count(), 2);
    // A direct Validate with unchanged text still emits, so listeners get a signal even when the
    // value stayed the same.
    field.Validate();
    EXPECT_EQ(validated.count(), 3);
}

TEST_F(TEditFloatTest, LeavingTheFieldValidates) {
    QWidget window;
    auto* a = new TEditFloat(&window);
    auto* b = new TEditFloat(&window);
    window.show();
    window.activateWindow();
    // Focus changes only take effect in an active window; the fields are children of window and
    // are deleted with it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    a->setFocus();
    a->setText("7,25");
    // The spy is connected after setText, so only the focus moving to b can be counted.
    QSignalSpy validated(a, &TEditFloat::OnValidate);
    b->setFocus();
    EXPECT_EQ(validated.count(), 1);
    EXPECT_DOUBLE_EQ(a->Value(), 7.25);
}

TEST_F(TEditFloatTest, WritingTheValueShowsItAndNeverValidates) {
    QSignalSpy validated(&field, &TEditFloat::OnValidate);
    // Shown with the German comma, and 1500 without a group separator, since "1.500" would read
    // back as ambiguous.
    field.setValue(12.3);
    EXPECT_EQ(field.text(), "12,3");
    field.setValue(1500);
    EXPECT_EQ(field.text(), "1500");
    // A hidden missing value leaves an empty text, so that typing into the field starts afresh.
    field.setValue(-1);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(validated.count(), 0);
    // Its empty text hides it; the colours stay readable for what is typed next.
    EXPECT_EQ(field.fontColor(), normalText);
    field.setValue(3);
    EXPECT_EQ(field.fontColor(), normalText);
}

TEST_F(TEditFloatTest, TextIsTakenOverOnlyWhenItConverts) {
    // setAsString takes the text over only if it reads as a number: "abc" stays shown while the
    // value keeps 4.5.
    field.setAsString("4,5");
    EXPECT_DOUBLE_EQ(field.Value(), 4.5);
    field.setAsString("abc");
    EXPECT_EQ(field.text(), "abc");
    EXPECT_DOUBLE_EQ(field.Value(), 4.5);
}

struct Entry {
    const char* name;
    const char* text;  // put into the field unfiltered, as a paste does
    double value;      // after validation; the earlier 4.5 when refused
    // The refusal expected from the field; an empty string means the entry is taken.
    const char* message;
};

class TEditFloatEntry : public TEditFloatTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(TEditFloatEntry, IsTakenOrRefusedWithAMessage) {
    ScriptedDialogs dialogs;
    field.setValue(4.5);
    field.setText(QString::fromUtf8(GetParam().text));
    field.Validate();
    // Events are processed before checking, so anything the field queued during Validate has run.
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(field.Value(), GetParam().value);
    // On a refusal, the text of the earlier value, "4,5", comes back; an accepted paste stays as
    // entered.
    if (*GetParam().message) {
        EXPECT_EQ(dialogs.errors(), QStringList{QString::fromUtf8(GetParam().message)});
        EXPECT_EQ(field.text(), "4,5");
    } else {
        EXPECT_TRUE(dialogs.messages.isEmpty());
        EXPECT_EQ(field.text(), QString::fromUtf8(GetParam().text));
    }
}

// The refusal repeats NumberRefusal's text and adds a sentence that the value was not changed. "12
// kW" is refused as a whole instead of being read as 12.
INSTANTIATE_TEST_SUITE_P(
    Pasted, TEditFloatEntry,
    ::testing::Values(Entry{"German", "12,3", 12.3, ""}, Entry{"PointDecimal", "12.3", 12.3, ""},
                      Entry{"Grouped", "1.234,5", 1234.5, ""}, Entry{"Empty", "", -1, ""},
                      Entry{"Ambiguous", "1.500", 4.5,
                            "\"1.500\" ist nicht eindeutig: 1,5 oder 1500? Bitte mit Dezimalkomma oder ohne "
                            "Tausenderpunkt angeben. Der Wert wurde nicht geändert."},
                      Entry{"Junk", "12 kW", 4.5,
                            "\"12 kW\" ist keine Zahl. Der Wert wurde nicht geändert."}),
    [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

struct Colouring {
    const char* name;
    double lo, hi, min, max, value;
    // Hidden marks the missing value, which keeps the normal colours although it lies outside
    // every range.
    enum { Normal, Yellow, Red, Hidden } expected;
};

class TEditFloatColours : public TEditFloatTest, public ::testing::WithParamInterface<Colouring> {};

TEST_P(TEditFloatColours, FollowTheRangesWithATolerance) {
    const Colouring& c = GetParam();
    // lo and hi are the warning bounds (yellow); min and max are the limits (red with white text).
    // An equal pair, 0,0 included, turns that check off.
    field.SetLoHi(c.lo, c.hi);
    field.SetMinMax(c.min, c.max);
    field.setValue(c.value);
    switch (c.expected) {
        case Colouring::Normal:
            EXPECT_EQ(field.backgroundColor(), normalBackground);
            EXPECT_EQ(field.fontColor(), normalText);
            break;
        case Colouring::Yellow:
            EXPECT_EQ(field.backgroundColor(), QColor(Qt::yellow));
            EXPECT_EQ(field.fontColor(), normalText);
            break;
        case Colouring::Red:
            EXPECT_EQ(field.backgroundColor(), QColor(Qt::red));
            EXPECT_EQ(field.fontColor(), QColor(Qt::white));
            break;
        case Colouring::Hidden:
            EXPECT_EQ(field.backgroundColor(), normalBackground);
            EXPECT_EQ(field.fontColor(), normalText);
            break;
    }
}

// With lo 10 and hi 20, the values 9.995 and 20.01 stay normal while 9.98 and 20.05 turn yellow,
// so the tolerance lies between 0.01 and 0.02. Limits win over warnings: 4 and 31 are red, while
// 25, between hi and max, is only yellow.
INSTANTIATE_TEST_SUITE_P(
    Ranges, TEditFloatColours,
    ::testing::Values(Colouring{"WithinLowTolerance", 10, 20, 0, 0, 9.995, Colouring::Normal},
                      Colouring{"BelowWarning", 10, 20, 0, 0, 9.98, Colouring::Yellow},
                      Colouring{"AboveWarning", 10, 20, 0, 0, 20.05, Colouring::Yellow},
                      Colouring{"WithinHighTolerance", 10, 20, 0, 0, 20.01, Colouring::Normal},
                      Colouring{"BelowLimit", 10, 20, 5, 30, 4, Colouring::Red},
                      Colouring{"AboveLimit", 10, 20, 5, 30, 31, Colouring::Red},
                      Colouring{"BetweenLimitAndWarning", 10, 20, 5, 30, 25, Colouring::Yellow},
                      Colouring{"RangesOff", 0, 0, 0, 0, -1000, Colouring::Normal},
                      Colouring{"EqualBoundsAreOff", 7, 7, 3, 3, 100, Colouring::Normal},
                      Colouring{"MissingValueOnlyHidden", 10, 20, 5, 30, -1, Colouring::Hidden}),
    [](const ::testing::TestParamInfo<Colouring>& info) { return std::string(info.param.name); });

TEST_F(TEditFloatTest, MissingValueAsBoundDoesNotColour) {
    // The bound lo equals the missing value 10 and is then treated as unset, so 5 below it is not
    // coloured.
    field.setValueMissing(10);
    field.SetLoHi(10, 20);
    field.setValue(5);
    EXPECT_EQ(field.backgroundColor(), normalBackground);
}

TEST_F(TEditFloatTest, SetLimitsRoundsEachBound) {
    // Arguments run min, lo, hi, max and then the number of decimals. With one decimal, 1.234
    // becomes 1.2 and 9.876 becomes 9.9, while 2.5 and 7.5 already fit.
    field.SetLimits(1.234, 2.5, 7.5, 9.876, 1);
    EXPECT_DOUBLE_EQ(field.ValueMin(), 1.2);
    EXPECT_DOUBLE_EQ(field.ValueLo(), 2.5);
    EXPECT_DOUBLE_EQ(field.ValueHi(), 7.5);
    EXPECT_DOUBLE_EQ(field.ValueMax(), 9.9);
    // Halves go to the even neighbour.
    field.SetLimits(2.5, 3.5, 0, 0, 0);
    EXPECT_EQ(field.ValueMin(), 2);
    EXPECT_EQ(field.ValueLo(), 4);
}

}  // namespace
