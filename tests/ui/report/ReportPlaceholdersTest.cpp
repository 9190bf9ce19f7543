/*
 * Checks ReportReplacement, which turns one placeholder name from a report template into its HTML
 * text: numbers in the default locale padded to width 6, texts escaped, missing or non-computable
 * values shown as "-", T_n and C_n reading the evaluated range, and chart names calling back to
 * draw a picture. The fixture fills a record with 20 readings and a result over readings 3 to 12;
 * tag() builds the report input from that record anew on every call, so a test can change d
 * between calls and each call sees the change. ReportQualityTest adds a hand-made fit quality for
 * the interval, iteration and note placeholders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include <QLocale>

#include "FitQuality.h"
#include "ReportPlaceholders.h"

namespace {

// A plant test evaluated over the values 3 … 12, German regional settings.
class ReportPlaceholderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The default locale is process-wide and supplies the decimal comma that every expected
        // text uses, so each fixture sets it again.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The literal is split because a hex escape takes in every following hex digit, and "d" is
        // one; separating it keeps \xFC to a single byte.
        d.Kennung =
            "Kl\xE4ranlage S\xFC"
            "d";
        d.Datum = "29.05.2019";
        d.VersNr = "3";
        d.SondBez = "S1";
        d.Temp = 12.5;
        d.Volumen = 1234.4;
        d.Leitf = 800;
        d.Leistung = 15.3;
        d.EBT = 4.5;
        d.QL = 250;
        d.CS = 0;
        d.Interv = 60;
        d.AnzWert = 20;
        // T[i] = (i−1)·60 and C[i] = 0.5·i + 0.004, so T[3] = 120, T[12] = 660, C[3] = 1.504
        // (printed "  1,50") and C[12] = 6.004 (printed "  6,00").
        for (int i = 1; i <= 20; ++i) {
            d.T[i] = (i - 1) * 60.0;
            d.C[i] = 0.5 * i + 0.004;
        }
        d.E.Anf = 3;
        d.E.Ende = 12;
        d.E.c0 = 1.234;
        d.E.cx = 9.876;
        d.E.kLa = 5.4321;
        d.E.EE = 0.0456;
        d.E.OC = 12.3456;
        d.E.Flag = true;
    }

    QString tag(const char* name, int thinningStep = 1) {
        ReportInput input = MakeReportInput(d, QString(), {});
        input.thinningStep = thinningStep;
        // The callback records each chart it is asked for, so pictures shows every draw and its
        // order, and returns that chart's picture source for the img tag.
        return ReportReplacement(input, QString::fromLatin1(name), [this](ReportChart chart) {
            pictures.push_back(chart);
            return QString::fromLatin1(PictureOf(chart).src);
        });
    }

    TDaten d;
    std::vector<ReportChart> pictures;
};

struct TagCase {
    const char* tag;
    const char* expected;
};

class PlainTagTest : public ReportPlaceholderTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(PlainTagTest, ReplacesWithFormattedValue) {
    EXPECT_EQ(tag(GetParam().tag), QString::fromUtf8(GetParam().expected)) << GetParam().tag;
}

// Expected texts computed by hand from the fixture (salt factor at 800 µS/cm: 1.0443).
const TagCase plainCases[] = {
    {"KENNUNG", "Kläranlage Süd"},
    {"kennung", "Kläranlage Süd"},
    {"Datum", "29.05.2019"},
    {"VERSNR", "3"},
    {"MESSP", "S1"},
    {"VOLUMEN", "  1234"},
    {"TEMP", "  12,5"},
    {"LEITF", "   800"},
    {"CS20", " 11,07"},
    {"LEISTUNG", "  15,3"},
    {"SAE", "  0,81"},
    {"SAE1000", "  0,84"},
    {"HE", "  4,50"},
    {"QL", " 250,0"},
    {"C0", "  1,23"},
    {"CX", "  9,88"},
    {"KLA", "  5,43"},
    {"SOTR", "  12,3"},
    {"SOTR1000", "  12,9"},
    {"SSOTR", "  11,0"},
    {"SSOTE", "   3,7"},
    {"SSOTR1000", "  11,5"},
    {"SSOTE1000", "   3,8"},
    {"INTERV", "    60"},
    {"EE", " 0,046"},
    {"TAT90", "    35"},
    {"FOO", "-"},
    {"", "-"},
};

INSTANTIATE_TEST_SUITE_P(Names, PlainTagTest, ::testing::ValuesIn(plainCases), [](const auto& info) {
    // Test names become "No<index>_<tag>"; the empty tag gets "empty" because a parameter name
    // cannot be empty.
    return "No" + std::to_string(info.index) + "_" + (*info.param.tag ? info.param.tag : "empty");
});

TEST_F(ReportPlaceholderTest, ConditionsOfPowerDepthAndAirFlow) {
    d.Leistung = 0;
    d.EBT = 0;
    d.QL = -1;
    for (const char* name :
         {"LEISTUNG", "SAE", "SAE1000", "HE", "QL", "SSOTR", "SSOTE", "SSOTR1000", "SSOTE1000"})
        EXPECT_EQ(tag(name), QStringLiteral("-")) << name;
    // CS20 needs neither power nor air flow: without depth it is 9,09, while the fixture's 4.5 m
    // gives 11,07.
    EXPECT_EQ(tag("CS20"), QStringLiteral("  9,09"));

    d.EBT = -1;
    d.QL = 250;
    // A negative depth alone removes HE and the values divided by depth, while the air flow still
    // prints.
    EXPECT_EQ(tag("HE"), QStringLiteral("-"));
    EXPECT_EQ(tag("SSOTR"), QStringLiteral("-"));
    EXPECT_EQ(tag("QL"), QStringLiteral(" 250,0"));
}

TEST_F(ReportPlaceholderTest, SaturationValueWithAndWithoutDepth) {
    // CS −1 means computed, from depth when given; a given CS of 9.2 is printed as it stands.
    d.CS = -1;
    d.EBT = -1;
    EXPECT_EQ(tag("CS20"), QStringLiteral("  9,09"));
    d.EBT = 4.5;
    EXPECT_EQ(tag("CS20"), QStringLiteral(" 11,07"));
    d.CS = 9.2;
    EXPECT_EQ(tag("CS20"), QStringLiteral("  9,20"));
}

TEST_F(ReportPlaceholderTest, SaltNormalisedValuesFollowConductivity) {
    d.E.OC = 100;
    d.Leistung = 50;
    d.QL = 1000;
    d.EBT = 5;
    d.Leitf = -1;  // not given: nothing is normalised, the plain values stay
    for (const char* name : {"SOTR1000", "SAE1000", "SSOTR1000", "SSOTE1000"})
        EXPECT_EQ(tag(name), QStringLiteral("-")) << name;
    EXPECT_EQ(tag("SOTR"), QStringLiteral(" 100,0"));
    // SAE is SOTR over power: 100 / 50 = 2,00; the fixture gives 12.3456 / 15.3 ≈ 0,81.
    EXPECT_EQ(tag("SAE"), QStringLiteral("  2,00"));

    d.Leitf = 0;  // given, salt-free: factor 1.1
    EXPECT_EQ(tag("SOTR"), QStringLiteral(" 100,0"));
    EXPECT_EQ(tag("SOTR1000"), QStringLiteral(" 110,0"));
    EXPECT_EQ(tag("SAE1000"), QStringLiteral("  2,20"));
    // 22,0 = 110 · 1000 / (1000 · 5); the same rule gives the fixture's SSOTR 12.3456 · 1000 /
    // (250 · 4.5) ≈ 11,0.
    EXPECT_EQ(tag("SSOTR1000"), QStringLiteral("  22,0"));
    EXPECT_EQ(tag("SSOTE"), QStringLiteral("   6,7"));      // 20 / 2.99
    EXPECT_EQ(tag("SSOTE1000"), QStringLiteral("   7,4"));  // 20 / 2.99 · 1.1
}

// A test value that is not given (the missing value −1) is "-" on paper as in the window.
TEST_F(ReportPlaceholderTest, TestValuesNotGivenShowADash) {
    // −1 is the missing value for every test value, including CS, which is then computed as 9,09
    // without depth.
    d.Temp = d.Volumen = d.Leitf = d.Leistung = d.EBT = d.QL = d.CS = -1;
    for (const char* name : {"TEMP", "VOLUMEN", "LEITF", "LEISTUNG", "HE", "QL"})
        EXPECT_EQ(tag(name), QStringLiteral("-")) << name;
    EXPECT_EQ(tag("CS20"), QStringLiteral("  9,09"));
    // 0 is a value: 0 °C, salt-free water.
    d.Temp = 0;
    d.Leitf = 0;
    EXPECT_EQ(tag("TEMP"), QStringLiteral("   0,0"));
    EXPECT_EQ(tag("LEITF"), QStringLiteral("     0"));
}

// A record whose range gave no result (E.Flag false) prints no value of a result, whatever it
// still holds, and says why; its test values stay.
TEST_F(ReportPlaceholderTest, ARecordWithoutResultPrintsDashesAndWhy) {
    d.E.Flag = false;
    for (const char* name : {"C0",       "CX",    "KLA",   "KLA20",     "EE",        "TAT90", "SOTR",
                             "SOTR1000", "SSOTR", "SSOTE", "SSOTR1000", "SSOTE1000", "SAE",   "SAE1000",
                             "C0VB",     "CXVB",  "KLAVB", "KLA20VB",   "SOTRVB",    "ITER",  "RUNSZ"})
        EXPECT_EQ(tag(name), QStringLiteral("-")) << name;
    EXPECT_EQ(tag("VOLUMEN"), QStringLiteral("  1234"));
    EXPECT_EQ(tag("CS20"), QStringLiteral(" 11,07"));
    // Readings are test values, so C_1 still reads C[3] while the result values are dashes.
    EXPECT_EQ(tag("C_1"), QStringLiteral("  1,50"));
    EXPECT_EQ(tag("HINWEISE"),
              QStringLiteral("<ul><li>Kein Ergebnis: die Anpassung ist gescheitert !</li></ul>"));
    // Readings 3 to 7 are 5 values, one short of the 6 the note demands.
    d.E.Ende = 7;
    EXPECT_EQ(tag("HINWEISE"),
              QStringLiteral("<ul><li>Kein Ergebnis: der Bereich braucht mindestens 6 Werte !</li></ul>"));
    // An end before the start is its own note; its quotes come out escaped as &quot;.
    d.E.Ende = 2;
    EXPECT_EQ(
        tag("HINWEISE"),
        QStringLiteral("<ul><li>Bereich ungültig: &quot;von&quot; liegt hinter &quot;bis&quot; !</li></ul>"));
}

// A thinned series says so after the unit of its interval.
TEST_F(ReportPlaceholderTest, ThinningIsNamedBesideTheInterval) {
    d.Interv = 40;
    EXPECT_EQ(tag("INTERV", 2), QStringLiteral("    40"));
    // The suffix uses &nbsp; so that "jeder 2. Wert" is not broken across lines; with step 1 the
    // tag is an empty string, and tag names match regardless of case.
    EXPECT_EQ(tag("AUSDUENNUNG", 2), QStringLiteral(" (jeder&nbsp;2.&nbsp;Wert)"));
    EXPECT_EQ(tag("Ausduennung"), QString());
}

TEST_F(ReportPlaceholderTest, TimeRatioOnlyForPositiveKla) {
    for (double kLa : {0.0, -2.0}) {
        d.E.kLa = kLa;
        // TAT90 appears only when kLa is above zero; both zero and negative give "-".
        EXPECT_EQ(tag("TAT90"), QStringLiteral("-")) << kLa;
    }
}

TEST_F(ReportPlaceholderTest, IndexedNamesWithinTheEvaluatedRange) {
    // Index n counts from the start of the range: T_n reads T[Anf + n − 1], so T_1 is T[3] and
    // T_10 is T[12].
    EXPECT_EQ(tag("T_1"), QStringLiteral("   120"));  // T[3]
    EXPECT_EQ(tag("C_1"), QStringLiteral("  1,50"));
    EXPECT_EQ(tag("c_10"), QStringLiteral("  6,00"));  // C[12]
    EXPECT_EQ(tag("T_10"), QStringLiteral("   660"));
    // An index outside 1 … Ende−Anf+1 gives a single blank; it is checked before the letter, so
    // X_11 is a blank but X_2, an unknown name, is empty.
    EXPECT_EQ(tag("T_11"), QStringLiteral(" "));
    EXPECT_EQ(tag("C_100"), QStringLiteral(" "));
    EXPECT_EQ(tag("T_0"), QStringLiteral(" "));
    EXPECT_EQ(tag("C_-3"), QStringLiteral(" "));
    EXPECT_EQ(tag("X_2"), QString());
    EXPECT_EQ(tag("X_11"), QStringLiteral(" "));
}

TEST_F(ReportPlaceholderTest, RangeOutsideTheColumnsGivesBlanks) {
    d.E.Anf = -5;
    d.E.Ende = 500;
    EXPECT_EQ(tag("T_1"), QStringLiteral(" "));
    EXPECT_EQ(tag("C_200"), QStringLiteral(" "));
    // With Anf = −5, T_7 maps to slot −5 + 6 = 1, and T[1] = 0; T_1 (slot −5) and C_200 (slot 194,
    // beyond 20 readings) are blanks.
    EXPECT_EQ(tag("T_7"), QStringLiteral("     0"));  // index 1
    d.E.Anf = 0;
    d.E.Ende = 0;  // never evaluated: one value, slot 0
    // Slot 0, which the fixture never writes, reads 0,00.
    EXPECT_EQ(tag("C_1"), QStringLiteral("  0,00"));
    EXPECT_EQ(tag("C_2"), QStringLiteral(" "));
}

TEST_F(ReportPlaceholderTest, IndexThatIsNoIntegerAbandonsTheReport) {
    // An index that is not a plain integer, including one too large for an int, throws
    // ReportTagError instead of giving a blank.
    for (const char* name : {"T_A", "MY_TAG", "C_", "T_1.5", "T_ 1", "T_1_2", "T_99999999999999999999"})
        EXPECT_THROW(tag(name), ReportTagError) << name;
}

TEST_F(ReportPlaceholderTest, TextsAreEscapedForHtml) {
    d.Kennung = "<b>A & B</b> \"x\"";
    d.SondBez = "<i>";
    d.Datum = "&amp;";
    d.VersNr = "<";
    EXPECT_EQ(tag("KENNUNG"), QStringLiteral("&lt;b&gt;A &amp; B&lt;/b&gt; &quot;x&quot;"));
    EXPECT_EQ(tag("MESSP"), QStringLiteral("&lt;i&gt;"));
    // Text is escaped exactly once: an entity already in the data is escaped again.
    EXPECT_EQ(tag("DATUM"), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(tag("VERSNR"), QStringLiteral("&lt;"));
}

TEST_F(ReportPlaceholderTest, PicturePlaceholdersDrawTheirChartEachTime) {
    EXPECT_EQ(tag("DiagMessreihe"), QStringLiteral("<img src=\"vyrchart:ChartF.png\" alt=\"Messreihe\">"));
    EXPECT_EQ(tag("DIAGRESIDUEN"), QStringLiteral("<img src=\"vyrchart:ChartR.png\" alt=\"Residuen\">"));
    EXPECT_EQ(tag("DIAGMESSREIHE"), QStringLiteral("<img src=\"vyrchart:ChartF.png\" alt=\"Messreihe\">"));
    // Each chart placeholder calls the callback, even for a chart drawn before, and the names
    // match regardless of case.
    EXPECT_EQ(pictures, (std::vector{ReportChart::Series, ReportChart::Residuals, ReportChart::Series}));

    // The source name is escaped like every text of the page.
    const auto odd = [](ReportChart) { return QStringLiteral("Mess \"daten\"/R&D<1>.png"); };
    EXPECT_EQ(ReportReplacement(MakeReportInput(d, QString(), {}), QStringLiteral("DIAGRESIDUEN"), odd),
              QStringLiteral("<img src=\"Mess &quot;daten&quot;/R&amp;D&lt;1&gt;.png\" alt=\"Residuen\">"));

    // An exception from the callback passes through ReportReplacement unchanged.
    const auto failing = [](ReportChart) -> QString { throw std::runtime_error("disk full"); };
    EXPECT_THROW(
        ReportReplacement(MakeReportInput(d, QString(), {}), QStringLiteral("DIAGRESIDUEN"), failing),
        std::runtime_error);
}

// The values of the fit's quality and the notes, from a quality given by hand: kLa 5.4321 ± 0.1
// (SE 0.05, t 2), kLa20 6.7771 (12.5 °C, 800 µS/cm), SOTR 12.3456 kg/h.
class ReportQualityTest : public ReportPlaceholderTest {
  protected:
    void SetUp() override {
        ReportPlaceholderTest::SetUp();
        d.E.Flag = true;
        q.c0 = d.E.c0;
        q.cx = d.E.cx;
        q.kLa = d.E.kLa;
        q.n = 10;
        q.dof = 7;
        q.iterations = 4;
        q.stop = FitStop::ParameterTest;
        q.converged = true;
        q.t95 = 2;
        // Each interval is t95 · SE: 2 · 0.0228 = 0.0456, printed as C0VB "  0,05".
        q.C0 = Uncertainty{0.0228, 0.0456};
        q.CX = Uncertainty{0.01605, 0.0321};
        q.KLA = Uncertainty{0.05, 0.1};
        q.runsZ = -1.234;
        // The first and last readings of the range, C[3] and C[12], feed the note on where the
        // range ends.
        q.firstReading = d.C[3];
        q.lastReading = d.C[12];
    }
    QString qualityTag(const char* name) {
        return ReportReplacement(MakeReportInput(d, QString(), q, {}), QString::fromLatin1(name),
                                 [](ReportChart) { return QString(); });
    }
    FitQuality q;
};

TEST_F(ReportQualityTest, IntervalsIterationsRunsAndNotes) {
    // KLA20VB scales kLa's ±0.1 by kLa20 / kLa: 0.1 · 6.7771 / 5.4321 ≈ 0,12; SOTRVB scales SOTR
    // the same way: 12.3456 · 0.1 / 5.4321 ≈ 0,2.
    const std::pair<const char*, const char*> cases[] = {
        {"KLA20", "  6,78"},   {"klavb", "  0,10"},  {"C0VB", "  0,05"}, {"CXVB", "  0,03"},
        {"KLA20VB", "  0,12"}, {"SOTRVB", "   0,2"}, {"ITER", "     4"}, {"RUNSZ", " -1,23"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(qualityTag(name), QString::fromUtf8(expected)) << name;
    // The plausibility notes, then the quality notes, escaped.
    EXPECT_EQ(qualityTag("HINWEISE"),
              QStringLiteral("<ul><li>tA/t90 &lt; 150% !</li><li>Weniger als 30 Werte !</li>"
                             "<li>Bereichsende unter 98 % von C* !</li></ul>"));
}

TEST_F(ReportQualityTest, WhatIsNotComputableShowsADash) {
    // Without a temperature: no kLa20, no SOTR, and the note says why.
    d.Temp = -1;
    for (const char* name : {"KLA20", "KLA20VB", "SOTRVB"})
        EXPECT_EQ(qualityTag(name), QStringLiteral("-")) << name;
    EXPECT_TRUE(qualityTag("HINWEISE").contains(QStringLiteral("<li>Temperatur fehlt !</li>")));
    d.Temp = 12.5;

    // JᵀJ singular: no standard errors; too few signs: no runs test.
    q.C0.reset();
    q.CX.reset();
    q.KLA.reset();
    q.runsZ.reset();
    for (const char* name : {"C0VB", "CXVB", "KLAVB", "KLA20VB", "SOTRVB", "RUNSZ"})
        EXPECT_EQ(qualityTag(name), QStringLiteral("-")) << name;
    EXPECT_TRUE(
        qualityTag("HINWEISE").contains(QStringLiteral("<li>kLa unsicher (95 %-Bereich über ±10 %) !</li>")));

    // A record without a valid result has no quality and no result values; its notes say why.
    d.E.Flag = false;
    for (const char* name : {"C0VB", "KLAVB", "ITER", "RUNSZ", "KLA20"})
        EXPECT_EQ(qualityTag(name), QStringLiteral("-")) << name;
    EXPECT_TRUE(qualityTag("HINWEISE").contains(QStringLiteral("Kein Ergebnis")));
}

TEST_F(ReportQualityTest, AResultWithoutNotesSaysKeine) {
    // 30 values over 29 minutes from 0.5 to beyond 98 % of C* 9.5, kLa 9 1/h: no note at all.
    d.AnzWert = 30;
    for (int i = 1; i <= 30; ++i) {
        d.T[i] = (i - 1) * 60.0;
        // C[1] = 0.5 and C[30] = 9.5 − 9·e^(−4.35) ≈ 9.38, about 98.8 % of C* 9.5, so no note
        // about the range end is due.
        d.C[i] = 9.5 - 9 * std::exp(-0.15 * (i - 1));
    }
    d.E.Anf = 1;
    d.E.Ende = 30;
    d.E.c0 = q.c0 = 0.5;
    d.E.cx = q.cx = 9.5;
    d.E.kLa = q.kLa = 9;
    q.firstReading = d.C[1];
    q.lastReading = d.C[30];
    EXPECT_EQ(qualityTag("HINWEISE"), QStringLiteral("keine"));
}

TEST(ReportNumber, LocaleWidthAndNoGroupSeparators) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ReportNumber(12345.6, 1), QStringLiteral("12345,6"));  // wider than 6: not cut
    EXPECT_EQ(ReportNumber(1234567, 0), QStringLiteral("1234567"));
    // −1 is formatted like any number; only the tag logic turns missing values into dashes.
    EXPECT_EQ(ReportNumber(-1, 1), QStringLiteral("  -1,0"));
    EXPECT_EQ(ReportNumber(0.005, 3), QStringLiteral(" 0,005"));
    // NaN and infinity print as a dash.
    EXPECT_EQ(ReportNumber(std::numeric_limits<double>::quiet_NaN(), 2), QStringLiteral("-"));
    EXPECT_EQ(ReportNumber(std::numeric_limits<double>::infinity(), 2), QStringLiteral("-"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ReportNumber(12345.6, 1), QStringLiteral("12345.6"));
    EXPECT_EQ(ReportNumber(9.09, 2), QStringLiteral("  9.09"));
    // The locale is process-wide, so German is restored for the tests that run after this one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

}  // namespace
