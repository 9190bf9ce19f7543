/*
 * Tests the vyr-eval command line from end to end: ParseArguments turning argument lists into
 * EvalOptions, the JsonString and JsonNumber encoders, EvaluateFile on example, test-data and
 * freshly written files, and the two renderings of its result, JsonLine and the German TextReport.
 * TerminalText, which strips control bytes before anything reaches a terminal, is checked on its
 * own and through the report. RunVyrEval ties these together over several files and sets the exit
 * code. Most checks search for substrings of the produced line or table, so key order, spacing and
 * number formatting are all part of what is tested.
 */
#include "VyrEval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "EvalDispatch.h"
#include "Json.h"
#include "MeasurementFile.h"
#include "MessageText.h"
#include "ScratchDir.h"
#include "TestRecords.h"
#include "Utf8.h"
#include "VyrFile.h"

namespace {

std::string DataFile(const std::string& name) {
    // Joins the test data folder and the file name with a slash; the file need not exist, as the
    // unreadable-file tests rely on.
    return std::string(VYR_TEST_DATA_DIR) + "/" + name;
}
std::string Example(const std::string& name) {
    return std::string(VYR_SOURCE_DIR) + "/examples/" + name;
}

// ---- Arguments ------------------------------------------------------------------------------

struct ArgsCase {
    // Becomes the test's name through the lambda after the table, so it must be unique and usable
    // as an identifier.
    const char* name;
    std::vector<std::string> args;
    // The expected result; json, from, to and files are compared only when it is Run.
    ParseOutcome outcome;
    bool json;
    int from, to;  // −1: no range
    // Expected number of entries in EvalOptions::files after parsing.
    std::size_t files;
};

class VyrEvalArguments : public testing::TestWithParam<ArgsCase> {};

TEST_P(VyrEvalArguments, Parse) {
    const ArgsCase& c = GetParam();
    EvalOptions o;
    std::string message;
    EXPECT_EQ(ParseArguments(c.args, o, message), c.outcome);
    // A Usage result must come with a message for the user; Help and Version stop after the
    // outcome check, since no options are compared for them.
    if (c.outcome == ParseOutcome::Usage) {
        EXPECT_FALSE(message.empty());
        return;
    }
    if (c.outcome != ParseOutcome::Run) return;
    EXPECT_EQ(o.json, c.json);
    // A range must be present exactly when the case gives a non-negative start, so "0-0" counts as
    // a range.
    EXPECT_EQ(o.range.has_value(), c.from >= 0);
    if (o.range) {
        EXPECT_EQ(o.range->from, c.from);
        EXPECT_EQ(o.range->to, c.to);
    }
    EXPECT_EQ(o.files.size(), c.files);
}

// Cases show the parser's rules: options may follow files, "--" ends option parsing so a later
// "--json" or "--version" is a file name, a lone "-" is a file, a reversed range is kept as
// written rather than swapped, "--version" wins even after a file, and a range needs two
// non-negative numbers that fit its fields, so "1-99999999999" is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, VyrEvalArguments,
    testing::Values(
        ArgsCase{"one_file", {"a.vyr"}, ParseOutcome::Run, false, -1, -1, 1},
        ArgsCase{"json_files", {"--json", "a.vyr", "b.vyr"}, ParseOutcome::Run, true, -1, -1, 2},
        ArgsCase{"range", {"--range", "10-14", "a.vyr"}, ParseOutcome::Run, false, 10, 14, 1},
        ArgsCase{"range_equals", {"--range=5-40", "--json", "a.vyr"}, ParseOutcome::Run, true, 5, 40, 1},
        ArgsCase{"options_after_file", {"a.vyr", "--json"}, ParseOutcome::Run, true, -1, -1, 1},
        ArgsCase{"reversed_range_kept", {"--range", "30-20", "a"}, ParseOutcome::Run, false, 30, 20, 1},
        ArgsCase{"zero_range", {"--range", "0-0", "a"}, ParseOutcome::Run, false, 0, 0, 1},
        ArgsCase{"double_dash", {"--", "--json"}, ParseOutcome::Run, false, -1, -1, 1},
        ArgsCase{"dash_is_a_file", {"-"}, ParseOutcome::Run, false, -1, -1, 1},
        ArgsCase{"help", {"--help"}, ParseOutcome::Help, false, -1, -1, 0},
        ArgsCase{"version", {"a.vyr", "--version"}, ParseOutcome::Version, false, -1, -1, 0},
        ArgsCase{"version_as_file", {"--", "--version"}, ParseOutcome::Run, false, -1, -1, 1},
        ArgsCase{"no_file", {"--json"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"nothing", {}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"unknown", {"--jsn", "a"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_missing", {"a", "--range"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_no_dash", {"--range", "10", "a"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_negative", {"--range", "-1-5", "a"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_letters", {"--range", "a-b", "a"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_open", {"--range", "5-", "a"}, ParseOutcome::Usage, false, -1, -1, 0},
        ArgsCase{"range_huge", {"--range", "1-99999999999", "a"}, ParseOutcome::Usage, false, -1, -1, 0}),
    [](const testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

// ---- JSON -----------------------------------------------------------------------------------

TEST(Json, EscapesStrings) {
    EXPECT_EQ(JsonString("plain"), "\"plain\"");
    // Quote and backslash are escaped; the slash is left as it is.
    EXPECT_EQ(JsonString("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"");
    EXPECT_EQ(JsonString("\r\n\t\b\f"), "\"\\r\\n\\t\\b\\f\"");
    EXPECT_EQ(JsonString(std::string("\x01\x1f\x7f\0", 4)), "\"\\u0001\\u001f\\u007f\\u0000\"");
    EXPECT_EQ(JsonString("Kläranlage – €"), "\"Kläranlage – €\"");
    // Valid UTF-8 passes through unchanged, except C1 control characters, which are escaped like
    // C0 ones.
    EXPECT_EQ(JsonString("\xC2\x9D\xC2\xA0"), "\"\\u009d\xC2\xA0\"");  // C1 OSC escaped; NBSP stays
    EXPECT_EQ(JsonString("a\xE4z"), "\"a\xEF\xBF\xBDz\"");             // Windows-1252 byte, not UTF-8
    // Each byte of an encoded surrogate is replaced separately, so three input bytes give three
    // U+FFFD replacement characters.
    EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");  // a surrogate
    EXPECT_EQ(JsonString("\xC3"), "\"\xEF\xBF\xBD\"");                                  // cut sequence
}

TEST(Json, WritesNumbersThatReadBackExactly) {
    // Whole numbers keep ".0" so the value reads back as a floating-point number, while other
    // values use the shortest text that reads back to the same double, such as 0.1 + 0.2.
    EXPECT_EQ(JsonNumber(60.0), "60.0");
    EXPECT_EQ(JsonNumber(-1.0), "-1.0");
    EXPECT_EQ(JsonNumber(12.3), "12.3");
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(1e21), "1e+21");
    EXPECT_EQ(JsonNumber(5e-324), "5e-324");
    // Infinity, NaN and an empty optional all become JSON null, since JSON has no literal for
    // them.
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(std::nan("")), "null");
    EXPECT_EQ(JsonNumber(std::optional<double>{}), "null");
    const double x = 6.028667861153342;
    EXPECT_EQ(std::stod(JsonNumber(x)), x);
}

// ---- Evaluation of a file -------------------------------------------------------------------

TEST(VyrEvalFile, ReportsAnUnreadableFileWithItsMessageOnly) {
    // A file that cannot be read yields a line with only the "file" and "error" keys.
    EXPECT_EQ(JsonLine(EvaluateFile(DataFile("gibt_es_nicht.vyr"), {})),
              "{\"file\": " + JsonString(DataFile("gibt_es_nicht.vyr")) +
                  ", \"error\": \"Datei nicht gefunden.\"}");
    // Each read failure maps to its own message code, compared here as the message value rather
    // than its text.
    EXPECT_EQ(EvaluateFile(DataFile("decimal_comma.vyr"), {}).error, Message(MessageCode::FileReadFailed));
    EXPECT_EQ(EvaluateFile(DataFile("header_lowercase.vyr"), {}).error, Message(MessageCode::NotVyrFile));
}

TEST(VyrEvalFile, WritesEveryKeyInOrder) {
    const std::string line = JsonLine(EvaluateFile(Example("becken1.vyr"), {}));
    // The keys of the line, then those of the object "fit" at its end.
    // clang-format off
    const char* const keys[] = {
        "file",        "header",    "values",         "stored_values",
        "thinned",     "damaged",   "interval",       "from",           "to",
        "valid",       "KENNUNG",   "VERSNR",         "DATUM",
        "MESSP",       "TEMP",      "VOLUMEN",        "LEITF",
        "LEISTUNG",    "HE",        "QL",             "CS",
        "C0",          "CX",        "KLA",            "KLA20",
        "EE",          "CS20",      "SOTR",           "SOTR1000",
        "SSOTR",       "SSOTE",     "SSOTR1000",      "SSOTE1000",
        "SAE",         "SAE1000",   "TAT90",          "notes",
        "note_codes",  "fit",         "n",         "dof",            "iterations",
        "stop",        "converged", "se",             "ci95",
        "corr_KLA_CX", "runs_z",    "start_fraction", "end_fraction",
        "warnings"};
    // clang-format on
    std::size_t at = 0;
    // Each search starts where the previous key was found, so the keys must appear in exactly this
    // order; the later keys belong to the nested "fit" object.
    for (const char* key : keys) {
        const std::size_t found = line.find("\"" + std::string(key) + "\": ", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    // VERSNR is written as the file's text, leading space included, not as a number.
    EXPECT_NE(line.find("\"VERSNR\": \" 3\""), std::string::npos);
    EXPECT_NE(line.find("\"CS\": -1.0"), std::string::npos);
    EXPECT_NE(line.find("\"valid\": true"), std::string::npos);
    EXPECT_NE(line.find("\"notes\": []"), std::string::npos);
    EXPECT_NE(line.find("\"n\": 50, \"dof\": 47, "), std::string::npos);
    EXPECT_NE(line.find("\"stop\": \"parameters\", \"converged\": true"), std::string::npos);
    // The two closing braces end the "fit" object and then the whole line, so "warnings" is the
    // last key of both.
    EXPECT_NE(line.find("\"warnings\": []}}"), std::string::npos);
    // One file gives one line, so a consumer can read the output line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// A file that reads but is incomplete is evaluated as the window shows it, and says so as the
// window does: in the line and in the table.
TEST(VyrEvalFile, TellsADamagedFile) {
    const std::string notice = MessageText(Message(MessageCode::DamagedFile));
    for (const char* name : {"ends_in_values.vyr", "count_minus_1.vyr"}) {
        const FileEvaluation damaged = EvaluateFile(DataFile(name), {});
        ASSERT_TRUE(damaged.readable()) << name;
        // For a damaged file "damaged" holds the notice text in place of false.
        EXPECT_NE(JsonLine(damaged).find(", \"damaged\": " + JsonString(notice) + ", \"interval\": "),
                  std::string::npos)
            << JsonLine(damaged);
        // The table puts the notice on an "Achtung" line just before the header line.
        EXPECT_NE(TextReport(damaged).find("\nAchtung          " + notice + "\nKopfzeile  "),
                  std::string::npos)
            << TextReport(damaged);
    }
    const FileEvaluation whole = EvaluateFile(Example("becken1.vyr"), {});
    EXPECT_NE(JsonLine(whole).find("\"thinned\": false, \"damaged\": false, "), std::string::npos);
    EXPECT_EQ(TextReport(whole).find("Achtung"), std::string::npos);
}

TEST(VyrEvalFile, WritesTheFitsIntervalsAroundItsValues) {
    const FileEvaluation e = EvaluateFile(Example("becken1.vyr"), {});
    ASSERT_TRUE(e.quality && e.uncertainties.KLA && e.uncertainties.SOTR);
    const std::string line = JsonLine(e);
    const Uncertainty kla = *e.uncertainties.KLA;
    // The KLA entry of "ci95" is the pair value minus and plus the half width, each written with
    // JsonNumber so the texts match byte for byte.
    EXPECT_NE(line.find("\"KLA\": [" + JsonNumber(e.q.kLa - kla.halfWidth) + ", " +
                        JsonNumber(e.q.kLa + kla.halfWidth) + "]"),
              std::string::npos);
    // SOTR is the last entry of the "se" object, which the closing brace after it confirms.
    EXPECT_NE(line.find("\"SOTR\": " + JsonNumber(e.uncertainties.SOTR->se) + "}"), std::string::npos);
    EXPECT_NE(line.find("\"runs_z\": " + JsonNumber(e.quality->runsZ)), std::string::npos);
}

TEST(VyrEvalFile, DoesNotUseTheStoredResults) {
    const FileEvaluation e = EvaluateFile(Example("becken1.vyr"), {});
    ASSERT_TRUE(e.valid);
    // The result is recomputed from the readings: it differs from the stored 5.45 but lies within
    // 0.005 of it.
    EXPECT_NE(e.q.kLa, 5.45);  // the stored value
    EXPECT_NEAR(e.q.kLa, 5.45, 0.005);
    // SOTR comes from the file's own CS, volume, temperature, conductivity and EBT together with
    // the recomputed kLa.
    EXPECT_EQ(e.q.SOTR, StandardOTR(e.d.CS, e.q.kLa, e.d.Volumen, e.d.Temp, e.d.Leitf, e.d.EBT));
}

TEST(VyrEvalFile, ARangeReplacesTheStoredOneBeforeTheCorrection) {
    // A range past the data is cut to the readings present: 0-99 on a file of 50 values becomes 1
    // to 50.
    FileEvaluation e = EvaluateFile(Example("becken1.vyr"), RangeArgument{0, 99});
    EXPECT_EQ(e.d.E.Anf, 1);
    EXPECT_EQ(e.d.E.Ende, 50);
    EXPECT_TRUE(e.valid);
    // 10 to 14 takes 14 − 10 + 1 = 5 readings, one short of the six the fit needs.
    e = EvaluateFile(Example("becken1.vyr"), RangeArgument{10, 14});
    EXPECT_FALSE(e.valid);
    EXPECT_EQ(e.outcome, EvaluationOutcome::NoFit);  // five points reach the fit, which needs six
    const std::string line = JsonLine(e);
    // Without a fit every derived quantity and the "fit" object are null, and no notes are
    // produced.
    EXPECT_NE(line.find("\"C0\": null"), std::string::npos);
    EXPECT_NE(line.find("\"CS20\": null"), std::string::npos);
    EXPECT_NE(line.find("\"notes\": [], \"note_codes\": [], \"fit\": null}"), std::string::npos);
    // 10 to 15 gives six readings, enough for a valid result.
    e = EvaluateFile(Example("becken1.vyr"), RangeArgument{10, 15});
    EXPECT_TRUE(e.valid);
}

TEST(VyrEvalFile, ShowsNotesAndMissingQuantities) {
    const FileEvaluation e = EvaluateFile(Example("hinweise.vyr"), {});
    ASSERT_TRUE(e.valid);
    // Notes are compared as texts and come in this fixed order.
    EXPECT_EQ(MessageTexts(e.notes), (std::vector<std::string>{"tA/t90 < 150% !", "Weniger als 30 Werte !",
                                                               "Konzentrationsspanne zu gering !"}));
    const std::string line = JsonLine(e);
    EXPECT_NE(line.find("\"SAE\": null"), std::string::npos);    // no power given
    EXPECT_NE(line.find("\"SSOTR\": null"), std::string::npos);  // no air flow given
    EXPECT_NE(line.find("\"KENNUNG\": \"KA Kleinhausen, Becken 1 – Versuch abgebrochen\""),
              std::string::npos);
    // The quality notes stand in the fit's warnings only.
    EXPECT_NE(
        line.find("\"notes\": [\"tA/t90 < 150% !\", \"Weniger als 30 Werte !\", "
                  "\"Konzentrationsspanne zu gering !\"], \"note_codes\": [\"TimeRatioBelow150Percent\", "
                  "\"FewerThan30Values\", \"ConcentrationSpanTooSmall\"], \"fit\""),
        std::string::npos);
    EXPECT_NE(line.find("\"warnings\": [\"Bereichsanfang über 20 % von C* !\", "
                        "\"Bereichsende unter 98 % von C* !\"]}"),
              std::string::npos);
}

TEST(VyrEvalFile, ReportsAThinnedFile) {
    const FileEvaluation e = EvaluateFile(Example("langzeit.vyr"), {});
    const std::string line = JsonLine(e);
    // "values" counts the readings kept after thinning, "stored_values" those in the file: here 75
    // of 150.
    EXPECT_NE(line.find("\"values\": 75, \"stored_values\": 150, \"thinned\": true, \"damaged\": false, "
                        "\"interval\": 40.0"),
              std::string::npos);
}

// Test files written by the program's own writer into a temporary folder of the running test.
class VyrEvalWrittenFile : public testing::Test {
  protected:
    ScratchDir scratch_{"vyr_eval"};
    // Initialised from scratch_, so this member must stay declared after it.
    const std::filesystem::path dir_ = scratch_.path();

    std::string Write(const TDaten& d, const std::string& name) const {
        const std::string path = (dir_ / name).string();
        // EXPECT rather than ASSERT lets the caller still use the path when saving fails, and the
        // test reports the failure.
        EXPECT_TRUE(SaveToFile(path, d).ok());
        return path;
    }

    // A clean rising test of 45 readings a minute with a little scatter, range 1 … 45.
    static TDaten CleanTest() {
        TDaten d = TypicalTestData();
        FillModelSeries(d, 45);
        // Adds a repeating offset of five steps: (i·7) mod 5 runs 2, 4, 1, 3, 0, giving 0, +0.02,
        // −0.01, +0.01, −0.02 mg/l.
        for (int i = 1; i <= 45; ++i)
            d.C[i] += ((i * 7) % 5 - 2) * 0.01;
        d.E.Anf = 1;
        d.E.Ende = 45;
        return d;
    }
};

TEST_F(VyrEvalWrittenFile, MissingTemperatureOrVolumeLeavesTheirValuesWithoutInterval) {
    TDaten d = CleanTest();
    // The unaltered data must give no quality notes, so the warnings checked later come only from
    // the removed field.
    ASSERT_TRUE(EvaluateFile(Write(d, "ganz.vyr"), {}).qualityNotes.empty());

    // A temperature of −1 means missing; KLA20 then disappears from the values, the standard
    // errors and the intervals.
    d.Temp = -1;
    FileEvaluation e = EvaluateFile(Write(d, "ohne_temperatur.vyr"), {});
    std::string line = JsonLine(e);
    EXPECT_NE(line.find("\"KLA20\": null, \"EE\""), std::string::npos);
    // The "se" object ends with KLA20 and SOTR, followed by "ci95"; the next search matches the
    // same end of the "ci95" object, followed by "corr_KLA_CX".
    EXPECT_NE(line.find("\"KLA20\": null, \"SOTR\": null}, \"ci95\""), std::string::npos);
    EXPECT_NE(line.find("\"KLA20\": null, \"SOTR\": null}, \"corr_KLA_CX\""), std::string::npos);
    EXPECT_NE(line.find("\"warnings\": [\"Temperatur fehlt !\"]}"), std::string::npos);
    std::string text = TextReport(e);
    EXPECT_NE(text.find("    α·kLa20           -  1/h\n"), std::string::npos);
    EXPECT_NE(text.find("Hinweise\n  Temperatur fehlt !\n"), std::string::npos);

    d.Temp = 12.3;
    // A volume of 0 removes only SOTR: KLA20 keeps its standard error because it needs no volume.
    d.Volumen = 0;
    e = EvaluateFile(Write(d, "ohne_volumen.vyr"), {});
    line = JsonLine(e);
    ASSERT_TRUE(e.uncertainties.KLA20);
    EXPECT_NE(line.find("\"KLA20\": " + JsonNumber(e.uncertainties.KLA20->se) + ", \"SOTR\": null}"),
              std::string::npos);
    EXPECT_NE(line.find("\"warnings\": [\"Volumen fehlt !\"]}"), std::string::npos);
}

TEST_F(VyrEvalWrittenFile, ReportsAFitThatEndsAtTheIterationCap) {
    // Nearly a straight line: C* runs away and the fit does not settle within 11 iterations.
    TDaten d = TypicalTestData();
    d.Interv = 60;
    d.AnzWert = 40;
    for (int i = 1; i <= 40; ++i) {
        d.T[i] = (i - 1) * 60.0;
        // Rises by 0.08 mg/l a minute from 0.5 to 3.62 at i = 40, with the same scatter as
        // CleanTest.
        d.C[i] = 0.5 + 0.08 * (i - 1) + ((i * 7) % 5 - 2) * 0.01;
    }
    d.E.Anf = 1;
    d.E.Ende = 40;
    const FileEvaluation e = EvaluateFile(Write(d, "gerade.vyr"), {});
    ASSERT_TRUE(e.quality);
    EXPECT_FALSE(e.quality->converged);
    // The fit stops at its cap of 11 iterations, reported as stop "cap" and as the first quality
    // note.
    EXPECT_EQ(e.quality->iterations, 11);
    ASSERT_FALSE(e.qualityNotes.empty());
    EXPECT_EQ(MessageText(e.qualityNotes.front()), "Anpassung nicht konvergiert !");
    EXPECT_NE(JsonLine(e).find("\"iterations\": 11, \"stop\": \"cap\", \"converged\": false"),
              std::string::npos);
    EXPECT_NE(TextReport(e).find("  Iterationen    11, nicht konvergiert (Iterationsgrenze erreicht)\n"),
              std::string::npos);
}

TEST(VyrEvalText, ShowsTheResultPanelInGerman) {
    const std::string text = TextReport(EvaluateFile(Example("becken1.vyr"), {}));
    EXPECT_NE(text.find("Kennung          KA Musterstadt, Belebungsbecken 1"), std::string::npos);
    // Numbers in the table use a decimal comma and fixed decimals per quantity.
    EXPECT_NE(text.find("Temperatur       12,3 °C"), std::string::npos);
    EXPECT_NE(text.find("  α·kLa           5,45  1/h"), std::string::npos);
    // One unit per quantity: E.E. is a concentration; the specific rate with a middle dot.
    EXPECT_NE(text.find("  E.E.           0,045  mg/l\n"), std::string::npos);
    EXPECT_NE(text.find("  α·SSOTR        26,46  g/(m³·m)\n"), std::string::npos);
    EXPECT_NE(text.find("Hinweise: keine"), std::string::npos);
    // The fit's degrees of freedom are the points minus three: 50 − 3 = 47.
    EXPECT_NE(text.find("Güte der Anpassung\n  Punkte         50 (47 Freiheitsgrade)\n"), std::string::npos);
    EXPECT_NE(text.find("  95 %-Bereiche\n    C0             0,40 ± 0,05  mg/l\n"), std::string::npos);
    EXPECT_NE(text.find("    α·SOTR        114,3 ± 1,3  kg/h\n"), std::string::npos);
    EXPECT_NE(text.find("  Runs-Test z     1,44\n"), std::string::npos);
    const std::string notes = TextReport(EvaluateFile(Example("hinweise.vyr"), {}));
    EXPECT_NE(notes.find("  α·SAE              -  kg/kWh"), std::string::npos);
    EXPECT_NE(
        notes.find("Hinweise\n  tA/t90 < 150% !\n  Weniger als 30 Werte !\n  Konzentrationsspanne zu "
                   "gering !\n  Bereichsanfang über 20 % von C* !\n  Bereichsende unter 98 % von C* !\n"),
        std::string::npos);
    // The same five-reading range that gives no fit shows "Kein Ergebnis" in the table.
    const std::string none = TextReport(EvaluateFile(Example("becken1.vyr"), RangeArgument{10, 14}));
    EXPECT_NE(none.find("Kein Ergebnis"), std::string::npos);
}

TEST(TerminalText, ReplacesEveryControlCharacterAndMalformedByte) {
    EXPECT_EQ(TerminalText("Becken 1 – Süd, 20 °C, µS"), "Becken 1 – Süd, 20 °C, µS");
    // Every control byte, including ESC, BEL, tab, CR, LF and DEL, becomes one "?", while the
    // printable characters around it stay.
    EXPECT_EQ(TerminalText("\x1B]0;Titel\x07\x1B[2J\x1B[3J"), "?]0;Titel??[2J?[3J");
    EXPECT_EQ(TerminalText("a\tb\r\nc\x7F"), "a?b??c?");
    // The literal is split so that the hex escape ends after 9B and does not take the following
    // digits; each two-byte C1 character becomes a single "?".
    EXPECT_EQ(TerminalText("\xC2\x9B"
                           "31m \xC2\x81 \xC2\xA0"),
              "?31m ? \xC2\xA0");  // C1 CSI and U+0081; NBSP stays
    // Bytes that are not UTF-8 become one "?" each, a cut lead byte at the end included.
    EXPECT_EQ(TerminalText("\x9B"
                           "2J \xFF\xC3"),
              "?2J ??");  // bytes that are no UTF-8
}

// A plant name with escape sequences must not retitle or clear the terminal: the table shows
// them as "?", the JSON escapes them.
TEST(VyrEvalText, ShowsNoControlCharacterOfTheFileOrItsName) {
    const ScratchDir scratch("vyr_eval_control");
    const std::filesystem::path& dir = scratch.path();
    // The file name itself holds an ESC, so the error message and the table header must clean
    // names as well as contents.
    const std::string file = (dir / "Becken\x1B[2J.vyr").string();
    // Binary mode keeps the CRLF line ends and raw bytes exactly as written.
    std::ofstream(file, std::ios::binary)
        << "VYR5\r\nBecken \x1B]0;pwned\x07\x1B[2J\x81\r\n 1\r\n01.01.2020\r\n"
           "  12.3\r\n  1500\r\n";

    const FileEvaluation e = EvaluateFile(file, {});
    ASSERT_TRUE(e.readable());
    const std::string text = TextReport(e);
    EXPECT_NE(text.find("Becken ?]0;pwned??[2J?\n"), std::string::npos);
    EXPECT_NE(text.find("Becken?[2J.vyr\n"), std::string::npos);
    // After cleaning, only printable bytes and the newlines of the layout may remain.
    for (const char c : text)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << static_cast<int>(c);
    EXPECT_NE(JsonLine(e).find("\"KENNUNG\": \"Becken \\u001b]0;pwned\\u0007\\u001b[2J\\u0081\""),
              std::string::npos);

    EvalOptions o;
    o.files = {(dir / "fehlt\x1B[2J.vyr").string()};
    std::ostringstream out, err;
    EXPECT_EQ(RunVyrEval(o, out, err), 1);
    // Messages to err carry the program prefix and the cleaned file name.
    EXPECT_EQ(err.str(), "vyr-eval: " + (dir / "fehlt?[2J.vyr").string() + ": Datei nicht gefunden.\n");
}

TEST(VyrEvalRun, ExitsWith1WhenAFileCannotBeRead) {
    EvalOptions o;
    o.json = true;
    o.files = {Example("becken1.vyr"), DataFile("gibt_es_nicht.vyr"), Example("hinweise.vyr")};
    std::ostringstream out, err;
    // One missing file among three makes the run fail, but every file still gets its line, the
    // failed one included.
    EXPECT_EQ(RunVyrEval(o, out, err), 1);
    const std::string s = out.str();
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 3);
    o.files = {Example("becken1.vyr")};
    // out still holds the earlier lines; only the exit code is checked for this run.
    EXPECT_EQ(RunVyrEval(o, out, err), 0);
    o.json = false;
    o.files = {DataFile("gibt_es_nicht.vyr")};
    std::ostringstream out2, err2;
    EXPECT_EQ(RunVyrEval(o, out2, err2), 1);
    // In text mode the read error goes to the error stream.
    EXPECT_NE(err2.str().find("Datei nicht gefunden."), std::string::npos);
}

}  // namespace
