/*
 * Tests the evaluation of a test with several probes. EvaluateProbe fits one ProbeSeries under
 * TestConditions and must match the single-record path (Evaluate, UpdateStandardOTR,
 * DeriveQuantities, AssessFit, the notes) double for double. SummarizeTest averages the standard
 * values of the valid probes, derives the test's specific values, and writes notes on deviation,
 * probe count, exclusion and missing results. EvaluateTest runs the probes first and then the
 * summary. NoisyProbe draws seeded noise so that every run sees the same readings. Probes builds
 * tests with evaluations set by hand, so the summary can be checked against numbers worked out on
 * paper.
 */
#include "TestEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Evaluate.h"
#include "MessageText.h"
#include "PlausibilityNotes.h"
#include "TestRecords.h"

namespace {

// Test data as TypicalTestData holds them, CS not given.
TestData TypicalData() {
    TestData d;
    d.Kennung = "KA Musterstadt, Becken 1";
    d.Temp = 12.3;
    d.Volumen = 1500;
    d.Leitf = 850;
    d.Leistung = 22.5;
    d.EBT = 4.8;
    d.QL = 900;
    return d;
}

// n readings of the reaeration curve every `interval` s with noise (seeded).
ProbeSeries NoisyProbe(int n, double interval, unsigned seed, double kLa = 6.0) {
    // A fixed seed makes the noise (σ 0.03 mg/l) repeat between runs, and different seeds give
    // different probes.
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.03);
    ProbeSeries p;
    p.name = "S" + std::to_string(seed);
    p.interval = interval;
    for (int j = 0; j < n; ++j)
        p.values.push_back(9.5 - 8.7 * std::exp(-kLa * j * interval / 3600) + noise(rng));
    p.to = n;
    return p;
}

// ---- One probe --------------------------------------------------------------------------

TEST(EvaluateProbe, GivesWhatTheSingleSeriesEvaluationGives) {
    // 80 readings every 30 s, of which only readings 4…75 are fitted.
    const ProbeSeries p = [] {
        ProbeSeries s = NoisyProbe(80, 30, 3);
        s.from = 4;
        s.to = 75;
        return s;
    }();
    TDaten d = TypicalTestData();
    d.AnzWert = 80;
    // The record counts from 1, so reading j goes to index j + 1. Its times come from TimeOf, so
    // both paths see the same seconds.
    for (int j = 0; j < 80; ++j) {
        d.T[j + 1] = p.TimeOf(static_cast<std::size_t>(j));
        d.C[j + 1] = p.values[static_cast<std::size_t>(j)];
    }
    d.E.Anf = 4;
    d.E.Ende = 75;
    const EvaluationResult r = Evaluate(d);
    ASSERT_EQ(r.outcome, EvaluationOutcome::Valid);
    // This is the same order EvaluateProbe must keep: the fit, then the standard rate in E.OC,
    // then the derived quantities that read it.
    UpdateStandardOTR(d);
    const DerivedQuantities q = DeriveQuantities(d);
    const FitQuality quality = AssessFit(*r.fit, d);

    const ProbeEvaluation e = EvaluateProbe(p, ConditionsOf(TypicalData()));
    ASSERT_TRUE(e.valid);
    // The same arithmetic, so the same doubles.
    EXPECT_EQ(e.values.kLa, d.E.kLa);
    EXPECT_EQ(e.values.c0, d.E.c0);
    EXPECT_EQ(e.values.cx, d.E.cx);
    EXPECT_EQ(e.values.EE, d.E.EE);
    EXPECT_EQ(e.values.OC, d.E.OC);
    EXPECT_EQ(e.q.kLa20, q.kLa20);
    EXPECT_EQ(e.q.SOTR, q.SOTR);
    EXPECT_EQ(e.q.tAt90Report, q.tAt90Report);
    EXPECT_EQ(e.notes, PlausibilityNotes(d, q));
    ASSERT_TRUE(e.quality);
    EXPECT_EQ(e.quality->KLA->se, quality.KLA->se);
    EXPECT_EQ(e.quality->runsZ, quality.runsZ);
    EXPECT_EQ(e.uncertainties.SOTR->halfWidth, UncertaintiesOf(quality, q).SOTR->halfWidth);
    EXPECT_EQ(e.qualityNotes, QualityNotes(quality, ConditionsOf(d)));
}

// 20000 noise-free readings every 5 s span 19999·5 = 99995 s, far more than a record holds. The
// copy with explicit times gets the same seconds through TimeOf and must give exactly the same kLa
// and EE.
TEST(EvaluateProbe, FitsFarMoreThanAHundredReadingsGivenByIntervalOrByTimes) {
    ProbeSeries p;
    p.name = "S1";
    p.interval = 5;
    for (int j = 0; j < 20000; ++j)
        p.values.push_back(9.5 - (9.5 - 0.8) * std::exp(-6.0 * j * 5.0 / 3600));
    p.from = 1;
    p.to = 20000;
    const ProbeEvaluation e = EvaluateProbe(p, ConditionsOf(TypicalData()));
    ASSERT_TRUE(e.valid);
    EXPECT_NEAR(e.values.kLa, 6.0, 1e-8);
    EXPECT_NEAR(e.values.cx, 9.5, 1e-8);
    EXPECT_NEAR(e.values.c0, 0.8, 1e-8);
    EXPECT_DOUBLE_EQ(e.values.rangeSeconds, 19999 * 5.0);

    ProbeSeries timed = p;
    // Without an interval, EvaluateProbe has to use the list of times.
    timed.interval.reset();
    for (std::size_t j = 0; j < p.values.size(); ++j)
        timed.times.push_back(p.TimeOf(j));
    const ProbeEvaluation t = EvaluateProbe(timed, ConditionsOf(TypicalData()));
    ASSERT_TRUE(t.valid);
    EXPECT_EQ(t.values.kLa, e.values.kLa);
    EXPECT_EQ(t.values.EE, e.values.EE);
}

// Range 10…14 holds five readings and is refused, while 10…15 holds six and passes. An excluded
// probe gets no fit, no quality and no notes, and its kLa stays 0.
TEST(EvaluateProbe, NeedsSixReadingsAndLeavesAnExcludedProbeAlone) {
    const TestConditions c = ConditionsOf(TypicalData());
    ProbeSeries p = NoisyProbe(40, 60, 1);
    p.from = 10;
    p.to = 14;
    EXPECT_FALSE(EvaluateProbe(p, c).valid);
    p.to = 15;
    EXPECT_TRUE(EvaluateProbe(p, c).valid);

    p.included = false;
    const ProbeEvaluation e = EvaluateProbe(p, c);
    EXPECT_FALSE(e.valid);
    EXPECT_FALSE(e.fit);
    EXPECT_FALSE(e.quality);
    EXPECT_TRUE(e.notes.empty());
    EXPECT_EQ(e.values.kLa, 0);
}

// Without a temperature, kLa20 and every rate built on it are missing. Without a volume, kLa20
// stays, but SOTR and SAE go.
TEST(EvaluateProbe, WithoutTemperatureOrVolumeLeavesTheStandardValuesOut) {
    TestData data = TypicalData();
    data.Temp.reset();
    const ProbeEvaluation noTemp = EvaluateProbe(NoisyProbe(40, 60, 2), ConditionsOf(data));
    ASSERT_TRUE(noTemp.valid);
    EXPECT_FALSE(noTemp.q.kLa20);
    EXPECT_FALSE(noTemp.q.SOTR);
    data = TypicalData();
    data.Volumen.reset();
    const ProbeEvaluation noVolume = EvaluateProbe(NoisyProbe(40, 60, 2), ConditionsOf(data));
    EXPECT_TRUE(noVolume.q.kLa20);
    EXPECT_FALSE(noVolume.q.SOTR);
    EXPECT_FALSE(noVolume.q.SAE);
}

// ---- The test's summary -----------------------------------------------------------------

enum class Outcome { Result, Excluded, NoResult };

// Defaults give a probe with a result, cx 11 mg/l and SOTR 100 kg/h. The reason appears in the
// exclusion note when it is not empty.
struct ProbeCase {
    const char* name;
    Outcome outcome = Outcome::Result;
    double kLa20 = 0;   // 1/h
    double cx = 11;     // mg/l
    double sotr = 100;  // kg/h
    const char* reason = "";
};

// A test of the given probes and their evaluations, set by hand.
struct HandMade {
    MultiProbeTest test;
    std::vector<ProbeEvaluation> evaluations;
};

// The series carry no readings; only name, inclusion and reason are set. Only probes with a result
// get values, and they get them the way the evaluation would: kLa20 only with a temperature, and
// SOTR only with both temperature and volume. A NoResult probe stays included but not valid.
HandMade Probes(const std::vector<ProbeCase>& cases, const TestData& data = TypicalData()) {
    HandMade h;
    h.test.data = data;
    for (const ProbeCase& c : cases) {
        ProbeSeries p;
        p.name = c.name;
        p.included = c.outcome != Outcome::Excluded;
        p.reason = c.reason;
        h.test.probes.push_back(p);
        ProbeEvaluation e;
        e.valid = c.outcome == Outcome::Result;
        if (e.valid) {
            if (data.Temp) e.q.kLa20 = c.kLa20;
            e.q.CX = c.cx;
            if (data.Temp && data.Volumen) e.q.SOTR = c.sotr;
        }
        h.evaluations.push_back(e);
    }
    return h;
}

TEST(SummarizeTest, AveragesAsComputedByHand) {
    const HandMade h = Probes({{"S1", Outcome::Result, 6.0, 11.0, 100},
                               {"S2", Outcome::Result, 6.5, 11.2, 110},
                               {"S3", Outcome::Result, 7.0, 11.1, 120},
                               {"S4", Outcome::Result, 5.5, 10.9, 90},
                               {"S5", Outcome::Excluded, 50, 50, 500}});
    const TestSummary s = SummarizeTest(h.test, h.evaluations);
    // Trace: the excluded S5 is left out. The mean of 6.0, 6.5, 7.0 and 5.5 is 6.25, and the
    // squared deviations add up to 1.25. The CV is 0.6455 / 6.25 = 0.1033. S3 and S4 lie 0.75 from
    // the mean, which is 12 %, so only they get a deviation note.
    EXPECT_EQ(s.probes, 4);
    EXPECT_DOUBLE_EQ(*s.kLa20Mean, 6.25);
    EXPECT_NEAR(*s.kLa20Sd, 0.6454972243679028, 1e-15);  // √(1.25 / 3)
    EXPECT_NEAR(*s.kLa20Cv, 0.10327955589886445, 1e-15);
    EXPECT_EQ(*s.kLa20Min, 5.5);
    EXPECT_EQ(*s.kLa20Max, 7.0);
    // 6.25 ± 3.182446305284 · 0.645497224368 / 2
    EXPECT_NEAR(s.kLa20Ci95->first, 5.222869871619561, 1e-9);
    EXPECT_NEAR(s.kLa20Ci95->second, 7.277130128380439, 1e-9);
    // (11.0 + 11.2 + 11.1 + 10.9) / 4 = 11.05, and the SOTR mean is (100 + 110 + 120 + 90) / 4 =
    // 105.
    EXPECT_NEAR(*s.cxMean, 11.05, 1e-12);
    // SOTR 105 kg/h; salt factor at 850 µS/cm 1.1 / (0.1 · 850 / 1500 + 1) = 1.04100946372
    EXPECT_DOUBLE_EQ(*s.SOTR, 105);
    EXPECT_NEAR(*s.SOTR1000, 109.30599369085175, 1e-10);
    EXPECT_NEAR(*s.SSOTR, 24.305555555555557, 1e-12);  // 105 / 900 / 4.8 · 1000
    EXPECT_NEAR(*s.SSOTE, 8.128948346339651, 1e-12);   // ÷ 2.99
    EXPECT_NEAR(*s.SSOTR1000, 25.302313354363832, 1e-10);
    EXPECT_NEAR(*s.SSOTE1000, 8.462312158650112, 1e-10);
    EXPECT_NEAR(*s.SAE, 4.666666666666667, 1e-12);  // 105 / 22.5
    EXPECT_NEAR(*s.SAE1000, 4.858044164037856, 1e-10);
    EXPECT_EQ(MessageTexts(s.notes), (std::vector<std::string>{"Sonde S3 weicht um 12 % vom Mittel ab !",
                                                               "Sonde S4 weicht um 12 % vom Mittel ab !",
                                                               "Sonde S5 ausgeschlossen"}));
}

// A single probe gives a mean, a minimum and a maximum, but no spread and no interval, since those
// need at least two values. A test with no valid probe has no means at all.
TEST(SummarizeTest, LeavesOutWhatCannotBeComputed) {
    const TestSummary one = [] {
        const HandMade h = Probes({{"S1", Outcome::Result, 6.0}});
        return SummarizeTest(h.test, h.evaluations);
    }();
    EXPECT_EQ(one.kLa20Mean, 6.0);
    EXPECT_EQ(one.kLa20Min, 6.0);
    EXPECT_FALSE(one.kLa20Sd);
    EXPECT_FALSE(one.kLa20Cv);
    EXPECT_FALSE(one.kLa20Ci95);

    const TestSummary none = [] {
        const HandMade h = Probes({{"S1", Outcome::NoResult}});
        return SummarizeTest(h.test, h.evaluations);
    }();
    EXPECT_EQ(none.probes, 0);
    EXPECT_FALSE(none.kLa20Mean);
    EXPECT_FALSE(none.cxMean);
    EXPECT_FALSE(none.SOTR);

    TestData noTemperature = TypicalData();
    noTemperature.Temp.reset();
    // Without a temperature no probe has a kLa20, so the kLa20 statistics are missing, while cx
    // still averages to (11.0 + 11.4 + 11.2) / 3 = 11.2.
    const HandMade cold = Probes({{"S1", Outcome::Result, 6.0, 11.0},
                                  {"S2", Outcome::Result, 9.0, 11.4},
                                  {"S3", Outcome::Result, 6.0, 11.2}},
                                 noTemperature);
    const TestSummary s = SummarizeTest(cold.test, cold.evaluations);
    EXPECT_EQ(s.probes, 3);
    EXPECT_FALSE(s.kLa20Mean);
    EXPECT_FALSE(s.kLa20Ci95);
    EXPECT_NEAR(*s.cxMean, 11.2, 1e-12);
    EXPECT_FALSE(s.SOTR);
    EXPECT_FALSE(s.SAE1000);
    EXPECT_TRUE(s.notes.empty());  // no deviation note without α·kLa20

    // Both probes start with SOTR 100. Once S2 loses its SOTR, the test has no SOTR, rather than
    // one averaged over S1 alone.
    HandMade h = Probes({{"S1", Outcome::Result, 6.0}, {"S2", Outcome::Result, 6.2}});
    h.evaluations[1].q.SOTR.reset();
    EXPECT_FALSE(SummarizeTest(h.test, h.evaluations).SOTR);
}

struct NotesCase {
    const char* name;
    std::vector<ProbeCase> probes;
    std::vector<std::string> notes;
};

class TestNotes : public testing::TestWithParam<NotesCase> {};

// The table shows the bounds: 11, 10 and 9 average 10, and a deviation of exactly 10 % gives no
// note. 11.03125 lies 10.3125 % off and is shown as 10 %. 9, 8 and 7 lie 12.5 % off and are shown
// as 13 %, so this rounding is not half-even. Two valid probes raise the count note. Excluded and
// NoResult probes neither count nor enter the mean. The order is count, deviations, exclusions,
// then probes without a result.
TEST_P(TestNotes, AtTheirBounds) {
    const HandMade h = Probes(GetParam().probes);
    EXPECT_EQ(MessageTexts(SummarizeTest(h.test, h.evaluations).notes), GetParam().notes);
}

// Values whose mean and deviations are exact in binary, so that each bound is met exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, TestNotes,
    testing::Values(
        NotesCase{"exactly_10_percent_is_no_deviation",
                  {{"S1", Outcome::Result, 11}, {"S2", Outcome::Result, 10}, {"S3", Outcome::Result, 9}},
                  {}},
        NotesCase{"above_10_percent_rounds_to_10",  // 10.3125 %
                  {{"S1", Outcome::Result, 11.03125},
                   {"S2", Outcome::Result, 9.5},
                   {"S3", Outcome::Result, 9.46875}},
                  {"Sonde S1 weicht um 10 % vom Mittel ab !"}},
        NotesCase{"a_half_rounds_away_from_zero",  // 12.5 %
                  {{"S1", Outcome::Result, 9}, {"S2", Outcome::Result, 8}, {"S3", Outcome::Result, 7}},
                  {"Sonde S1 weicht um 13 % vom Mittel ab !", "Sonde S3 weicht um 13 % vom Mittel ab !"}},
        NotesCase{"two_probes_are_too_few",
                  {{"S1", Outcome::Result, 10}, {"S2", Outcome::Result, 10}},
                  {"Weniger als 3 Sonden ausgewertet !"}},
        NotesCase{
            "excluded_and_without_result_do_not_count",
            {{"S1", Outcome::Result, 10},
             {"S2", Outcome::Excluded, 10, 11, 100, "verschmutzt"},
             {"S3", Outcome::Result, 10},
             {"S4", Outcome::Excluded},
             {"S5", Outcome::NoResult},
             {"S6", Outcome::Result, 10}},
            {"Sonde S2 ausgeschlossen: verschmutzt", "Sonde S4 ausgeschlossen", "Sonde S5 ohne Ergebnis !"}},
        NotesCase{"every_kind_in_order",
                  {{"Nord", Outcome::NoResult},
                   {"Süd", Outcome::Excluded, 0, 0, 0, "Totzone"},
                   {"Mitte", Outcome::Result, 12.5},
                   {"Ost", Outcome::Result, 10}},
                  {"Weniger als 3 Sonden ausgewertet !", "Sonde Mitte weicht um 11 % vom Mittel ab !",
                   "Sonde Ost weicht um 11 % vom Mittel ab !", "Sonde Süd ausgeschlossen: Totzone",
                   "Sonde Nord ohne Ergebnis !"}}),
    [](const testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

// Messages carry the probe name and the rounded percent as parameters. Mitte 12.5 and Ost 10
// average 11.25, and 1.25 / 11.25 = 11.1 %, which is stored as 11. Exclusions keep the probe
// order, Süd before West.
TEST(SummarizeTest, NotesCarryTheProbeAndTheNumberTheyName) {
    const HandMade h = Probes({{"Nord", Outcome::NoResult},
                               {"Süd", Outcome::Excluded, 0, 0, 0, "Totzone"},
                               {"West", Outcome::Excluded},
                               {"Mitte", Outcome::Result, 12.5},
                               {"Ost", Outcome::Result, 10}});
    const std::vector<Message> expected = {
        Message(MessageCode::FewerThan3Probes),
        Message(MessageCode::ProbeDeviatesFromMean, {"Mitte", 11.0}),  // 11.1 % rounded
        Message(MessageCode::ProbeDeviatesFromMean, {"Ost", 11.0}),
        Message(MessageCode::ProbeExcludedWithReason, {"Süd", "Totzone"}),
        Message(MessageCode::ProbeExcluded, {"West"}),
        Message(MessageCode::ProbeWithoutResult, {"Nord"})};
    EXPECT_EQ(SummarizeTest(h.test, h.evaluations).notes, expected);
}

// The three probes have kLa 5.7, 5.9 and 6.1; the second is excluded. The mean therefore uses
// probes 0 and 2, and with only two valid probes the count note comes first.
TEST(EvaluateTest, EvaluatesEveryProbeThenTheSummary) {
    MultiProbeTest t;
    t.data = TypicalData();
    for (unsigned seed = 1; seed <= 3; ++seed)
        t.probes.push_back(NoisyProbe(60, 30, seed, 5.5 + 0.2 * seed));
    t.probes[1].included = false;
    const TestEvaluation e = EvaluateTest(t);
    ASSERT_EQ(e.probes.size(), 3u);
    EXPECT_TRUE(e.probes[0].valid);
    EXPECT_FALSE(e.probes[1].valid);
    EXPECT_EQ(e.summary.probes, 2);
    EXPECT_DOUBLE_EQ(*e.summary.kLa20Mean, (*e.probes[0].q.kLa20 + *e.probes[2].q.kLa20) / 2);
    EXPECT_EQ(MessageText(e.summary.notes.front()), "Weniger als 3 Sonden ausgewertet !");
}

// A probe whose fit stops at the iteration cap is not valid, but it keeps its fit, its quality,
// its values (cx near 48.96) and its notes for its own display. The summary uses only the other
// three probes and ends with this probe's note that it has no result; a minimum above 5 shows that
// its kLa20 was kept out.
TEST(EvaluateTest, CountsAProbeWhoseFitDidNotConvergeAsWithoutResult) {
    MultiProbeTest t;
    t.data = TypicalData();
    for (unsigned seed = 1; seed <= 3; ++seed)
        t.probes.push_back(NoisyProbe(60, 30, seed, 5.5 + 0.2 * seed));
    t.probes.push_back(NonConvergingProbe("DO1"));
    const TestEvaluation e = EvaluateTest(t);

    // The probe keeps its fit, values and notes for its own display ...
    const ProbeEvaluation& stuck = e.probes[3];
    EXPECT_FALSE(stuck.valid);
    ASSERT_TRUE(stuck.fit && stuck.quality);
    EXPECT_FALSE(stuck.quality->converged);
    EXPECT_EQ(stuck.quality->stop, FitStop::IterationCap);
    EXPECT_NEAR(stuck.values.cx, 48.96, 0.005);
    ASSERT_TRUE(stuck.q.kLa20);
    EXPECT_FALSE(stuck.notes.empty());
    EXPECT_EQ(MessageText(stuck.qualityNotes.front()), "Anpassung nicht konvergiert !");

    // ... but the test is the result of the other three.
    EXPECT_EQ(e.summary.probes, 3);
    const double mean = (*e.probes[0].q.kLa20 + *e.probes[1].q.kLa20 + *e.probes[2].q.kLa20) / 3;
    EXPECT_DOUBLE_EQ(*e.summary.kLa20Mean, mean);
    EXPECT_DOUBLE_EQ(*e.summary.cxMean, (e.probes[0].q.CX + e.probes[1].q.CX + e.probes[2].q.CX) / 3);
    EXPECT_GT(*e.summary.kLa20Min, 5);  // not its 1,40 1/h
    ASSERT_FALSE(e.summary.notes.empty());
    EXPECT_EQ(MessageText(e.summary.notes.back()), "Sonde DO1 ohne Ergebnis !");
}

}  // namespace
