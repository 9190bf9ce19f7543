/*
 * Checks AssessFit against reference standard errors, covariances, t quantiles, runs statistics
 * and span fractions, using points given in minutes and converted to the days the fit takes.
 * FitAndAssess fits and assesses the same inclusive index range, so both calls see the same
 * points. A table of sign strings drives ResidualRuns. A second table starts every quality-note
 * case from QuietFit and typical conditions, changes one thing and compares the note texts in
 * order. The ProportionalToKLa and UncertaintiesOf tests check how kLa's relative error carries
 * over to kLa20 and SOTR.
 */
#include "FitQuality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MessageText.h"
#include "TestRecords.h"

namespace {

// Reference values come from tests/engine/fit_quality_reference.py: "scipy" is
// scipy.optimize.curve_fit 1.10 on the same points (its covariance s²·(JᵀJ)⁻¹ at its own
// optimum), "numpy" the covariance from an SVD of the Jacobian at the parameters where
// FitReaeration stops, "mpmath" Student's t solved at 40 digits. The fit stops by its own
// convergence tests a few 1e-8 (relative) from the exact optimum: the covariance is compared
// tightly at the fit's parameters and loosely with scipy's optimum.

struct Points {
    std::vector<double> x;  // days
    std::vector<double> y;  // mg/l
    // This is the inclusive last index that FitReaeration and AssessFit take as the range's end;
    // an empty set gives −1.
    int last() const { return static_cast<int>(x.size()) - 1; }
};

// Times in minutes become days, as the fit takes them.
Points FromMinutes(const std::vector<double>& minutes, const std::vector<double>& y) {
    Points p;
    for (double m : minutes)
        p.x.push_back(m / 1440);
    p.y = y;
    return p;
}

FitQuality FitAndAssess(const Points& p) {
    const auto fit = FitReaeration(p.x.data(), p.y.data(), 0, p.last());
    // EXPECT rather than ASSERT, since an ASSERT cannot return a value; on failure the helper
    // returns a default FitQuality, so the caller's checks fail instead of dereferencing an empty
    // result.
    EXPECT_TRUE(fit);
    return fit ? AssessFit(*fit, p.x.data(), p.y.data(), 0, p.last()) : FitQuality{};
}

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
    // The tolerance scales with |expected|, so an expected value of 0 demands exact equality.
    EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << what;
}

TEST(FitQuality, NoiseFreeModelHasNoUncertainty) {
    std::vector<double> minutes, y;
    for (int i = 0; i < 40; ++i) {
        minutes.push_back(i);
        y.push_back(9.0 - (9.0 - 0.5) * std::exp(-0.08 * i));
    }
    const FitQuality q = FitAndAssess(FromMinutes(minutes, y));
    EXPECT_EQ(q.n, 40);
    // 40 points minus three parameters.
    EXPECT_EQ(q.dof, 37);
    EXPECT_EQ(q.stop, FitStop::ParameterTest);
    EXPECT_TRUE(q.converged);
    ExpectRelative(q.t95, 2.0261924630291097, 1e-14, "t at 37 dof (mpmath)");
    ASSERT_TRUE(q.C0 && q.CX && q.KLA && q.corrKLaCX);
    EXPECT_LT(q.C0->se, 1e-9);
    EXPECT_LT(q.CX->se, 1e-9);
    EXPECT_LT(q.KLA->se, 1e-9);
    EXPECT_LT(q.KLA->halfWidth, 1e-8);
    // The start fraction is the first reading over C*: 0.5 / 9.
    EXPECT_DOUBLE_EQ(q.startFraction, 0.5 / 9.0);
    EXPECT_NEAR(q.endFraction, y.back() / 9.0, 1e-12);
}

// R's SSasymp example (Loblolly pine 329): Asym 94.128, R0 −8.2508, rate 0.040052 per year,
// σ 0.74931 on 3 df as R's nls reports them. Read as minutes and mg/l, C* is Asym and k the rate;
// the fit counts t from the first point (age 3), so its C0 is the curve at age 3, not R0.
TEST(FitQuality, MatchesTheLoblollyExample) {
    const Points p = FromMinutes({3, 5, 10, 15, 20, 25}, {3.93, 9.34, 26.08, 37.79, 48.31, 56.43});
    const auto fit = FitReaeration(p.x.data(), p.y.data(), 0, p.last());
    ASSERT_TRUE(fit);
    const FitQuality q = AssessFit(*fit, p.x.data(), p.y.data(), 0, p.last());

    // R's published estimates.
    ExpectRelative(fit->Cs, 94.128, 1e-5, "Asym (R)");
    ExpectRelative(fit->k, 0.040052, 1e-5, "rate (R)");
    // Moves the fitted C0 back from the first point to age 0: C* + (C0 − C*)·e^{3k}.
    ExpectRelative(fit->Cs + (fit->C0 - fit->Cs) * std::exp(3 * fit->k), -8.2508, 1e-5, "R0 (R)");
    ExpectRelative(std::sqrt(q.s2), 0.74931, 1e-5, "sigma (R)");
    EXPECT_EQ(q.dof, 3);

    // Six points minus three parameters gives 3 degrees of freedom.
    ExpectRelative(q.t95, 3.1824463052837095, 1e-14, "t at 3 dof (mpmath)");
    ASSERT_TRUE(q.C0 && q.CX && q.KLA && q.corrKLaCX && q.covariance);
    ExpectRelative(q.CX->se, 8.40301947748288, 1e-6, "SE C* (scipy)");
    ExpectRelative(q.KLA->se, 0.33303269425804427, 1e-6, "SE kLa (scipy)");
    ExpectRelative(std::sqrt(q.s2), 0.7493111191551098, 1e-10, "s (numpy)");
    ExpectRelative(q.CX->se, 8.403019233802123, 1e-10, "SE C* (numpy)");
    ExpectRelative(q.C0->se, 0.6237339805501952, 1e-10, "SE C0 (numpy)");
    ExpectRelative(q.KLA->se, 0.3330326737900902, 1e-10, "SE kLa (numpy)");
    // kLa is 60 times k, so its standard error is 60 times the square root of k's variance.
    ExpectRelative(std::sqrt(q.covariance->kk) * 60, q.KLA->se, 1e-15, "SE kLa = 60 SE k");
    ExpectRelative(*q.corrKLaCX, -0.9919925976619587, 1e-10, "corr kLa-C* (numpy)");
    // The half-width is t95 times the standard error: 3.18245 × 8.40302 ≈ 26.742.
    ExpectRelative(q.CX->halfWidth, 26.742157513841516, 1e-10, "half-width C* (numpy, mpmath)");
    ExpectRelative(q.KLA->halfWidth, 1.0598586022420275, 1e-10, "half-width kLa (numpy, mpmath)");
    // Signs + − + − + −: six runs of three and three.
    ASSERT_TRUE(q.runsZ);
    // With n₊ = n₋ = 3, μ = 2·9/6 + 1 = 4 and σ² = 18·12/(36·5) = 1.2, so z = (6 − 4)/√1.2 ≈
    // 1.826.
    ExpectRelative(*q.runsZ, 1.8257418583505538, 1e-12, "runs z");
}

TEST(FitQuality, MatchesScipyOnANoisyTest) {
    std::vector<double> minutes;
    for (int i = 0; i < 25; ++i)
        minutes.push_back(i);
    const Points p =
        FromMinutes(minutes, {0.60, 1.49, 2.22, 2.80, 3.42, 3.96, 4.51, 4.93, 5.37, 5.61, 6.11, 6.33, 6.64,
                              6.85, 7.06, 7.30, 7.50, 7.62, 7.77, 7.95, 7.99, 8.07, 8.27, 8.30, 8.32});
    const FitQuality q = FitAndAssess(p);
    EXPECT_TRUE(q.converged);
    ExpectRelative(q.cx, 9.141778826335107, 1e-6, "C* (scipy)");
    ExpectRelative(q.kLa, 6.068792482518932, 1e-6, "kLa (scipy)");
    ASSERT_TRUE(q.C0 && q.CX && q.KLA && q.corrKLaCX);
    ExpectRelative(q.KLA->se, 0.08472258262615963, 1e-6, "SE kLa (scipy)");
    ExpectRelative(std::sqrt(q.s2), 0.044761771148606716, 1e-10, "s (numpy)");
    // 25 points minus three parameters.
    ExpectRelative(q.t95, 2.0738730679040263, 1e-14, "t at 22 dof (mpmath)");
    ExpectRelative(q.CX->se, 0.044326397876728936, 1e-10, "SE C* (numpy)");
    ExpectRelative(q.C0->se, 0.030298032009242058, 1e-10, "SE C0 (numpy)");
    ExpectRelative(q.KLA->se, 0.08472258208167532, 1e-10, "SE kLa (numpy)");
    ExpectRelative(*q.corrKLaCX, -0.9352159135675675, 1e-10, "corr kLa-C* (numpy)");
    ExpectRelative(q.CX->halfWidth, 0.09192732275374635, 1e-10, "half-width C* (numpy, mpmath)");
    ExpectRelative(q.C0->halfWidth, 0.06283427259446121, 1e-10, "half-width C0 (numpy, mpmath)");
    ExpectRelative(q.KLA->halfWidth, 0.1757038812224747, 1e-10, "half-width kLa (numpy, mpmath)");
    EXPECT_EQ(q.signs.positives, 12);
    EXPECT_EQ(q.signs.negatives, 13);
    EXPECT_EQ(q.signs.runs, 15);
    // n₊ 12 and n₋ 13 give μ = 312/25 + 1 = 13.48 and σ² = 312·287/(625·24) ≈ 5.970, so z = (15 −
    // 13.48)/2.443 ≈ 0.622.
    ExpectRelative(*q.runsZ, 0.6221154286302515, 1e-12, "runs z");
    // These are the first and last readings over C*: 0.60/9.1418 and 8.32/9.1418.
    ExpectRelative(q.startFraction, 0.06563274007644031, 1e-10, "start fraction");
    ExpectRelative(q.endFraction, 0.9101073290599724, 1e-10, "end fraction");
}

TEST(FitQuality, ReadsARecordsRangeAsEvaluateFitsIt) {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 60, 30);
    for (int i = 1; i <= 60; ++i)
        d.C[i] += (i % 10 < 5 ? 0.02 : -0.02);  // runs of five: not random
    d.E.Anf = 7;
    d.E.Ende = 58;
    const EvaluationResult r = Evaluate(d);
    ASSERT_TRUE(r.fit);
    const FitQuality q = AssessFit(*r.fit, d);

    std::vector<double> x, y;
    for (int i = 7; i <= 58; ++i) {
        // Seconds become days, and slots 7…58 become indices 0…51, which is 52 points.
        x.push_back(d.T[i] / 86400);
        y.push_back(d.C[i]);
    }
    const FitQuality direct = AssessFit(*r.fit, x.data(), y.data(), 0, 51);
    EXPECT_EQ(q.n, 52);
    EXPECT_EQ(q.iterations, r.fit->iterations);
    // The record and array overloads must do the same arithmetic, so the values are compared
    // exactly.
    EXPECT_EQ(q.KLA->se, direct.KLA->se);
    EXPECT_EQ(q.runsZ, direct.runsZ);
    EXPECT_EQ(q.firstReading, d.C[7]);
    EXPECT_EQ(q.lastReading, d.C[58]);
    EXPECT_EQ(q.kLa, d.E.kLa);
    EXPECT_LT(*q.runsZ, -1.96);
}

TEST(FitQuality, SingularNormalMatrixGivesNoErrors) {
    // C* = C0: the curve does not depend on k.
    std::vector<double> minutes, y;
    for (int i = 0; i < 10; ++i) {
        minutes.push_back(i);
        y.push_back(5 + (i % 2 ? 0.01 : -0.01));
    }
    const Points p = FromMinutes(minutes, y);
    // With C* equal to C0 the curve's derivative with respect to k is zero at every point, so the
    // normal matrix cannot be inverted.
    const FitResult fit{5, 5, 0.1, 0.001, 4, FitStop::SumTest};
    const FitQuality q = AssessFit(fit, p.x.data(), p.y.data(), 0, p.last());
    EXPECT_FALSE(q.covariance);
    EXPECT_FALSE(q.C0);
    EXPECT_FALSE(q.KLA);
    EXPECT_FALSE(q.corrKLaCX);
    // The residual signs still alternate, so the runs test has a result without a covariance.
    EXPECT_TRUE(q.runsZ);
    const ResultUncertainties u =
        UncertaintiesOf(q, DeriveQuantities(ConditionsOf(TypicalTestData()), FitValues{6}));
    EXPECT_FALSE(u.KLA20 || u.SOTR);
}

TEST(FitQuality, ScalesKLa20AndSOTRByKLasRelativeError) {
    FitQuality q;
    q.kLa = -4;  // the relative error takes |kLa|
    q.t95 = 2;
    q.KLA = Uncertainty{0.2, 0.4};
    const auto u = ProportionalToKLa(q, 250.0);
    ASSERT_TRUE(u);
    // The relative error is 0.2/4 = 5 %, so se = 250 × 0.05 = 12.5 and halfWidth = 250 × 0.4/4 =
    // 25.
    EXPECT_DOUBLE_EQ(u->se, 12.5);
    EXPECT_DOUBLE_EQ(u->halfWidth, 25);
    EXPECT_FALSE(ProportionalToKLa(q, std::nullopt));  // not computable, e.g. no temperature

    TestConditions c = ConditionsOf(TypicalTestData());
    // −1 marks the temperature as not given, so no kLa20 can be derived, and SOTR has nothing to
    // scale.
    c.Temp = -1;
    const ResultUncertainties r = UncertaintiesOf(q, DeriveQuantities(c, FitValues{4, 0, 0, 0, 90}));
    EXPECT_TRUE(r.KLA);
    EXPECT_FALSE(r.KLA20);
    EXPECT_FALSE(r.SOTR);
}

// ---- Runs test ------------------------------------------------------------------------------

struct RunsCase {
    const char* name;
    const char* signs;  // '+' above, '-' below, '0' exactly on the curve
    int runs;
    std::optional<double> z;  // (R − μ)/σ, worked out by hand
};

class RunsCases : public testing::TestWithParam<RunsCase> {};

TEST_P(RunsCases, CountAndZ) {
    const RunsCase& c = GetParam();
    ResidualRuns r;
    for (const char* s = c.signs; *s; ++s)
        r.Add(*s == '+' ? 0.1 : *s == '-' ? -0.1 : 0.0);
    EXPECT_EQ(r.runs, c.runs);
    ASSERT_EQ(r.Z().has_value(), c.z.has_value());
    if (c.z) {
        EXPECT_NEAR(*r.Z(), *c.z, 1e-12);
    }
}

// μ = 2n₊n₋/n + 1, σ² = 2n₊n₋(2n₊n₋ − n)/(n²(n − 1)). For 4 and 4: μ = 5, σ² = 12/7.
INSTANTIATE_TEST_SUITE_P(Table, RunsCases,
                         testing::Values(RunsCase{"TwoBlocks", "++++----", 2, -3 / std::sqrt(12.0 / 7)},
                                         RunsCase{"Alternating", "+-+-+-+-", 8, 3 / std::sqrt(12.0 / 7)},
                                         RunsCase{"ZerosSkipped", "++0++-0---", 2, -3 / std::sqrt(12.0 / 7)},
                                         RunsCase{"ZeroBetweenEqualSignsJoins", "++--0--++", 3,
                                                  -2 / std::sqrt(12.0 / 7)},
                                         RunsCase{"SmallestCounts", "++--", 2, -1 / std::sqrt(2.0 / 3)},
                                         RunsCase{"OneNegative", "+++-++", 3, std::nullopt},
                                         RunsCase{"AllPositive", "++++++", 1, std::nullopt},
                                         RunsCase{"Empty", "", 0, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Quality notes --------------------------------------------------------------------------

const std::string kCap = "Anpassung nicht konvergiert !";
const std::string kUncertain = "kLa unsicher (95 %-Bereich über ±10 %) !";
const std::string kRuns = "Residuen nicht zufällig (Runs-Test) !";
const std::string kStart = "Bereichsanfang über 20 % von C* !";
const std::string kEnd = "Bereichsende unter 98 % von C* !";
const std::string kNoTemp = "Temperatur fehlt !";
const std::string kNoVolume = "Volumen fehlt !";

// A converged rising fit that raises no note: C* 50, kLa 5 ± 0.4, readings 5 … 49.5.
FitQuality QuietFit() {
    // Every value sits inside the note bounds: 0.4 is below 10 % of kLa 5, 5 is not above 20 % of
    // C* 50, 49.5 is not below 98 % of 50, and z 0.3 is above −1.96.
    FitQuality q;
    q.c0 = 4;
    q.cx = 50;
    q.kLa = 5;
    q.stop = FitStop::ParameterTest;
    q.converged = true;
    q.KLA = Uncertainty{0.2, 0.4};
    q.runsZ = 0.3;
    q.firstReading = 5;
    q.lastReading = 49.5;
    return q;
}

struct NoteCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas in the table convert to.
    void (*change)(FitQuality&, TestConditions&);
    std::vector<std::string> expected;
};

class QualityNoteCases : public testing::TestWithParam<NoteCase> {};

TEST_P(QualityNoteCases, Bounds) {
    FitQuality q = QuietFit();
    TestConditions c = ConditionsOf(TypicalTestData());
    GetParam().change(q, c);
    // The comparison covers the texts and their order, so a reordered note list fails.
    EXPECT_EQ(MessageTexts(QualityNotes(q, c)), GetParam().expected);
}

using Q = FitQuality;
using C = TestConditions;

INSTANTIATE_TEST_SUITE_P(
    Table, QualityNoteCases,
    testing::Values(
        NoteCase{"None", [](Q&, C&) {}, {}},
        NoteCase{"IterationCap",
                 [](Q& q, C&) {
                     q.stop = FitStop::IterationCap;
                     q.converged = false;
                 },
                 {kCap}},
        NoteCase{"IntervalExactlyTenPercent", [](Q& q, C&) { q.KLA->halfWidth = 0.5; }, {}},
        NoteCase{"IntervalAboveTenPercent", [](Q& q, C&) { q.KLA->halfWidth = 0.5000001; }, {kUncertain}},
        NoteCase{"IntervalOfANegativeKLa", [](Q& q, C&) { q.kLa = -5; }, {}},
        NoteCase{"NoStandardError", [](Q& q, C&) { q.KLA.reset(); }, {kUncertain}},
        NoteCase{"RunsZExactlyBound", [](Q& q, C&) { q.runsZ = -1.96; }, {}},
        NoteCase{"RunsZBelowBound", [](Q& q, C&) { q.runsZ = -1.9600001; }, {kRuns}},
        NoteCase{"NoRunsZ", [](Q& q, C&) { q.runsZ.reset(); }, {}},
        NoteCase{"StartExactlyTwentyPercent", [](Q& q, C&) { q.firstReading = 10; }, {}},
        NoteCase{"StartAboveTwentyPercent", [](Q& q, C&) { q.firstReading = 10.000001; }, {kStart}},
        NoteCase{"EndExactlyNinetyEightPercent", [](Q& q, C&) { q.lastReading = 49; }, {}},
        NoteCase{"EndBelowNinetyEightPercent", [](Q& q, C&) { q.lastReading = 48.999999; }, {kEnd}},
        NoteCase{"FallingTestHasNoSpanNotes",
                 [](Q& q, C&) {
                     // With C0 above C*, the readings fall, and the start and end notes are not
                     // raised.
                     q.c0 = 60;
                     q.firstReading = 60;
                     q.lastReading = 10;
                 },
                 {}},
        NoteCase{"TemperatureZeroIsGiven", [](Q&, C& c) { c.Temp = 0; }, {}},
        NoteCase{"TemperatureMissing", [](Q&, C& c) { c.Temp = -1; }, {kNoTemp}},
        NoteCase{"VolumeZero", [](Q&, C& c) { c.Volumen = 0; }, {kNoVolume}},
        NoteCase{"AllInOrder",
                 [](Q& q, C& c) {
                     // With every bound broken at once, the expected list fixes the notes' order.
                     q.stop = FitStop::IterationCap;
                     q.converged = false;
                     q.KLA->halfWidth = 2;
                     q.runsZ = -3;
                     q.firstReading = 20;
                     q.lastReading = 30;
                     c.Temp = -1;
                     c.Volumen = -1;
                 },
                 {kCap, kUncertain, kRuns, kStart, kEnd, kNoTemp, kNoVolume}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
