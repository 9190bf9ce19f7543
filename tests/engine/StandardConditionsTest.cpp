/*
 * Tests the conversions to standard conditions: the salt factor from conductivity, kLa20 from kLa
 * with temperature and salt, Cs20 from a given saturation or the submergence, and the standard
 * oxygen transfer rate. DeriveQuantities is also tested; it computes a record's derived values and
 * leaves out those whose inputs are missing. EvaluatedRecord fills a typical record with a
 * 40-reading fit and runs UpdateStandardOTR, so that d.E.OC is set before DeriveQuantities reads
 * it. SaturationCsPT is checked against reference saturation values.
 */
#include "StandardConditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Saturation.h"
#include "TestRecords.h"

namespace {

// The factor is 1.1 / (0.1·L / 1500 + 1). L = 0 gives 1.1 and L = 1500 gives 1.0. L = 1000 gives
// 1.1 / 1.0667 = 1.03125. L = −1, meaning not given, gives 1.0.
TEST(StandardConditions, SaltFactor) {
    EXPECT_DOUBLE_EQ(SaltFactor(-1), 1.0);
    EXPECT_DOUBLE_EQ(SaltFactor(0), 1.1);
    EXPECT_DOUBLE_EQ(SaltFactor(1500), 1.0);
    EXPECT_DOUBLE_EQ(SaltFactor(1000), 1.1 / (0.1 * 1000 / 1500 + 1));
    EXPECT_NEAR(SaltFactor(1000), 1.03125, 1e-12);
}

struct ConversionCase {
    const char* name;
    double kLa, temp, leitf;
    double expectedKLa20;
};

class KLa20Cases : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(KLa20Cases, ConvertsTemperatureAndSalt) {
    const ConversionCase& c = GetParam();
    // The tolerance scales with the expected value, so both small and large kLa20 must match to
    // about twelve digits.
    EXPECT_NEAR(KLa20(c.kLa, c.temp, c.leitf), c.expectedKLa20, 1e-12 * std::fabs(c.expectedKLa20));
}

// Worked cases of kLa20 = kLa · 1.024^(20 − T) times the salt factor: at 12 °C the exponent is 8,
// and at 20 °C only the salt factor remains. KLa20 itself takes T = −1 as a temperature, so the
// exponent becomes 21; DeriveQuantities is what treats it as missing.
INSTANTIATE_TEST_SUITE_P(
    Table, KLa20Cases,
    ::testing::Values(
        ConversionCase{"NoConductivity", 6.0, 12.0, -1, 6.0 * std::pow(1.024, 8)},
        ConversionCase{"ConductivityZeroAddsTenPercent", 6.0, 12.0, 0, 1.1 * 6.0 * std::pow(1.024, 8)},
        ConversionCase{"Conductivity1500IsNeutral", 6.0, 12.0, 1500, 6.0 * std::pow(1.024, 8)},
        ConversionCase{"At20DegreesOnlySalt", 6.0, 20.0, 1000, 6.0 * 1.03125},
        ConversionCase{"EmptyTemperatureCountsAsMinusOne", 6.0, -1.0, -1, 6.0 * std::pow(1.024, 21)}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a given saturation, Cs20 is 9.09·(1 + depth / 20.7), so a depth of 4.5 gives 11.066. A
// given 9.2 is used as it stands. A saturation or depth of −1 or 0 counts as not given.
TEST(StandardConditions, Cs20) {
    EXPECT_DOUBLE_EQ(Cs20(-1, -1), 9.09);
    EXPECT_NEAR(Cs20(-1, 4.5), 9.09 * (4.5 / 20.7 + 1), 1e-12);
    EXPECT_NEAR(Cs20(-1, 4.5), 11.066, 1e-3);
    EXPECT_DOUBLE_EQ(Cs20(9.2, 4.5), 9.2);
    EXPECT_DOUBLE_EQ(Cs20(9.2, -1), 9.2);
    EXPECT_DOUBLE_EQ(Cs20(0, 0), 9.09);
}

// The rate is kLa20 · Cs20 · volume / 1000; with kLa in 1/h, mg/l times m³ over 1000 gives kg/h.
TEST(StandardConditions, StandardOTR) {
    const double expected = KLa20(6.0, 12.0, 850) * Cs20(-1, 4.8) * 1500 / 1000;
    EXPECT_DOUBLE_EQ(StandardOTR(-1, 6.0, 1500, 12.0, 850, 4.8), expected);
}

TDaten EvaluatedRecord() {
    TDaten d = TypicalTestData();
    d.AnzWert = 40;
    for (int i = 1; i <= 40; ++i)
        d.T[i] = (i - 1) * 60.0;
    d.E.Anf = 1;
    d.E.Ende = 40;
    d.E.kLa = 6.2;
    d.E.c0 = 0.8;
    d.E.cx = 10.1;
    d.E.EE = 0.04;
    // UpdateStandardOTR runs after E is filled, so that E.OC holds the rate for this kLa and these
    // conditions.
    UpdateStandardOTR(d);
    return d;
}

TEST(DeriveQuantities, AllQuantitiesOfAFullTest) {
    const TDaten d = EvaluatedRecord();
    const DerivedQuantities q = DeriveQuantities(d);
    const double salt = SaltFactor(850);
    const double oc = d.E.OC;
    EXPECT_DOUBLE_EQ(oc, StandardOTR(-1, 6.2, 1500, 12.3, 850, 4.8));
    EXPECT_DOUBLE_EQ(q.tAt90Panel, 2340.0 / 60 / 1.38155 * 6.2);
    ASSERT_TRUE(q.tAt90Report);
    EXPECT_NEAR(*q.tAt90Report, q.tAt90Panel, 1e-9);
    EXPECT_EQ(q.kLa, 6.2);
    ASSERT_TRUE(q.kLa20 && q.SOTR && q.SOTR1000);
    EXPECT_DOUBLE_EQ(*q.kLa20, KLa20(6.2, 12.3, 850));
    EXPECT_EQ(q.C0, 0.8);
    EXPECT_EQ(q.CX, 10.1);
    EXPECT_EQ(q.EE, 0.04);
    EXPECT_DOUBLE_EQ(q.CS20, Cs20(-1, 4.8));
    EXPECT_EQ(*q.SOTR, oc);
    ASSERT_TRUE(q.SSOTR && q.SSOTEPanel && q.SSOTE && q.SAE && q.SAE1000 && q.SSOTR1000 && q.SSOTE1000);
    EXPECT_DOUBLE_EQ(*q.SSOTR, oc / 900 / 4.8 * 1000);
    EXPECT_DOUBLE_EQ(*q.SSOTEPanel, *q.SSOTR / 3);  // the panel divides by 3 …
    EXPECT_DOUBLE_EQ(*q.SSOTE, *q.SSOTR / 2.99);    // … the reports by 2.99
    EXPECT_DOUBLE_EQ(*q.SAE, oc / 22.5);
    EXPECT_DOUBLE_EQ(*q.SOTR1000, oc * salt);
    EXPECT_DOUBLE_EQ(*q.SAE1000, oc / 22.5 * salt);
    EXPECT_DOUBLE_EQ(*q.SSOTR1000, *q.SSOTR * salt);
    EXPECT_DOUBLE_EQ(*q.SSOTE1000, *q.SSOTR / 2.99 * salt);
}

// Without air flow or power, the values that divide by them are dropped, not set to infinity or
// zero.
TEST(DeriveQuantities, ConditionsMakeQuantitiesNotComputable) {
    TDaten d = EvaluatedRecord();
    d.QL = -1;  // air flow not given
    d.Leistung = 0;
    DerivedQuantities q = DeriveQuantities(d);
    EXPECT_FALSE(q.SSOTR || q.SSOTEPanel || q.SSOTE || q.SSOTR1000 || q.SSOTE1000);
    EXPECT_FALSE(q.SAE || q.SAE1000);

    d = EvaluatedRecord();
    // SSOTR divides by the submergence and so is dropped, while SAE needs no depth and stays.
    d.EBT = 0;  // no submergence: the specific values go, Cs20 stays at 9.09
    q = DeriveQuantities(d);
    EXPECT_FALSE(q.SSOTR);
    EXPECT_DOUBLE_EQ(q.CS20, 9.09);
    EXPECT_TRUE(q.SAE);

    d = EvaluatedRecord();
    d.Leitf = -1;  // without conductivity every ×1000 value equals its plain one
    // OC contains the salt factor through kLa20, so it must be computed again after Leitf changes,
    // or the comparison would use a stale value.
    UpdateStandardOTR(d);
    q = DeriveQuantities(d);
    EXPECT_EQ(*q.SOTR1000, *q.SOTR);
    EXPECT_EQ(*q.SAE1000, *q.SAE);
    EXPECT_EQ(*q.SSOTR1000, *q.SSOTR);

    d = EvaluatedRecord();
    // The report ratio needs a positive kLa, so both −0.5 and 0 leave it empty, while the panel
    // still shows the negative number.
    d.E.kLa = -0.5;  // a negative kLa: negative panel ratio, no report ratio
    q = DeriveQuantities(d);
    EXPECT_LT(q.tAt90Panel, 0);
    EXPECT_FALSE(q.tAt90Report);
    d.E.kLa = 0;
    EXPECT_FALSE(DeriveQuantities(d).tAt90Report);
}

// An emptied temperature field holds −1, which must not enter 1.024^(20 − T) as −1 °C; a basin
// without a volume has no transfer rate.
TEST(DeriveQuantities, MissingTemperatureOrVolumeMakesStandardValuesNotComputable) {
    // The flags are in a fixed order, with kLa20 at index 0, so one comparison of vectors checks
    // all eight at once.
    const auto standardValues = [](const DerivedQuantities& q) {
        return std::vector<bool>{q.kLa20.has_value(), q.SOTR.has_value(),   q.SOTR1000.has_value(),
                                 q.SSOTR.has_value(), q.SSOTE.has_value(),  q.SSOTEPanel.has_value(),
                                 q.SAE.has_value(),   q.SAE1000.has_value()};
    };
    TDaten d = EvaluatedRecord();
    d.Temp = -1;
    DerivedQuantities q = DeriveQuantities(d);
    EXPECT_EQ(standardValues(q), std::vector<bool>(8, false));
    EXPECT_EQ(q.kLa, 6.2);  // the values of the fit itself stay
    EXPECT_EQ(q.CX, 10.1);
    EXPECT_TRUE(q.tAt90Report);

    d.Temp = -0.01;  // any temperature below 0 °C counts as not given …
    EXPECT_FALSE(DeriveQuantities(d).kLa20);
    d.Temp = 0;  // … 0 °C is a temperature
    EXPECT_TRUE(DeriveQuantities(d).kLa20);

    // Both a zero and a negative volume count as missing, so only kLa20 is left.
    for (const double volume : {0.0, -1.0}) {
        d = EvaluatedRecord();
        d.Volumen = volume;
        q = DeriveQuantities(d);
        std::vector<bool> expected(8, false);
        expected[0] = true;  // kLa20 needs no volume
        EXPECT_EQ(standardValues(q), expected) << volume;
    }
}

// The arguments are temperature, pressure in hPa, submergence and reference depth in percent. At
// standard pressure the expected values fall from 14.61 mg/l at 0 °C to 7.55 mg/l at 30 °C. A
// submergence of 4 raises the value at 10 °C to 12.81.
TEST(Saturation, CsPT) {
    EXPECT_NEAR(SaturationCsPT(20, 1013, 0, 35), 9.09, 0.005);
    EXPECT_NEAR(SaturationCsPT(0, 1013.25, 0, 35), 14.61, 0.005);
    EXPECT_NEAR(SaturationCsPT(30, 1013.25, 0, 35), 7.55, 0.005);
    EXPECT_NEAR(SaturationCsPT(10, 1013.25, 4, 35), 12.81, 0.005);
    // A reference depth of 0 % or no submergence leaves cs p.
    EXPECT_DOUBLE_EQ(SaturationCsPT(10, 1000, 4, 0), SaturationCsPT(10, 1000, 0, 35));
}

}  // namespace
