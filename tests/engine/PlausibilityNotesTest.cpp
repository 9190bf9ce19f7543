/*
 * Checks the plausibility notes that flag a doubtful evaluation: a tA/t90 ratio below 150 %, fewer
 * than 30 values in the range, and a concentration span that is too small. A table of cases calls
 * PlausibilityNotes with each value at or just past its bound, and MessageTexts turns the returned
 * messages into the texts that are compared. RoundHalfEven is checked first because the ratio
 * bound depends on how 149.5 and 148.5 round. A last test builds the notes from a record and its
 * derived quantities instead of from single values.
 */
#include "MessageText.h"
#include "PlausibilityNotes.h"
#include "StandardConditions.h"

#include <gtest/gtest.h>

namespace {

const std::string kTat90 = "tA/t90 < 150% !";
const std::string kFew = "Weniger als 30 Werte !";
const std::string kSpan = "Konzentrationsspanne zu gering !";

using Notes = std::vector<std::string>;

// Only exact ties go to the even neighbour (149.5 to 150, 148.5 to 148, −1.5 to −2, −0.5 to 0);
// 2.5000001 is no tie and rounds up to 3.
TEST(PlausibilityNotes, RoundHalfEven) {
    EXPECT_EQ(RoundHalfEven(149.5), 150);
    EXPECT_EQ(RoundHalfEven(148.5), 148);
    EXPECT_EQ(RoundHalfEven(149.4), 149);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.5000001), 3);
}

// The fields follow the argument order of PlausibilityNotes: ratio, first and last index of the
// range, fitted start c0, saturation cx and the first reading of the range.
struct NoteCase {
    const char* name;
    double tAt90;
    int anf, ende;
    double c0, cx, first;
    Notes expected;
};

class NoteCases : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteCases, Thresholds) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(MessageTexts(PlausibilityNotes(c.tAt90, c.anf, c.ende, c.c0, c.cx, c.first)), c.expected);
}

// Traces: 149.5 rounds to 150 and passes, while 148.5 rounds to 148 and fails. Range 1…29 holds 29
// values and 1…30 holds 30. On a rising curve a first reading of 2.5 is exactly a quarter of cx 10
// and passes. On a falling curve with c0 17 and cx 9, a first reading of 15 leaves a span of
// exactly 6 and passes, while 14.99 does not. The last case shows that the three notes come in the
// order ratio, count, span.
INSTANTIATE_TEST_SUITE_P(
    Table, NoteCases,
    ::testing::Values(NoteCase{"None", 200, 1, 40, 0.5, 10, 1.0, {}},
                      NoteCase{"HalfRoundsUpToEven150", 149.5, 1, 40, 0.5, 10, 1.0, {}},
                      NoteCase{"HalfRoundsDownToEven148", 148.5, 1, 40, 0.5, 10, 1.0, {kTat90}},
                      NoteCase{"JustBelow", 149.4, 1, 40, 0.5, 10, 1.0, {kTat90}},
                      NoteCase{"NegativeRatio", -20, 1, 40, 0.5, 10, 1.0, {kTat90}},
                      NoteCase{"TwentyNinePoints", 200, 1, 29, 0.5, 10, 1.0, {kFew}},
                      NoteCase{"ThirtyPoints", 200, 1, 30, 0.5, 10, 1.0, {}},
                      NoteCase{"RisingStartExactlyAQuarter", 200, 1, 40, 0.5, 10, 2.5, {}},
                      NoteCase{"RisingStartAboveAQuarter", 200, 1, 40, 0.5, 10, 2.5000001, {kSpan}},
                      NoteCase{"FallingSpanExactlySix", 200, 1, 40, 17, 9, 15, {}},
                      NoteCase{"FallingSpanBelowSix", 200, 1, 40, 17, 9, 14.99, {kSpan}},
                      NoteCase{"EqualC0AndCxNoSpanNote", 200, 1, 40, 9, 9, 9, {}},
                      NoteCase{"AllInOrder", 100, 1, 20, 0.5, 10, 5, {kTat90, kFew, kSpan}}),
    [](const auto& info) { return std::string(info.param.name); });

// The span test reads the measured C[Anf] = 3.0, not the fitted c0 = 1.0. Since 3.0 lies above 10
// / 4 = 2.5, only the span note appears, although c0 alone would pass. The 38 readings of the
// range meet the count bound.
TEST(PlausibilityNotes, FromARecordUseTheMeasuredStartOfTheRange) {
    TDaten d;
    d.AnzWert = 40;
    for (int i = 1; i <= 40; ++i)
        d.T[i] = (i - 1) * 60.0;
    d.C[3] = 3.0;  // measured start of the range lies above a quarter of C*
    d.E.Anf = 3;
    d.E.Ende = 40;
    d.E.kLa = 8;
    d.E.c0 = 1.0;  // fitted start well below a quarter
    d.E.cx = 10;
    EXPECT_EQ(PlausibilityNotes(d, DeriveQuantities(d)),
              std::vector<Message>{Message(MessageCode::ConcentrationSpanTooSmall)});
}

}  // namespace
