// Typed and pasted numbers under the German setting: both decimal separators, grouped numbers,
// and the texts that are refused with a message naming them.
#include <gtest/gtest.h>

#include <QLocale>

#include "LocalNumbers.h"

namespace {

using Kind = NumberReading::Kind;

// One case of the table: the text as typed or pasted, the reading kind expected, and the value.
// grouped is the second reading and is checked only for Ambiguous cases; both numbers are ignored
// for Empty and NoNumber.
struct Reading {
    const char* name;
    const char* text;
    Kind kind;
    double value;
    double grouped;
};

class NumberTextTest : public ::testing::TestWithParam<Reading> {
  protected:
    // QLocale::setDefault is process-wide, so under it the comma is the decimal separator and the
    // point the group separator for this and every later test.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_P(NumberTextTest, ReadsAsTheUserMeantIt) {
    const Reading& c = GetParam();
    const NumberReading r = ReadNumberText(QString::fromUtf8(c.text));
    // ASSERT ends the case on a wrong kind, so the value checks never compare numbers of a reading
    // that does not apply.
    ASSERT_EQ(r.kind, c.kind);
    if (c.kind == Kind::Number || c.kind == Kind::Ambiguous) {
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
    if (c.kind == Kind::Ambiguous) {
        EXPECT_DOUBLE_EQ(r.grouped, c.grouped);
    }
}

// The cases pin down what a point means. "1.500" is Ambiguous because both 1,5 and 1500 fit it.
// "0.500" and "1234.567" read as decimals. In "1.234,5" the comma after the point fixes the point
// as grouping. "1,500" is plainly 1.5 because the comma is the German decimal separator.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberTextTest,
    ::testing::Values(Reading{"German", "7,51", Kind::Number, 7.51, 0},
                      Reading{"PointDecimal", "7.51", Kind::Number, 7.51, 0},
                      Reading{"PointDecimalTemperature", "12.3", Kind::Number, 12.3, 0},
                      Reading{"GroupedGerman", "1.234,5", Kind::Number, 1234.5, 0},
                      Reading{"GroupedEnglish", "1,234.5", Kind::Number, 1234.5, 0},
                      Reading{"GroupedWhole", "1.234.567", Kind::Number, 1234567, 0},
                      Reading{"CommaWithThreeDecimals", "1,500", Kind::Number, 1.5, 0},
                      Reading{"PointWithThreeDecimalsAfterZero", "0.500", Kind::Number, 0.5, 0},
                      Reading{"PointAfterFourDigits", "1234.567", Kind::Number, 1234.567, 0},
                      Reading{"SignAndBlanks", " -3,2\t", Kind::Number, -3.2, 0},
                      Reading{"Whole", "12", Kind::Number, 12, 0},
                      Reading{"Ambiguous", "1.500", Kind::Ambiguous, 1.5, 1500},
                      Reading{"AmbiguousNegative", "-12.250", Kind::Ambiguous, -12.25, -12250},
                      Reading{"Empty", "  ", Kind::Empty, 0, 0},
                      Reading{"Letters", "a1b2", Kind::NoNumber, 0, 0},
                      Reading{"Unit", "7,5 mg/l", Kind::NoNumber, 0, 0},
                      Reading{"TwoColumns", "0\t7,5", Kind::NoNumber, 0, 0},
                      Reading{"BadGroups", "1.2.3", Kind::NoNumber, 0, 0},
                      Reading{"TwoDecimalCommas", "1,2,3", Kind::NoNumber, 0, 0},
                      Reading{"Exponent", "1,5E-02", Kind::NoNumber, 0, 0},
                      Reading{"SeparatorOnly", ",", Kind::NoNumber, 0, 0}),
    [](const ::testing::TestParamInfo<Reading>& info) { return std::string(info.param.name); });

// NumberRefusal builds the German message for a refused reading. The ambiguous one quotes the text
// and both readings in German notation, a non-number only quotes the text, and an accepted Number
// gives an empty string.
TEST(NumberRefusalTest, NamesTheTextAndBothReadings) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberRefusal("1.500", ReadNumberText("1.500")),
              QStringLiteral("\"1.500\" ist nicht eindeutig: 1,5 oder 1500? Bitte mit Dezimalkomma oder "
                             "ohne Tausenderpunkt angeben."));
    EXPECT_EQ(NumberRefusal("abc", ReadNumberText("abc")), QStringLiteral("\"abc\" ist keine Zahl."));
    EXPECT_TRUE(NumberRefusal("7.5", ReadNumberText("7.5")).isEmpty());
}

}  // namespace
