#include "EvaluationPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ProbeRecord.h"
#include "TestRecords.h"

namespace {

// The test data of TypicalTestData as a test holds them.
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

// n readings every `interval` s on a reaeration curve with a little noise (seeded), the whole
// series as the range.
ProbeSeries NoisyProbe(int n, double interval, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.03);
    ProbeSeries p;
    p.name = "S1";
    p.interval = interval;
    for (int j = 0; j < n; ++j)
        p.values.push_back(9.5 - 8.7 * std::exp(-6.0 * j * interval / 3600) + noise(rng));
    p.to = n;
    return p;
}

// Every value of two results, compared exactly: the same readings take the same arithmetic.
void ExpectSameResult(const ProbeEvaluation& a, const ProbeEvaluation& b) {
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.markerSize, b.markerSize);
    EXPECT_EQ(a.values.kLa, b.values.kLa);
    EXPECT_EQ(a.values.c0, b.values.c0);
    EXPECT_EQ(a.values.cx, b.values.cx);
    EXPECT_EQ(a.values.EE, b.values.EE);
    EXPECT_EQ(a.values.OC, b.values.OC);
    EXPECT_EQ(a.values.rangeSeconds, b.values.rangeSeconds);
    EXPECT_EQ(a.q.tAt90Panel, b.q.tAt90Panel);
    EXPECT_EQ(a.q.tAt90Report, b.q.tAt90Report);
    EXPECT_EQ(a.q.kLa20, b.q.kLa20);
    EXPECT_EQ(a.q.CS20, b.q.CS20);
    EXPECT_EQ(a.q.SOTR, b.q.SOTR);
    EXPECT_EQ(a.q.SSOTE, b.q.SSOTE);
    EXPECT_EQ(a.q.SAE1000, b.q.SAE1000);
    EXPECT_EQ(a.notes, b.notes);
    ASSERT_EQ(a.quality.has_value(), b.quality.has_value());
    if (a.quality) {
        EXPECT_EQ(a.quality->iterations, b.quality->iterations);
        EXPECT_EQ(a.quality->converged, b.quality->converged);
        EXPECT_EQ(a.quality->runsZ, b.quality->runsZ);
        EXPECT_EQ(a.quality->corrKLaCX, b.quality->corrKLaCX);
    }
    ASSERT_EQ(a.uncertainties.KLA20.has_value(), b.uncertainties.KLA20.has_value());
    if (a.uncertainties.KLA20) {
        EXPECT_EQ(a.uncertainties.KLA20->halfWidth, b.uncertainties.KLA20->halfWidth);
    }
    ASSERT_EQ(a.uncertainties.SOTR.has_value(), b.uncertainties.SOTR.has_value());
    if (a.uncertainties.SOTR) {
        EXPECT_EQ(a.uncertainties.SOTR->se, b.uncertainties.SOTR->se);
    }
    EXPECT_EQ(a.qualityNotes, b.qualityNotes);
}

struct SameReadingsCase {
    const char* name;
    ProbeSeries probe;
    TestData data;
    bool converges;
};

std::vector<SameReadingsCase> SameReadingsCases() {
    ProbeSeries inner = NoisyProbe(90, 30, 3);
    inner.from = 4;
    inner.to = 75;
    ProbeSeries shortRange = NoisyProbe(40, 60, 5);
    shortRange.from = 3;
    shortRange.to = 20;  // fewer than 30 values: a plausibility note
    TestData noTemperature = TypicalData();
    noTemperature.Temp.reset();
    TestData noVolume = TypicalData();
    noVolume.Volumen.reset();
    noVolume.CS = 10.2;
    return {
        {"inner_range", inner, TypicalData(), true},
        {"short_range", shortRange, TypicalData(), true},
        {"without_temperature", NoisyProbe(60, 20, 7), noTemperature, true},
        {"without_volume_with_cs", NoisyProbe(60, 20, 8), noVolume, true},
        {"fit_at_the_iteration_cap", NonConvergingProbe(), TypicalData(), false},
    };
}

class SameReadings : public testing::TestWithParam<SameReadingsCase> {};

// A probe of a test and the single-probe record of the same readings take one evaluation: every
// number and note is the same. Only what counts as a result differs: a record keeps a fit that ran
// into the iteration cap as its result, a test does not average it.
TEST_P(SameReadings, GiveTheSameResultAsAProbeAndAsARecord) {
    const SameReadingsCase& c = GetParam();
    const ProbeRecord record = ProbeAsRecord(c.data, c.probe);
    TDaten d = record.d;
    const ProbeEvaluation asRecord = EvaluateRecord(d);
    const ProbeEvaluation asProbe = EvaluateProbe(c.probe, ConditionsOf(c.data));
    ASSERT_EQ(asRecord.outcome, EvaluationOutcome::Valid);
    ExpectSameResult(asRecord, asProbe);
    EXPECT_TRUE(asRecord.valid);
    EXPECT_TRUE(d.E.Flag);
    EXPECT_EQ(d.E.OC, asRecord.values.OC);
    EXPECT_EQ(asProbe.valid, c.converges);
}

INSTANTIATE_TEST_SUITE_P(Table, SameReadings, testing::ValuesIn(SameReadingsCases()),
                         [](const testing::TestParamInfo<SameReadingsCase>& info) {
                             return std::string(info.param.name);
                         });

// The record's own rules: fewer than five points, a start at slot 0 or an end past the columns
// are not handed to the fit, and nothing but E.Flag changes.
TEST(EvaluateRecord, RejectsARangeOfFewerThanFivePointsAndKeepsTheRecordsValues) {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 60);
    d.E.Anf = 10;
    d.E.Ende = 13;
    d.E.kLa = 4.5;
    d.E.OC = 17;
    d.E.Flag = true;
    const ProbeEvaluation e = EvaluateRecord(d);
    EXPECT_EQ(e.outcome, EvaluationOutcome::RangeRejected);
    EXPECT_FALSE(e.valid);
    EXPECT_FALSE(e.fit);
    EXPECT_FALSE(e.quality);
    EXPECT_TRUE(e.notes.empty());
    EXPECT_EQ(e.markerSize, 4);
    EXPECT_FALSE(d.E.Flag);
    EXPECT_EQ(d.E.kLa, 4.5);
    EXPECT_EQ(d.E.OC, 17);
}

// A changed test value gives the result anew without a fit: the SOTR is stored and everything
// that follows from it is what a new evaluation gives.
TEST(RecordResult, FollowsAChangedTestValueWithoutANewFit) {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 60);
    d.E.Anf = 2;
    d.E.Ende = 60;
    const ProbeEvaluation first = EvaluateRecord(d);
    ASSERT_TRUE(first.valid);

    d.Temp = 18.5;
    d.Volumen = -1;
    const ProbeEvaluation rederived = RederiveRecordResult(d, first.quality);
    TDaten fresh = d;
    const ProbeEvaluation evaluated = EvaluateRecord(fresh);
    EXPECT_EQ(d.E.OC, fresh.E.OC);
    EXPECT_NE(rederived.q.kLa20, first.q.kLa20);
    EXPECT_FALSE(rederived.q.SOTR);
    ASSERT_EQ(rederived.qualityNotes.size(), first.qualityNotes.size() + 1);
    EXPECT_EQ(rederived.qualityNotes.back(), Message(MessageCode::VolumeMissing));
    ProbeEvaluation withFit = rederived;
    withFit.fit = evaluated.fit;
    ExpectSameResult(withFit, evaluated);
}

TEST(RecordResult, WithoutAResultDerivesTheQuantitiesOnly) {
    TDaten d = TypicalTestData();
    FillModelSeries(d, 60);
    d.E.Anf = 2;
    d.E.Ende = 60;
    d.EBT = 6;
    const ProbeEvaluation e = RecordResult(d, std::nullopt);
    EXPECT_FALSE(e.valid);
    // The reports show the saturation at standard conditions without a result too.
    EXPECT_EQ(e.q.CS20, Cs20(d.CS, d.EBT));
    EXPECT_TRUE(e.notes.empty());
    EXPECT_TRUE(e.qualityNotes.empty());
    EXPECT_FALSE(e.quality);
}

// Reading, range correction and a fresh evaluation of a measurement file: a range given replaces
// the stored one and is corrected as the entry fields correct it.
TEST(EvaluateMeasurementFile, ReplacesAndCorrectsTheRangeAndEvaluatesAfresh) {
    const std::string file = std::string(VYR_SOURCE_DIR) + "/examples/becken1.vyr";
    const MeasurementEvaluation stored = EvaluateMeasurementFile(file);
    ASSERT_TRUE(stored.readable());
    ASSERT_TRUE(stored.valid);

    const MeasurementEvaluation given = EvaluateMeasurementFile(file, ValueRange{0, 9999});
    EXPECT_EQ(given.d.E.Anf, 1);
    EXPECT_EQ(given.d.E.Ende, given.d.AnzWert);

    TDaten d;
    LoadFromFile(file, d);
    d.E.Anf = 1;
    d.E.Ende = d.AnzWert;
    const ProbeEvaluation expected = EvaluateRecord(d);
    ExpectSameResult(given, expected);
    EXPECT_EQ(given.d.E.OC, d.E.OC);

    const MeasurementEvaluation missing = EvaluateMeasurementFile(file + ".fehlt");
    ASSERT_FALSE(missing.readable());
    EXPECT_EQ(*missing.error, Message(MessageCode::FileNotFound));
    EXPECT_FALSE(missing.valid);
    EXPECT_FALSE(missing.quality);
}

// One rule for a test value that is not given, whether a test or a record holds it.
TEST(ConditionsOf, TakesAValueNotGivenAsMinusOneForATestAndItsRecord) {
    TestData data = TypicalData();
    data.Leitf.reset();
    data.QL.reset();
    data.CS = 9.8;
    const TestConditions c = ConditionsOf(data);
    EXPECT_EQ(c.Leitf, -1);
    EXPECT_EQ(c.QL, -1);
    EXPECT_EQ(c.CS, 9.8);
    EXPECT_EQ(c.Temp, 12.3);
    const TestConditions fromRecord = ConditionsOf(ProbeAsRecord(data, NoisyProbe(40, 60, 1)).d);
    EXPECT_EQ(fromRecord.Temp, c.Temp);
    EXPECT_EQ(fromRecord.Volumen, c.Volumen);
    EXPECT_EQ(fromRecord.Leitf, c.Leitf);
    EXPECT_EQ(fromRecord.Leistung, c.Leistung);
    EXPECT_EQ(fromRecord.EBT, c.EBT);
    EXPECT_EQ(fromRecord.QL, c.QL);
    EXPECT_EQ(fromRecord.CS, c.CS);
}

}  // namespace
