/*
 * Tests Evaluate on records that FillModelSeries fills with readings on the reaeration curve, so a
 * fit over any range returns the model's values. It checks the fit columns, the standard error and
 * the outcome that the range's length decides, along with MarkerSizeForSpan and the bounds that
 * CorrectRange enforces. Each test builds its own record, so no state passes between tests.
 */
#include "Evaluate.h"
#include "TestRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A record with n readings of the model every interval seconds (kLa in 1/h).
TDaten ModelRecord(int n, double interval = 60, double cs = 9.5, double c0 = 0.8, double kLa = 6.0) {
    TDaten d;
    // The readings lie exactly on the curve, so the residuals of any fitted range are close to
    // zero.
    FillModelSeries(d, n, interval, cs, c0, kLa);
    return d;
}

TEST(Evaluate, ValidRangeStoresFitColumnsAndStandardError) {
    TDaten d = ModelRecord(40);
    d.E.Anf = 5;
    d.E.Ende = 30;
    d.E.F[4] = 123;  // columns outside the range keep what they held
    d.E.R[31] = -7;
    const auto r = Evaluate(d);
    ASSERT_EQ(r.outcome, EvaluationOutcome::Valid);
    EXPECT_TRUE(d.E.Flag);
    EXPECT_NEAR(d.E.kLa, 6.0, 1e-9);
    EXPECT_NEAR(d.E.cx, 9.5, 1e-9);
    // The fit counts time from the first point of the range, so on noise-free readings its C0 is
    // the reading at Anf.
    EXPECT_NEAR(d.E.c0, d.C[5], 1e-9);
    EXPECT_DOUBLE_EQ(d.E.F[5], d.E.c0);
    EXPECT_DOUBLE_EQ(d.E.R[5], d.C[5] - d.E.c0);
    for (int j = 5; j <= 30; ++j)
        EXPECT_NEAR(d.E.R[j], 0, 1e-9) << j;
    EXPECT_EQ(d.E.F[4], 123);
    EXPECT_EQ(d.E.R[31], -7);
    // The range 5…30 holds 26 points, and the fit has three parameters, so the degrees of freedom
    // are 26 − 3 = 23.
    EXPECT_DOUBLE_EQ(d.E.EE, std::sqrt(r.fit->S / (25 - 2)));
}

TEST(Evaluate, RangeLengthDecidesBetweenRejectionNoFitAndResult) {
    struct Case {
        int anf, ende;
        EvaluationOutcome outcome;
    };
    // A five-point range passes the range check but fails in the fit. Flag and c0 are preset so
    // that the test can see whether a failed evaluation overwrote them.
    const Case cases[] = {
        {1, 4, EvaluationOutcome::RangeRejected},  // four points
        {1, 5, EvaluationOutcome::NoFit},          // five points reach the fit, which refuses
        {1, 6, EvaluationOutcome::Valid},          // six points
        {12, 10, EvaluationOutcome::RangeRejected},
        {0, 20, EvaluationOutcome::RangeRejected},  // slot 0 holds no reading
    };
    for (const Case& c : cases) {
        TDaten d = ModelRecord(40);
        d.E.Anf = c.anf;
        d.E.Ende = c.ende;
        d.E.Flag = true;
        d.E.c0 = 42;
        const auto r = Evaluate(d);
        EXPECT_EQ(r.outcome, c.outcome) << c.anf << "…" << c.ende;
        EXPECT_EQ(d.E.Flag, c.outcome == EvaluationOutcome::Valid);
        if (c.outcome != EvaluationOutcome::Valid) {
            EXPECT_EQ(d.E.c0, 42);  // earlier results stay
        }
    }
}

TEST(Evaluate, SixPointsUseThreeDegreesOfFreedom) {
    TDaten d = ModelRecord(6);
    d.C[3] += 0.05;  // some noise so that S > 0
    d.E.Anf = 1;
    d.E.Ende = 6;
    const auto r = Evaluate(d);
    ASSERT_EQ(r.outcome, EvaluationOutcome::Valid);
    EXPECT_GT(r.fit->S, 0);
    EXPECT_DOUBLE_EQ(d.E.EE, std::sqrt(r.fit->S / 3));
}

TEST(Evaluate, MarkerSizeFollowsTheSpan) {
    // The bounds are inclusive: a span up to 50 gives 4, up to 100 gives 3, and anything larger
    // gives 2.
    EXPECT_EQ(MarkerSizeForSpan(50), 4);
    EXPECT_EQ(MarkerSizeForSpan(51), 3);
    EXPECT_EQ(MarkerSizeForSpan(100), 3);
    EXPECT_EQ(MarkerSizeForSpan(101), 2);
}

TEST(Evaluate, RangeBeyondTheColumnsIsRejected) {
    TDaten d = ModelRecord(40);
    d.E.Anf = 90;
    d.E.Ende = 101;
    EXPECT_EQ(Evaluate(d).outcome, EvaluationOutcome::RangeRejected);
}

TEST(CorrectRange, CorrectsAsTheEntryCollectionDoes) {
    TDaten d;
    d.AnzWert = 40;
    const auto corrected = [&d](int a, int e) {
        d.E.Anf = a;
        d.E.Ende = e;
        CorrectRange(d);
        return std::make_pair(d.E.Anf, d.E.Ende);
    };
    // A start below 1 becomes 1, and an end of 0 or past AnzWert becomes AnzWert.
    EXPECT_EQ(corrected(0, 0), std::make_pair(1, 40));
    EXPECT_EQ(corrected(-3, 55), std::make_pair(1, 40));
    // A reversed range is kept as given.
    EXPECT_EQ(corrected(30, 20), std::make_pair(30, 20));
    EXPECT_EQ(corrected(97, 40), std::make_pair(97, 40));  // the start is not compared with the count
    EXPECT_EQ(corrected(5, 40), std::make_pair(5, 40));
    d.AnzWert = 0;
    // With no readings the end becomes 0 while the start still becomes 1.
    EXPECT_EQ(corrected(0, 0), std::make_pair(1, 0));
}

}  // namespace
