#include "ProbeRecord.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TestEvaluation.h"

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
    // The stored range 7 … 241 mapped onto the kept readings: 7 / 3 + 1 … 241 / 3.
    EXPECT_EQ(r.d.E.Anf, 3);
    EXPECT_EQ(r.d.E.Ende, 80);
    EXPECT_TRUE(r.regular);
    EXPECT_EQ(r.d.Kennung.str(),
              "Kl\xE4ranlage S\xFC"
              "d");
    EXPECT_EQ(r.d.SondBez.str(), "Nordos");
    EXPECT_EQ(r.d.Leitf, -1);
    // The kept range is evaluated, with its SOTR.
    ASSERT_TRUE(r.d.E.Flag);
    EXPECT_NEAR(r.d.E.kLa, 6.0, 1e-6);
    EXPECT_NEAR(r.d.E.OC, *EvaluateProbe(p, ConditionsOf(Conditions())).q.SOTR, 1e-6);
}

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
