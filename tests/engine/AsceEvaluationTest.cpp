/*
 * Tests the ASCE evaluation (EvaluateAsce) against fixed expected values, with each probe's fit
 * values set by hand. Helpers turn a TestData and a list of per-probe KLa, C*∞ and role into a
 * MultiProbeTest with a parallel ProbeEvaluation list, so each parameterised table only states
 * inputs and expected outputs. The tables cover full results, how the barometric pressure and its
 * source are chosen, which values drop out when an input is missing or not positive, and which
 * notes appear and in what order. A last test runs EvaluateTest on an example test file and
 * rebuilds the ASCE values from the probes' own fits.
 */
#include "AsceEvaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MessageText.h"
#include "Quantities.h"
#include "TestEvaluation.h"
#include "TestFile.h"

namespace {

// Every expected number comes from tests/engine/asce_reference.py, which writes the formulas down
// on its own with Python's math and prints each value with all its digits. The probes' fits are
// set by hand (KLa and C* of each probe), so no fit takes part.

constexpr double kRelative = 1e-9;

// Checks an optional result against an expected value within a tolerance of kRelative times the
// expected value's magnitude. An expected 99.91 therefore allows about 1e-7 of difference.
void ExpectRelative(const std::optional<double>& actual, double expected, std::string_view what) {
    // ASSERT stops this helper before the dereference below when the value is empty; the calling
    // test keeps running.
    ASSERT_TRUE(actual) << what << " is not computed";
    EXPECT_NEAR(*actual, expected, std::abs(expected) * kRelative) << what;
}

// Result gives a valid fit on an included probe, Excluded gives an unincluded probe, and NoResult
// gives an included probe whose fit is marked invalid.
enum class Role { Result, Excluded, NoResult };

// One probe of a hand-made test: the fit values it reports and which of the three roles it plays.
struct ProbeSetup {
    double kLa;  // 1/h
    double cx;   // C*∞, mg/l
    // Defaults to Result, so a brace list of two numbers such as {5.8, 10.45} is a probe that
    // counts.
    Role role = Role::Result;
};

// The test and its evaluations are built together so that index i of test.probes and of
// evaluations is the same probe, which EvaluateAsce relies on.
struct HandMade {
    MultiProbeTest test;
    std::vector<ProbeEvaluation> evaluations;
};

// A test of the given probes whose fits gave `kLa` and `cx`. An excluded probe and one whose fit
// did not converge carry values too, which must not count.
HandMade Probes(const TestData& data, const std::vector<ProbeSetup>& probes) {
    // Probe names run S1, S2, … in input order. They only need to be distinct, because the checks
    // compare probes by index.
    HandMade h;
    h.test.data = data;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        ProbeSeries p;
        p.name = "S" + std::to_string(i + 1);
        // Only Excluded clears `included`. A NoResult probe stays included but is flagged invalid
        // on the next lines, so the two ways of not counting are tested apart.
        p.included = probes[i].role != Role::Excluded;
        h.test.probes.push_back(p);
        ProbeEvaluation e;
        e.valid = probes[i].role == Role::Result;
        // The fit values are set even for probes that must not count, so that a wrong count would
        // visibly shift the results.
        e.values.kLa = probes[i].kLa;
        e.values.cx = probes[i].cx;
        h.evaluations.push_back(e);
    }
    return h;
}

// Builds the hand-made test and runs EvaluateAsce on it directly, with no fitting in between.
AsceSummary Evaluate(const TestData& data, const std::vector<ProbeSetup>& probes) {
    const HandMade h = Probes(data, probes);
    return EvaluateAsce(h.test, h.evaluations);
}

// The defaults give the tank used by most cases: 1500 volume, 900 air flow, 4.8 submergence and
// 22.5 power. A case can override them only in that order.
TestData Data(std::optional<double> temp, std::optional<double> luftdruck, std::optional<double> hoehe,
              double volume = 1500, double airFlow = 900, double submergence = 4.8, double power = 22.5) {
    TestData d;
    d.Temp = temp;
    d.Volumen = volume;
    d.QL = airFlow;
    d.EBT = submergence;
    d.Leistung = power;
    d.Leitf = 850;  // the ASCE evaluation has no salt factor
    d.Luftdruck = luftdruck;
    d.Hoehe = hoehe;
    return d;
}

// ---- Values against the reference ------------------------------------------------------------

struct Expected {
    // The expected values of one reference case. `probes` holds only the probes with a result, in
    // their order, and the test walks it with a separate counter.
    double pressure;
    PressureSource source;
    double tau, omega;
    std::vector<std::pair<double, double>> probes;  // KLa20, C*∞20 of the probes with a result
    double kLa20Mean, kLa20Sd, kLa20Cv;
    double cInf20Mean, cInf20Sd, cInf20Cv;
    double SOTR, SOTE, SOTEPerMetre, SAE, DE, DERatio;
};

struct ReferenceCase {
    const char* name;
    TestData data;
    std::vector<ProbeSetup> probes;
    Expected expected;
};

// Each ReferenceCase row is one test, named after its `name` field by the lambda at the end of the
// instantiation.
class AsceReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(AsceReference, GivesTheIndependentlyComputedValues) {
    const ReferenceCase& c = GetParam();
    const AsceSummary a = Evaluate(c.data, c.probes);
    const Expected& x = c.expected;
    // The pressure is a plain double, not optional, so it is compared with EXPECT_NEAR and not
    // through ExpectRelative.
    EXPECT_NEAR(a.pressure, x.pressure, x.pressure * kRelative);
    EXPECT_EQ(a.pressureSource, x.source);
    ExpectRelative(a.tau, x.tau, "tau");
    ExpectRelative(a.omega, x.omega, "omega");
    // `probes` in the summary is the number of probes with a result. In TwoOfFourWithResult it is
    // 2, although four probes are given.
    EXPECT_EQ(a.probes, static_cast<int>(x.probes.size()));
    // probeValues has one slot per probe of the test, including excluded ones, so slot i lines up
    // with c.probes[i].
    ASSERT_EQ(a.probeValues.size(), c.probes.size());
    std::size_t withResult = 0;
    for (std::size_t i = 0; i < c.probes.size(); ++i) {
        // A probe without a result must have an empty slot. Its hand-set values, such as 50 and 40
        // below, must leave no trace.
        if (c.probes[i].role != Role::Result) {
            EXPECT_FALSE(a.probeValues[i]) << "probe " << i + 1;
            continue;
        }
        ASSERT_TRUE(a.probeValues[i]) << "probe " << i + 1;
        // withResult steps through x.probes only for probes with a result. This is how the compact
        // expected list lines up with the sparse slots.
        const auto& [kLa20, cInf20] = x.probes[withResult++];
        ExpectRelative(a.probeValues[i]->kLa20, kLa20, "KLa20 of probe " + std::to_string(i + 1));
        ExpectRelative(a.probeValues[i]->cInf20, cInf20, "CINF20 of probe " + std::to_string(i + 1));
    }
    // Worked check on the first case: the KLa20 values 6.530, 6.868, 7.206 and 6.643 average
    // 6.8117. Their spread with divisor n−1 is sqrt(0.26623/3) = 0.29789, and cv = sd/mean =
    // 0.04373.
    ExpectRelative(a.kLa20Mean, x.kLa20Mean, "KLa20 mean");
    ExpectRelative(a.kLa20Sd, x.kLa20Sd, "KLa20 sd");
    ExpectRelative(a.kLa20Cv, x.kLa20Cv, "KLa20 cv");
    ExpectRelative(a.cInf20Mean, x.cInf20Mean, "CINF20 mean");
    ExpectRelative(a.cInf20Sd, x.cInf20Sd, "CINF20 sd");
    ExpectRelative(a.cInf20Cv, x.cInf20Cv, "CINF20 cv");
    // In the first case, SOTR = 1500/1000 × mean(KLa20·C*∞20) = 1.5 × 66.609 = 99.913. SOTE =
    // 99.913/(900·0.2990)·100 = 37.129, SOTE per metre = 37.129/4.8 = 7.735, SAE = 99.913/22.5 =
    // 4.441, and DERatio = 0.7642/4.8 = 0.1592.
    ExpectRelative(a.SOTR, x.SOTR, "SOTR");
    ExpectRelative(a.SOTE, x.SOTE, "SOTE");
    ExpectRelative(a.SOTEPerMetre, x.SOTEPerMetre, "SOTE per m");
    ExpectRelative(a.SAE, x.SAE, "SAE");
    ExpectRelative(a.DE, x.DE, "de");
    ExpectRelative(a.DERatio, x.DERatio, "de/HE");
}

// Worked trace of probe 1 in the first case: KLa20 = 5.8·1.024^(20−15) = 6.5302. Omega =
// 980/1013.25 = 0.96718, and C*∞20 = 10.45/(1.10904·0.96718) = 9.7423.
INSTANTIATE_TEST_SUITE_P(
    Table, AsceReference,
    testing::Values(ReferenceCase{"FourProbesAt15MeasuredPressure",
                                  Data(15, 980, std::nullopt),
                                  {{5.8, 10.45}, {6.1, 10.62}, {6.4, 10.38}, {5.9, 10.51}},
                                  {.pressure = 980,
                                   .source = PressureSource::Measured,
                                   .tau = 1.1090393579719506,
                                   .omega = 0.9671848013816926,
                                   .probes = {{6.53021945968722, 9.742263422631241},
                                              {6.867989431740006, 9.900750004626198},
                                              {7.205759403792794, 9.677004241809788},
                                              {6.642809450371483, 9.798199863335345}},
                                   .kLa20Mean = 6.811694436397876,
                                   .kLa20Sd = 0.2978851154656372,
                                   .kLa20Cv = 0.043731426629166764,
                                   .cInf20Mean = 9.779554383100642,
                                   .cInf20Sd = 0.09476845435349793,
                                   .cInf20Cv = 0.009690467544948737,
                                   .SOTR = 99.91316383001038,
                                   .SOTE = 37.12863761798974,
                                   .SOTEPerMetre = 7.735132837081196,
                                   .SAE = 4.440585059111572,
                                   .DE = 0.7641839599292323,
                                   .DERatio = 0.1592049916519234}},
                    ReferenceCase{"At25FromElevation",
                                  Data(25, std::nullopt, 520, 800, 450, 3.9, 11),
                                  {{9.2, 8.21}, {8.7, 8.35}, {9.6, 8.12}},
                                  {.pressure = 952.3211622805381,
                                   .source = PressureSource::FromElevation,
                                   .tau = 0.9088285853351024,
                                   .omega = 0.9398679124406989,
                                   .probes = {{8.17124146124115, 9.611570501586367},
                                              {7.727152251391088, 9.775470607581749},
                                              {8.5265128291212, 9.50620614773219}},
                                   .kLa20Mean = 8.141635513917812,
                                   .kLa20Sd = 0.40050183194954186,
                                   .kLa20Cv = 0.04919181548534068,
                                   .cInf20Mean = 9.631082418966768,
                                   .cInf20Sd = 0.13568851655321978,
                                   .cInf20Cv = 0.014088605065408275,
                                   .SOTR = 62.70128047437254,
                                   .SOTE = 46.60072870633411,
                                   .SOTEPerMetre = 11.948904796495926,
                                   .SAE = 5.70011640676114,
                                   .DE = 0.5990621233669662,
                                   .DERatio = 0.15360567265819647}},
                    ReferenceCase{"WithoutPressureData",
                                  Data(18.4, std::nullopt, std::nullopt, 1200, 700, 5.5, 15),
                                  {{4.3, 9.71}, {4.6, 9.58}, {4.1, 9.83}},
                                  {.pressure = 1013.25,
                                   .source = PressureSource::Assumed,
                                   .tau = 1.032714547708027,
                                   .omega = 1.0,
                                   .probes = {{4.466305091228656, 9.402404586582088},
                                              {4.77790777201205, 9.276522753806015},
                                              {4.258569970706392, 9.51860320145231}},
                                   .kLa20Mean = 4.500927611315699,
                                   .kLa20Sd = 0.26139429438901673,
                                   .kLa20Cv = 0.05807564950208267,
                                   .cInf20Mean = 9.399176847280138,
                                   .cInf20Sd = 0.12107249691366175,
                                   .cInf20Cv = 0.01288118086092792,
                                   .SOTR = 50.74080615770967,
                                   .SOTE = 24.243098976449918,
                                   .SOTEPerMetre = 4.407836177536349,
                                   .SAE = 3.382720410513978,
                                   .DE = 0.34115030729244683,
                                   .DERatio = 0.062027328598626696}},
                    // k counts as the test's summary counts: an excluded probe and an included one whose fit
                    // gave no result take no part, whatever their values.
                    ReferenceCase{
                        "TwoOfFourWithResult",
                        Data(12, 1002, std::nullopt),
                        {{6.2, 11.3}, {50, 50, Role::Excluded}, {40, 40, Role::NoResult}, {6.6, 11.1}},
                        {.pressure = 1002,
                         .source = PressureSource::Measured,
                         .tau = 1.1852685191461845,
                         .omega = 0.9888971132494448,
                         .probes = {{7.495340081610702, 9.64074475353184},
                                    {7.978910409456553, 9.47011210302685}},
                         .kLa20Mean = 7.737125245533628,
                         .kLa20Sd = 0.3419358580004033,
                         .kLa20Cv = 0.04419417382415917,
                         .cInf20Mean = 9.555428428279345,
                         .cInf20Sd = 0.12065550426391244,
                         .cInf20Cv = 0.012626906806902743,
                         .SOTR = 110.86637745396503,
                         .SOTE = 41.19895111630065,
                         .SOTEPerMetre = 8.58311481589597,
                         .SAE = 4.927394553509557,
                         .DE = 0.5149241788166552,
                         .DERatio = 0.10727587058680317}}),
    [](const testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.name); });

// Tolerances here are scaled from rounded magnitudes rather than from the exact expected values;
// the relative bound is effectively the same.
TEST(SurfaceSaturation, FollowsBensonAndKrause) {
    EXPECT_NEAR(SurfaceSaturation(20), 9.092426042885567, 9.09 * kRelative);
    EXPECT_NEAR(SurfaceSaturation(10), 11.287947373101861, 11.3 * kRelative);
    EXPECT_NEAR(SurfaceSaturation(30), 7.55879604782573, 7.56 * kRelative);
}

// ---- The barometric pressure and its source -------------------------------------------------

struct PressureCase {
    // When luftdruck and hoehe are both set, the measured value is tried first.
    const char* name;
    std::optional<double> luftdruck, hoehe;
    double pressure;
    PressureSource source;
};

class AscePressure : public testing::TestWithParam<PressureCase> {};

// Every case uses 20 °C and a single probe. Only pressure, source and omega are checked, and omega
// must equal pressure/1013.25 whatever the source.
TEST_P(AscePressure, ComesFromTheFirstKeyGiven) {
    const PressureCase& c = GetParam();
    const AsceSummary a = Evaluate(Data(20, c.luftdruck, c.hoehe), {{6, 9}});
    EXPECT_NEAR(a.pressure, c.pressure, c.pressure * kRelative);
    EXPECT_EQ(a.pressureSource, c.source);
    ExpectRelative(a.omega, c.pressure / 1013.25, "omega");
}

// From these rows: a measured pressure counts only when above zero, otherwise the elevation is
// tried. Elevation 0 still counts as FromElevation at 1013.25. Negative elevations give more than
// 1013.25. At 44329 the pressure is tiny but positive, while 44330 falls back to Assumed.
INSTANTIATE_TEST_SUITE_P(
    Table, AscePressure,
    testing::Values(
        PressureCase{"MeasuredBeforeElevation", 980, 500, 980, PressureSource::Measured},
        PressureCase{"MeasuredZeroIsNotGiven", 0, 520, 952.3211622805381, PressureSource::FromElevation},
        PressureCase{"MeasuredNegativeIsNotGiven", -5, std::nullopt, 1013.25, PressureSource::Assumed},
        PressureCase{"AtSeaLevel", std::nullopt, 0, 1013.25, PressureSource::FromElevation},
        PressureCase{"BelowSeaLevel", std::nullopt, -430, 1065.984050108508, PressureSource::FromElevation},
        PressureCase{"JustBelowTheFormulasEnd", std::nullopt, 44329, 7.489410685192567e-21,
                     PressureSource::FromElevation},
        PressureCase{"ElevationWithoutPressure", std::nullopt, 44330, 1013.25, PressureSource::Assumed},
        PressureCase{"NeitherGiven", std::nullopt, std::nullopt, 1013.25, PressureSource::Assumed}),
    [](const testing::TestParamInfo<PressureCase>& info) { return std::string(info.param.name); });

// These strings are what the JSON output stores for the pressure source, so changing them changes
// the written files.
TEST(AscePressureSource, IsNamedAsTheJsonWritesIt) {
    EXPECT_EQ(PressureSourceName(PressureSource::Measured), "gemessen");
    EXPECT_EQ(PressureSourceName(PressureSource::FromElevation), "H\u00f6he");
    EXPECT_EQ(PressureSourceName(PressureSource::Assumed), "angenommen");
}

// ---- What cannot be computed ---------------------------------------------------------------

struct MissingCase {
    // `change` edits the default data of the case, which is 15 °C and a measured 980, before
    // evaluating.
    const char* name;
    // A plain function pointer is enough because the captureless lambdas in the table convert to
    // it.
    void (*change)(TestData&);
    std::vector<ProbeSetup> probes;
    std::vector<std::string_view> missing;  // JSON keys of the test's values not computed
    bool probeValues = true;                // the probes with a result have KLa20 and C*∞20
};

// The same four probes as the first reference case, so Complete expects every value to be present.
const std::vector<ProbeSetup> kFourProbes = {{5.8, 10.45}, {6.1, 10.62}, {6.4, 10.38}, {5.9, 10.51}};

// The JSON keys of all ASCE values the quantity table exposes. The temperature cases expect all of
// them to be missing.
const std::vector<std::string_view> kEveryComputedValue = {
    "tau",       "omega", "KLA20_mean", "KLA20_sd",   "KLA20_cv", "CINF20_mean", "CINF20_sd",
    "CINF20_cv", "SOTR",  "SOTE",       "SOTE_per_m", "SAE",      "DE",          "DE_ratio"};

// The case struct and this fixture both take the name AsceMissing, which gtest accepts. The plain
// TEST further down joins the same suite.
class AsceMissing : public testing::TestWithParam<MissingCase> {};

// Each test value is looked up through the quantity table, as every view reads it.
TEST_P(AsceMissing, LeavesOutExactlyWhatCannotBeComputed) {
    // Values are read through AsceSummaryQuantities, InfoOf and ValueOf rather than from the
    // struct's fields. A value computed but not wired into the table therefore fails here.
    const MissingCase& c = GetParam();
    TestData data = Data(15, 980, std::nullopt);
    c.change(data);
    TestSummary s;
    s.asce = Evaluate(data, c.probes);
    // Each quantity of the table is checked both ways: listed keys must be empty and every other
    // key must hold a value.
    for (const Quantity q : AsceSummaryQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        const bool missing = std::find(c.missing.begin(), c.missing.end(), info.jsonKey) != c.missing.end();
        EXPECT_EQ(ValueOf(info, s).has_value(), !missing) << info.jsonKey;
    }
    // A probe keeps its KLa20 and C*∞20 only when the case allows probe values and the probe has a
    // result. Without a valid temperature no probe has them.
    for (std::size_t i = 0; i < c.probes.size(); ++i)
        EXPECT_EQ(s.asce.probeValues[i].has_value(), c.probeValues && c.probes[i].role == Role::Result)
            << "probe " << i + 1;
    // The pressure and its source stand whatever else is missing.
    EXPECT_EQ(s.asce.pressure, 980);
    // Even when every value is missing, the pressure is still taken from the measured 980.
    EXPECT_EQ(s.asce.pressureSource, PressureSource::Measured);
}

// From these rows: a missing or non-positive volume removes SOTR and all that depends on it. Air
// flow affects only the two SOTE values, submergence also affects DE_ratio, and power affects only
// SAE. One probe with a result gives means but no sd or cv, because the spread needs at least two
// probes.
INSTANTIATE_TEST_SUITE_P(
    Table, AsceMissing,
    testing::Values(
        MissingCase{"Complete", [](TestData&) {}, kFourProbes, {}},
        MissingCase{"NoTemperature", [](TestData& d) { d.Temp.reset(); }, kFourProbes, kEveryComputedValue,
                    false},
        MissingCase{"TemperatureBelowZero", [](TestData& d) { d.Temp = -0.5; }, kFourProbes,
                    kEveryComputedValue, false},
        MissingCase{"NoVolume",
                    [](TestData& d) { d.Volumen.reset(); },
                    kFourProbes,
                    {"SOTR", "SOTE", "SOTE_per_m", "SAE"}},
        MissingCase{"VolumeZero",
                    [](TestData& d) { d.Volumen = 0; },
                    kFourProbes,
                    {"SOTR", "SOTE", "SOTE_per_m", "SAE"}},
        MissingCase{"NoAirFlow", [](TestData& d) { d.QL.reset(); }, kFourProbes, {"SOTE", "SOTE_per_m"}},
        MissingCase{"AirFlowNegative", [](TestData& d) { d.QL = -900; }, kFourProbes, {"SOTE", "SOTE_per_m"}},
        MissingCase{"NoSubmergence",
                    [](TestData& d) { d.EBT.reset(); },
                    kFourProbes,
                    {"SOTE", "SOTE_per_m", "DE_ratio"}},
        MissingCase{"SubmergenceZero",
                    [](TestData& d) { d.EBT = 0; },
                    kFourProbes,
                    {"SOTE", "SOTE_per_m", "DE_ratio"}},
        MissingCase{"NoPower", [](TestData& d) { d.Leistung.reset(); }, kFourProbes, {"SAE"}},
        MissingCase{"PowerZero", [](TestData& d) { d.Leistung = 0; }, kFourProbes, {"SAE"}},
        MissingCase{"NoProbeWithResult",
                    [](TestData&) {},
                    {{6, 10, Role::Excluded}, {6, 10, Role::NoResult}},
                    {"KLA20_mean", "KLA20_sd", "KLA20_cv", "CINF20_mean", "CINF20_sd", "CINF20_cv", "SOTR",
                     "SOTE", "SOTE_per_m", "SAE", "DE", "DE_ratio"}},
        MissingCase{"OneProbeNoSpread",
                    [](TestData&) {},
                    {{6, 10}, {6, 10, Role::NoResult}},
                    {"KLA20_sd", "KLA20_cv", "CINF20_sd", "CINF20_cv"}}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// The probe count does not depend on temperature. Two of three probes count because the middle one
// is excluded, even though nothing else can be computed.
TEST(AsceMissing, CountsTheProbesAlsoWithoutTemperature) {
    TestData d = Data(std::nullopt, 980, std::nullopt);
    EXPECT_EQ(Evaluate(d, {{6, 10}, {6, 10, Role::Excluded}, {6, 10}}).probes, 2);
}

// ---- Notes ---------------------------------------------------------------------------------

struct NotesCase {
    // The submergence is the only tank value a case varies, because the deep-tank note depends on
    // it.
    const char* name;
    std::optional<double> temp, luftdruck, hoehe;
    double submergence;
    std::vector<std::string> notes;
};

// These texts must match MessageTexts output character for character, including the escaped
// umlauts, ellipsis and degree sign.
const std::string kTemperatureNote = "Temperatur au\u00dferhalb 10 \u2026 30 \u00b0C !";
const std::string kElevationNote = "Luftdruck aus der H\u00f6he gesch\u00e4tzt";
const std::string kAssumedNote = "Luftdruck nicht gegeben: 1013,25 hPa angenommen";
const std::string kDeepTankNote = "Einblastiefe \u00fcber 6 m: \u03a9 ohne Tiefenkorrektur";

class AsceNotes : public testing::TestWithParam<NotesCase> {};

TEST_P(AsceNotes, StandAtTheirBoundsInTheirOrder) {
    const NotesCase& c = GetParam();
    // Volume and air flow are passed again only so that the submergence can be given after them.
    const AsceSummary a = Evaluate(Data(c.temp, c.luftdruck, c.hoehe, 1500, 900, c.submergence), kFourProbes);
    // Notes are compared as an ordered list: temperature first, then the pressure source, then the
    // depth.
    EXPECT_EQ(MessageTexts(a.notes), c.notes);
}

// From these rows, the bounds are inclusive: 10 and 30 °C give no temperature note and 6 m gives
// no depth note, while 9.99, 30.01 and 6.01 do. A measured pressure adds no pressure note.
INSTANTIATE_TEST_SUITE_P(
    Table, AsceNotes,
    testing::Values(
        NotesCase{"At10", 10, 980, std::nullopt, 6, {}}, NotesCase{"At30", 30, 980, std::nullopt, 6, {}},
        NotesCase{"Below10", 9.99, 980, std::nullopt, 4.8, {kTemperatureNote}},
        NotesCase{"Above30", 30.01, 980, std::nullopt, 4.8, {kTemperatureNote}},
        NotesCase{"Deeper6", 15, 980, std::nullopt, 6.01, {kDeepTankNote}},
        NotesCase{"FromElevation", 15, std::nullopt, 300, 4.8, {kElevationNote}},
        NotesCase{"Assumed", 15, std::nullopt, std::nullopt, 4.8, {kAssumedNote}},
        NotesCase{"TemperatureElevationDeepTank",
                  35,
                  std::nullopt,
                  300,
                  7,
                  {kTemperatureNote, kElevationNote, kDeepTankNote}},
        NotesCase{"TemperatureAssumed", 5, std::nullopt, std::nullopt, 4.8, {kTemperatureNote, kAssumedNote}},
        // Without a temperature nothing is out of range; the pressure and the depth
        // still get their notes.
        NotesCase{
            "NoTemperature", std::nullopt, std::nullopt, std::nullopt, 7, {kAssumedNote, kDeepTankNote}}),
    [](const testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

// ---- Through the evaluation of a test file -------------------------------------------------

TEST(AsceEvaluateTest, FollowsFromTheProbesFitsAndLeavesTodaysSummaryAlone) {
    // Reads an example file from the source tree; the test stops if it cannot be read.
    const Outcome<MultiProbeTest> read =
        ReadTestFile(std::string(VYR_SOURCE_DIR) + "/examples/versuch4.vyrm");
    ASSERT_TRUE(read.ok());
    // Copied so that the pressure can be changed while the file's own data stays as read.
    MultiProbeTest t = *read;
    // The evaluation before the change is the baseline that the other summary values must keep.
    const TestEvaluation before = EvaluateTest(t);
    // Only the pressure changes, so any difference between the two evaluations comes from the
    // pressure alone.
    t.data.Luftdruck = 990;
    const TestEvaluation e = EvaluateTest(t);
    const TestSummary& s = e.summary;
    const AsceSummary& a = s.asce;

    // Today's evaluation takes no notice of the pressure.
    EXPECT_EQ(s.kLa20Mean, before.summary.kLa20Mean);
    // Equality is exact, not within a tolerance, since the same inputs must give the same numbers
    // when the pressure is not used.
    EXPECT_EQ(s.SOTR, before.summary.SOTR);
    EXPECT_EQ(s.SSOTE, before.summary.SSOTE);
    EXPECT_EQ(s.SAE1000, before.summary.SAE1000);
    EXPECT_EQ(MessageTexts(s.notes), MessageTexts(before.summary.notes));

    // The file must carry a temperature for this dereference, and the test relies on that.
    const double temp = *t.data.Temp;
    // Tau and omega are rebuilt here from SurfaceSaturation and the set pressure rather than taken
    // from a table, so the test follows whatever the file contains.
    const double tau = SurfaceSaturation(temp) / SurfaceSaturation(20);
    const double omega = 990 / 1013.25;
    ExpectRelative(a.tau, tau, "tau");
    ExpectRelative(a.omega, omega, "omega");
    EXPECT_EQ(a.probes, s.probes);
    // At least two probes with a result are required so that the mean below is a real mean over
    // several probes.
    ASSERT_GE(a.probes, 2);
    ASSERT_EQ(a.probeValues.size(), t.probes.size());
    // Sums KLa20·C*∞20 over the probes with a result; divided by a.probes it gives the mean used
    // for SOTR.
    double products = 0;
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        const ProbeEvaluation& p = e.probes[i];
        ASSERT_EQ(a.probeValues[i].has_value(), p.valid) << "probe " << i + 1;
        if (!p.valid) continue;
        // The same temperature correction as in the table cases, applied to the fit that
        // EvaluateTest produced for this probe.
        const double kLa20 = p.values.kLa * std::pow(1.024, 20 - temp);
        // C*∞20 divides the fitted C*∞ by tau·omega, so raising the pressure lowers omega and
        // raises C*∞20.
        const double cInf20 = p.values.cx / (tau * omega);
        ExpectRelative(a.probeValues[i]->kLa20, kLa20, "KLa20");
        ExpectRelative(a.probeValues[i]->cInf20, cInf20, "CINF20");
        products += kLa20 * cInf20;
    }
    // SOTR is the volume divided by 1000 times the mean product, which is the formula the first
    // reference case reproduces to 99.913.
    ExpectRelative(a.SOTR, *t.data.Volumen / 1000 * products / a.probes, "SOTR");
    // SOTE and SAE are built from the computed SOTR, so a wrong SOTR would show up in these checks
    // too.
    ExpectRelative(a.SOTE, *a.SOTR / (*t.data.QL * 0.2990) * 100, "SOTE");
    ExpectRelative(a.SAE, *a.SOTR / *t.data.Leistung, "SAE");
}

}  // namespace
