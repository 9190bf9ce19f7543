/*
 * Tests ProbeAsRecord, which turns a probe series plus test data into a single-series TDaten
 * record. A long series is thinned to every step-th reading, and the probe's from…to range is
 * mapped onto the kept readings. The texts are stored in the record's fields, and the kept range
 * is evaluated. MapRangeOntoKept is checked both directly and through the record for the same
 * table of cases, so the two paths must agree. The last test covers the regular flag, which tells
 * whether the times lie on the record's interval grid.
 */
#include "ProbeRecord.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestEvaluation.h"
#include "Thinning.h"

namespace {

// A probe of n readings every `interval` seconds on a reaeration curve of kLa 6/h.
ProbeSeries ModelProbe(int n, double interval) {
    ProbeSeries p;
    p.name = "Nordost, tief unten";
    p.interval = interval;
    for (int j = 0; j < n; ++j)
        p.values.push_back(9.5 - 8.7 * std::exp(-6.0 * j * interval / 3600));
    p.from = 1;
    p.to = n;
    return p;
}

TestData Conditions() {
    TestData t;
    t.Kennung = "Kläranlage Süd";
    t.Datum = "29.05.2019";
    t.VersNr = "3";
    t.Temp = 12.3;
    t.Volumen = 1500;
    return t;
}

// 241 readings every 10 s give step 3 and so 81 kept readings (1, 4, …, 241), 30 s apart; the last
// one lies at (81 − 1)·30 = 2400 s. C[2] is the second kept reading, which is reading 4 and so
// values[3].
TEST(ProbeRecordTest, ThinsALongProbeAsTheFileReaderDoes) {
    ProbeSeries p = ModelProbe(241, 10);
    p.from = 7;
    p.to = 241;
    const ProbeRecord r = ProbeAsRecord(Conditions(), p);
    EXPECT_EQ(r.readings, 241);
    EXPECT_EQ(r.step, 3);
    EXPECT_EQ(r.d.AnzWert, 81);
    EXPECT_EQ(r.d.Interv, 30);
    EXPECT_EQ(r.d.T[81], 2400);
    EXPECT_EQ(r.d.C[2], p.values[3]);
    // The range 7 … 241 holds the kept readings 7, 10, …, 241: the 3rd to the last, the 81st.
    EXPECT_EQ(r.d.E.Anf, 3);
    EXPECT_EQ(r.d.E.Ende, 81);
    EXPECT_TRUE(r.regular);
    // The record stores the identifier with one byte per character, so the expected text spells ä
    // and ü as single escaped bytes.
    EXPECT_EQ(r.d.Kennung.str(),
              "Kl\xE4ranlage S\xFC"
              "d");
    // The probe name is cut to its first six characters.
    EXPECT_EQ(r.d.SondBez.str(), "Nordos");
    // Conditions gives no conductivity, so the record holds −1.
    EXPECT_EQ(r.d.Leitf, -1);
    // The kept range is evaluated, with its SOTR.
    ASSERT_TRUE(r.d.E.Flag);
    EXPECT_NEAR(r.d.E.kLa, 6.0, 1e-6);
    // The record's OC must agree with the SOTR of the unthinned probe, so on this noise-free curve
    // thinning leaves the result unchanged to 1e-6.
    EXPECT_NEAR(r.d.E.OC, *EvaluateProbe(p, ConditionsOf(Conditions())).q.SOTR, 1e-6);
}

// In the cases below, Anf moves the range start up to the next kept reading and Ende moves the end
// down to the previous one. With step 3, a start of 8 becomes reading 10, the 4th kept one, and an
// end of 239 becomes reading 238, the 80th. With step 2, 4…100 becomes 5…99, which is 3…50. An end
// beyond the readings is cut to the last (70 to 60). For 5…6, which lies between kept readings 4
// and 7, the expected result is Anf 0 and Ende 2.
struct RangeCase {
    const char* name;
    int readings;
    int from, to;
    int anf, ende;  // on the kept readings
};

class KeptRange : public testing::TestWithParam<RangeCase> {};

TEST_P(KeptRange, HoldsTheKeptReadingsWithinTheRange) {
    const RangeCase& c = GetParam();
    const int step = ThinningStep(c.readings);
    // The count of kept readings is (readings − 1) / step + 1: 241 at step 3 gives 81, 101 at step
    // 2 gives 51, and 60 at step 1 gives 60.
    const int kept = (c.readings - 1) / step + 1;
    const ThinnedRange r = MapRangeOntoKept(c.from, c.to, step, kept);
    EXPECT_EQ(r.Anf, c.anf);
    EXPECT_EQ(r.Ende, c.ende);
    // The record opened from such a probe shows the same range.
    ProbeSeries p = ModelProbe(c.readings, 10);
    p.from = c.from;
    p.to = c.to;
    const ProbeRecord record = ProbeAsRecord(Conditions(), p);
    EXPECT_EQ(record.d.E.Anf, c.anf);
    EXPECT_EQ(record.d.E.Ende, c.ende);
}

// 241 readings keep every 3rd (81: the readings 1, 4, …, 241); 101 keep every 2nd (51).
INSTANTIATE_TEST_SUITE_P(Table, KeptRange,
                         testing::Values(RangeCase{"whole_series", 241, 1, 241, 1, 81},
                                         RangeCase{"end_at_the_last_reading", 241, 7, 241, 3, 81},
                                         RangeCase{"end_between_kept_readings", 241, 7, 240, 3, 80},
                                         RangeCase{"start_between_kept_readings", 241, 8, 239, 4, 80},
                                         RangeCase{"start_just_after_a_kept_reading", 241, 2, 100, 2, 34},
                                         RangeCase{"start_and_end_on_kept_readings", 241, 4, 238, 2, 80},
                                         RangeCase{"odd_count_at_step_2", 101, 1, 101, 1, 51},
                                         RangeCase{"step_2_inner_range", 101, 4, 100, 3, 50},
                                         RangeCase{"unthinned_as_it_stands", 60, 5, 55, 5, 55},
                                         RangeCase{"end_beyond_the_readings_is_cut", 60, 5, 70, 5, 60},
                                         RangeCase{"no_kept_reading_within", 241, 5, 6, 0, 2}),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                             return std::string(info.param.name);
                         });

// Times every 60 s lie on the grid. When reading 6 (j = 5) is taken at 307 s, the record is not
// regular, but T[6] keeps the true 307 s and Interv stays 60. An interval of 2.5 s is also
// expected to be off the grid.
TEST(ProbeRecordTest, TellsTimesOffTheTableGrid) {
    ProbeSeries p = ModelProbe(40, 60);
    EXPECT_TRUE(ProbeAsRecord(Conditions(), p).regular);
    p.interval.reset();
    for (int j = 0; j < 40; ++j)
        p.times.push_back(j * 60.0 + (j == 5 ? 7 : 0));
    const ProbeRecord r = ProbeAsRecord(Conditions(), p);
    EXPECT_FALSE(r.regular);
    EXPECT_EQ(r.d.T[6], 307);
    EXPECT_EQ(r.d.Interv, 60);
    EXPECT_FALSE(ProbeAsRecord(Conditions(), ModelProbe(40, 2.5)).regular);
}

}  // namespace
