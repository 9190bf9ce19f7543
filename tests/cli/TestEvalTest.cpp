/*
 * Tests the command-line evaluation of test files with several probes: the JSON line and its key
 * order, the text report, how a file is told apart as a test file or a measurement file, the error
 * messages and exit statuses, parsing and running of --combine, and the ASCE/EWRI 2-06 evaluation.
 * Most checks look for exact fragments in the output, so a change of wording, key order or number
 * format makes them fail. The helpers build example paths, read files as raw bytes and check key
 * order. The fixture writes its input files into a scratch folder so that the tests do not touch
 * the examples.
 */
#include "MessageOf.h"
#include "TestEval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AsceEvaluation.h"
#include "EvalDispatch.h"
#include "MeasurementFile.h"
#include "ScratchDir.h"
#include "TestRecords.h"

namespace {

namespace fs = std::filesystem;

// Path of a file in the examples folder of the source tree; VYR_SOURCE_DIR is given by the build.
std::string Example(const std::string& name) {
    return std::string(VYR_SOURCE_DIR) + "/examples/" + name;
}

// Reads the whole file in binary mode so that bytes are compared exactly as stored, with no
// newline translation; a file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The keys (separated by blanks) appear in this order in `line`, starting at `at`; returns where the
// last one stands.
std::size_t ExpectKeysInOrder(const std::string& line, std::string_view keys, std::size_t at = 0) {
    // The key list is split at whitespace by operator>>. Each key is searched as "key": from where
    // the previous one was found, which is what checks the order. For example, keys "a b" in {"a":
    // 1, "b": 2} find a at 1 and b at 9, and 9 is returned.
    std::istringstream words{std::string(keys)};
    for (std::string key; words >> key;) {
        const std::size_t found = line.find("\"" + key + "\": ", at);
        EXPECT_NE(found, std::string::npos) << key;
        // A missing key fails the test and gives back the last position found, so that later
        // searches still start from a sensible place.
        if (found == std::string::npos) return at;
        at = found;
    }
    return at;
}

class TestEvalFiles : public testing::Test {
  protected:
    // Binary mode keeps the line ends of `text` as written; the temporary stream is flushed and
    // closed at the end of the statement, before the path is used.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The record is taken by value, so the caller's copy stays as it was. It gets 40 model
    // readings and a range over all of them (1 to 40), so every saved file has a series that can
    // be fitted.
    std::string SaveVyr(const std::string& name, TDaten d) {
        FillModelSeries(d, 40);
        d.E.Anf = 1;
        d.E.Ende = 40;
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(SaveToFile(path, d).ok());
        return path;
    }

    // Every file that these tests write goes into this folder.
    ScratchDir dir_{"vyr_test_eval"};
};

// ---- Evaluation of a test file --------------------------------------------------------------

TEST(TestEvalJson, WritesEveryKeyInOrder) {
    // The example test has four probes, as the loop below expects. Its JSON must be a single line,
    // without any newline.
    const std::string line = TestJsonLine(EvaluateTestFile(Example("versuch4.vyrm"), {}));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The returned position is that of the top-level "probes" key, so the probe keys are searched
    // only after it.
    std::size_t at = ExpectKeysInOrder(line,
                                       "file format version KENNUNG DATUM VERSNR TEMP VOLUMEN LEITF LEISTUNG "
                                       "HE QL CS LUFTDRUCK HOEHE probes");
    // Each probe, with the fit's quality under the keys of the single-file line.
    for (int probe = 0; probe < 4; ++probe) {
        // Each round starts at the previous probe's last key, "warnings", so the four key sets
        // must follow one another in the line.
        at = ExpectKeysInOrder(
            line,
            "name position values from to included reason valid C0 CX KLA KLA20 EE SOTR "
            "TAT90 notes note_codes fit n dof iterations stop converged se ci95 corr_KLA_CX runs_z "
            "start_fraction end_fraction warnings",
            at);
    }
    // The summary's own "probes" key here is a count, found after the last probe's keys.
    ExpectKeysInOrder(
        line,
        "summary probes KLA20_mean KLA20_sd KLA20_cv KLA20_min KLA20_max KLA20_ci95 CX_mean SOTR "
        "SOTR1000 SSOTR SSOTE SSOTR1000 SSOTE1000 SAE SAE1000 notes note_codes",
        at);
    EXPECT_NE(line.find(R"("format": "vyr-test", "version": 1, )"), std::string::npos);
    EXPECT_NE(line.find(R"("CS": null, "LUFTDRUCK": null, "HOEHE": null, "probes": [{"name": "S1", )"),
              std::string::npos);
    // A probe with 241 readings, fitted from reading 7 to 241, included and valid.
    EXPECT_NE(
        line.find(R"("values": 241, "from": 7, "to": 241, "included": true, "reason": "", "valid": true)"),
        std::string::npos);
    EXPECT_NE(line.find(R"("summary": {"probes": 4, )"), std::string::npos);
    EXPECT_NE(line.find(R"("KLA20_ci95": [)"), std::string::npos);
    EXPECT_NE(line.find(R"("notes": ["Sonde S4 weicht um 12 % vom Mittel ab !"], )"
                        R"("note_codes": ["ProbeDeviatesFromMean"]})"),
              std::string::npos);
}

TEST_F(TestEvalFiles, ShowsAnExcludedProbeWithoutResultsAndAppliesARangeToEveryProbe) {
    // Two probes with the same ten readings, the second excluded with a reason. TEMP is null, so
    // there is no temperature correction.
    const std::string path = Write("t.vyrm", R"({"format": "vyr-test", "version": 1,
 "test": {"KENNUNG": "B", "DATUM": "", "VERSNR": "", "TEMP": null, "VOLUMEN": 1500, "LEITF": null,
          "LEISTUNG": null, "HE": null, "QL": null, "CS": null},
 "probes": [
   {"name": "S1", "interval": 60, "values": [0.8, 1.7, 2.5, 3.2, 3.9, 4.5, 5.0, 5.5, 5.9, 6.3]},
   {"name": "S2", "interval": 60, "values": [0.8, 1.7, 2.5, 3.2, 3.9, 4.5, 5.0, 5.5, 5.9, 6.3],
    "included": false, "reason": "Sonde verschmutzt"}]})");
    const TestFileEvaluation e = EvaluateTestFile(path, {});
    const std::string line = TestJsonLine(e);
    // A whole-number value in the file is written back as a floating-point number: 1500 becomes
    // 1500.0.
    EXPECT_NE(line.find(R"("TEMP": null, "VOLUMEN": 1500.0, )"), std::string::npos);
    EXPECT_NE(
        line.find(R"("reason": "Sonde verschmutzt", "valid": false, "C0": null, "CX": null, "KLA": null, )"
                  R"("KLA20": null, "EE": null, "SOTR": null, "TAT90": null, "notes": [], "note_codes": [], )"
                  R"("fit": null, "asce": {"KLA20": null, "CINF20": null}})"),
        std::string::npos);
    // Without a temperature: a result, but no α·kLa20 and no SOTR.
    EXPECT_NE(line.find(R"("KLA20": null, "EE": 0.)"), std::string::npos);
    // Only S1 counts toward the summary. Without a temperature it has no α·kLa20, so every KLA20
    // statistic is null.
    EXPECT_NE(line.find(R"("summary": {"probes": 1, "KLA20_mean": null, "KLA20_sd": null, "KLA20_cv": null, )"
                        R"("KLA20_min": null, "KLA20_max": null, "KLA20_ci95": null, "CX_mean": )"),
              std::string::npos);
    EXPECT_NE(line.find(R"("notes": ["Weniger als 3 Sonden ausgewertet !", )"
                        R"("Sonde S2 ausgeschlossen: Sonde verschmutzt"], )"
                        R"("note_codes": ["FewerThan3Probes", "ProbeExcludedWithReason"]}, "asce": )"),
              std::string::npos);

    // A range end past the series is cut to its length: 3 to 900 on ten readings gives 3 to 10.
    const TestFileEvaluation ranged = EvaluateTestFile(path, RangeArgument{3, 900});
    EXPECT_EQ(ranged.read->probes[0].from, 3);
    EXPECT_EQ(ranged.read->probes[0].to, 10);
    // The text report writes decimals with a comma and shows "-" for a value that has no result.
    EXPECT_NE(TestTextReport(ranged).find("  S1                  10   3 … 10   6,64        -  "),
              std::string::npos)
        << TestTextReport(ranged);
}

TEST_F(TestEvalFiles, KeepsTheFitOfAProbeThatDidNotConvergeButLeavesItOutOfTheSummary) {
    // Three model probes, then one whose fit does not converge.
    MultiProbeTest t = ModelTest(3, 60);
    t.probes.push_back(NonConvergingProbe("DO1"));
    const std::string path = (dir_ / "t.vyrm").string();
    // An empty error text means that the test file was written.
    ASSERT_EQ(ErrorText(WriteTestFile(t, path)), "");
    const TestFileEvaluation e = EvaluateTestFile(path, {});
    const std::string line = TestJsonLine(e);

    // The entry runs from DO1's name up to the summary key, which assumes that DO1 is the last
    // probe.
    const std::size_t probe = line.find(R"({"name": "DO1", )");
    ASSERT_NE(probe, std::string::npos);
    const std::size_t summary = line.find(R"("summary": )");
    const std::string entry = line.substr(probe, summary - probe);
    // Not valid, yet its fitted values are kept: C0 is present, not null.
    EXPECT_NE(entry.find(R"("included": true, "reason": "", "valid": false, "C0": -0.7)"), std::string::npos)
        << entry;
    // Every value and the fit; no value by ASCE/EWRI 2-06, as the probe is not among the test's.
    const std::size_t asce = entry.find(R"("asce": )");
    ASSERT_NE(asce, std::string::npos) << entry;
    // No "null" before the ASCE part: every value and the fit object are filled.
    EXPECT_EQ(entry.substr(0, asce).find("null"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("asce": {"KLA20": null, "CINF20": null}})"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("stop": "cap", "converged": false, )"), std::string::npos) << entry;
    EXPECT_NE(entry.find(R"("warnings": ["Anpassung nicht konvergiert !", )"), std::string::npos) << entry;

    // The summary counts the three model probes and leaves DO1 out.
    const TestSummary& s = e.result.summary;
    EXPECT_EQ(s.probes, 3);
    EXPECT_NE(line.find(R"("summary": {"probes": 3, )"), std::string::npos);
    // With no pressure given, 1013.25 hPa is assumed, so omega is 1013.25/1013.25 = 1.0.
    EXPECT_NE(line.find(R"("notes": ["Sonde DO1 ohne Ergebnis !"], "note_codes": ["ProbeWithoutResult"]}, )"
                        R"("asce": {"pressure_hPa": 1013.25, "pressure_source": "angenommen", )"
                        R"("tau": 1.1772280233450516, "omega": 1.0, "probes": 3, )"),
              std::string::npos)
        << line;
    const std::string text = TestTextReport(e);
    // The text report names DO1's warning rather than calling it a probe without result.
    EXPECT_EQ(text.find("kein Ergebnis"), std::string::npos) << text;
    EXPECT_NE(text.find("  DO1: Anpassung nicht konvergiert !\n"), std::string::npos) << text;
}

TEST_F(TestEvalFiles, TellsTestFilesFromMeasurementFilesByContent) {
    // The extensions are swapped on purpose: the test file is named .vyr and the measurement file
    // .vyrm, so detection has to go by content.
    const std::string test = Write("test_named.vyr", FileText(Example("versuch4.vyrm")));
    const std::string vyr = Write("vyr_named.vyrm", FileText(Example("becken1.vyr")));
    // It has the format and version keys but no "test" object.
    const std::string broken = Write("broken.vyrm", "{\"format\": \"vyr-test\", \"version\": 1}");
    EXPECT_TRUE(IsTestFile(test));
    EXPECT_FALSE(IsTestFile(vyr));
    // A folder is not a test file.
    EXPECT_FALSE(IsTestFile(dir_.path().string()));

    EvalOptions options;
    options.json = true;
    options.files = {test, vyr, broken};
    std::ostringstream out, err;
    // One failed file makes the exit status 1, while the other files are still written, one JSON
    // line each in the given order. The failed file becomes an error object whose message has its
    // quotes escaped.
    EXPECT_EQ(RunVyrEval(options, out, err), 1);
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_NE(line.find("\"format\": \"vyr-test\""), std::string::npos);
    std::getline(lines, line);
    EXPECT_NE(line.find("\"header\": \"VYR5\""), std::string::npos);
    std::getline(lines, line);
    // The error message as the reader gives it, inside an object with the file name.
    EXPECT_EQ(line, "{\"file\": \"" + broken + "\", \"error\": \"\\\"test\\\" fehlt.\"}");

    options.json = false;
    options.files = {broken};
    std::ostringstream tableOut, tableErr;
    // In table mode the same error goes to the error stream, prefixed with "vyr-eval: ".
    EXPECT_EQ(RunVyrEval(options, tableOut, tableErr), 1);
    EXPECT_EQ(tableErr.str(), "vyr-eval: " + broken + ": \"test\" fehlt.\n");
}

// A test file saved in the wrong form is named as such, not as a measurement file that is none.
TEST_F(TestEvalFiles, NamesATestFileSavedInTheWrongForm) {
    // Three test files that are broken in different ways: UTF-16, two byte-order marks, and a JSON
    // list at the top.
    const std::string data = std::string(VYR_TEST_DATA_DIR) + "/vyrm/";
    EvalOptions options;
    options.files = {data + "utf16.vyrm", data + "bom_twice.vyrm", data + "not_an_object.vyrm"};
    std::ostringstream out, err;
    // Each file gets its own message, in the given order, and the status is 1.
    EXPECT_EQ(RunVyrEval(options, out, err), 1);
    EXPECT_EQ(err.str(),
              "vyr-eval: " + options.files[0] +
                  ": Die Datei ist in UTF-16 gespeichert; eine Versuchsdatei muss UTF-8 sein.\n"
                  "vyr-eval: " +
                  options.files[1] +
                  ": Die Datei beginnt mit zwei Byte-Order-Marks (BOM); erlaubt ist höchstens eines.\n"
                  "vyr-eval: " +
                  options.files[2] + ": Die Datei enthält eine JSON-Liste, kein JSON-Objekt.\n");
}

TEST(TestEvalText, ShowsTheProbesTheSummaryAndTheNotes) {
    const std::string text = TestTextReport(EvaluateTestFile(Example("versuch4.vyrm"), {}));
    // Fragments of the report, with decimal commas and aligned columns, so a change of spacing
    // breaks the test.
    for (const char* part :
         {"Kennung          KA Musterstadt, Becken 2\n", "Sonden           4\n", "  Sonde  Position  ",
          "  S4     Südost-Ecke, 1 m über Sohle    241  7 … 241   5,46",
          "Hinweise der Sonden\n  S4: Bereichsende unter 98 % von C* !\n", "  Sonden mit Ergebnis  ",
          "  95-%-Vertrauensbereich  ", "Hinweise\n  Sonde S4 weicht um 12 % vom Mittel ab !\n",
          // One unit per quantity: E.E. is a concentration; the specific rate with a middle dot.
          "   1/h      1/h  mg/l   mg/l   mg/l    kg/h       %             1/h\n",
          "  α·SSOTR                       30,06  g/(m³·m)\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

TEST_F(TestEvalFiles, KeepsControlCharactersOfTheFileOffTheTerminal) {
    const std::string path = Write("t.vyrm", R"({"format": "vyr-test", "version": 1,
 "test": {"KENNUNG": "B\u001b]0;x\u0007", "DATUM": "", "VERSNR": "", "TEMP": 12, "VOLUMEN": 1500,
          "LEITF": null, "LEISTUNG": null, "HE": null, "QL": null, "CS": null},
 "probes": [{"name": "S\u001b[2J", "interval": 60, "values": [1, 2, 3, 4, 5, 6, 7], "included": false}]})");
    const std::string text = TestTextReport(EvaluateTestFile(path, {}));
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x07'), std::string::npos);
    EXPECT_NE(text.find("Kennung          B?]0;x?\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sonde S?[2J ausgeschlossen"), std::string::npos) << text;
}

// ---- --combine ------------------------------------------------------------------------------

struct CombineArgsCase {
    // The name of the generated test case, used by the name lambda below.
    const char* name;
    std::vector<std::string> args;
    CombineParse outcome;
    // The expected output path and count of measurement files, checked only when the outcome is
    // Run.
    const char* output;
    std::size_t files;
};

class CombineArguments : public testing::TestWithParam<CombineArgsCase> {};

TEST_P(CombineArguments, Parse) {
    const CombineArgsCase& c = GetParam();
    CombineOptions o;
    std::string message;
    // A usage error must come with a message; output and files are compared only for a run.
    EXPECT_EQ(ParseCombineArguments(c.args, o, message), c.outcome);
    if (c.outcome == CombineParse::Usage) {
        EXPECT_FALSE(message.empty());
    }
    if (c.outcome != CombineParse::Run) return;
    EXPECT_EQ(o.output, c.output);
    EXPECT_EQ(o.files.size(), c.files);
}

// After "--", an argument that starts with a dash is a file name, and "--combine" itself is no
// option. --help and --version are left to the normal handling, and --json together with --combine
// is a usage error.
INSTANTIATE_TEST_SUITE_P(
    Table, CombineArguments,
    testing::Values(
        CombineArgsCase{"files", {"--combine", "t.vyrm", "a.vyr", "b.vyr"}, CombineParse::Run, "t.vyrm", 2},
        CombineArgsCase{"equals", {"a.vyr", "--combine=t.vyrm"}, CombineParse::Run, "t.vyrm", 1},
        CombineArgsCase{"dash_file", {"--combine", "t.vyrm", "--", "-a.vyr"}, CombineParse::Run, "t.vyrm", 1},
        CombineArgsCase{"no_combine", {"--json", "a.vyr"}, CombineParse::NotCombine, "", 0},
        CombineArgsCase{"combine_after_dashes", {"--", "--combine", "a"}, CombineParse::NotCombine, "", 0},
        CombineArgsCase{"help", {"--combine", "t.vyrm", "--help"}, CombineParse::NotCombine, "", 0},
        CombineArgsCase{"version", {"--combine", "t.vyrm", "--version"}, CombineParse::NotCombine, "", 0},
        CombineArgsCase{"no_file", {"--combine", "t.vyrm"}, CombineParse::Usage, "", 0},
        CombineArgsCase{"no_output", {"--combine"}, CombineParse::Usage, "", 0},
        CombineArgsCase{"empty_output", {"--combine=", "a.vyr"}, CombineParse::Usage, "", 0},
        CombineArgsCase{"twice", {"--combine", "t", "--combine", "u", "a"}, CombineParse::Usage, "", 0},
        CombineArgsCase{"with_json", {"--combine", "t.vyrm", "--json", "a.vyr"}, CombineParse::Usage, "", 0}),
    [](const testing::TestParamInfo<CombineArgsCase>& info) { return std::string(info.param.name); });

// Two measurement files that differ only in the probe name give a test file with two probes and
// status 0.
TEST_F(TestEvalFiles, CombinesFilesIntoATestFile) {
    const std::string a = SaveVyr("a.vyr", TypicalTestData());
    TDaten other = TypicalTestData();
    other.SondBez = "S2";
    const std::string b = SaveVyr("b.vyr", other);
    const std::string out = (dir_ / "t.vyrm").string();
    std::ostringstream o, e;
    EXPECT_EQ(RunCombine({out, {a, b}}, o, e), 0) << e.str();
    EXPECT_EQ(o.str(), out + ": Versuch mit 2 Sonden geschrieben.\n");
    const Outcome<MultiProbeTest> r = ReadTestFile(out);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r->probes.size(), 2u);
    // An existing test file is replaced.
    EXPECT_EQ(RunCombine({out, {a}}, o, e), 0);
    EXPECT_EQ(ReadTestFile(out)->probes.size(), 1u);
}

// The output path is one of the inputs (status 2), then an existing measurement file (status 2).
// In both cases the file's bytes stay as they were.
TEST_F(TestEvalFiles, NeverOverwritesAMeasurementFile) {
    const std::string a = SaveVyr("a.vyr", TypicalTestData());
    const std::string b = SaveVyr("b.vyr", TypicalTestData());
    const std::string before = FileText(a);
    std::ostringstream o, e;
    EXPECT_EQ(RunCombine({a, {b, a}}, o, e), 2);
    EXPECT_EQ(e.str(), "vyr-eval: " + a + " ist zugleich eine der Messdateien.\n");
    std::ostringstream o2, e2;
    EXPECT_EQ(RunCombine({a, {b}}, o2, e2), 2);
    EXPECT_EQ(e2.str(), "vyr-eval: " + a + " ist keine Versuchsdatei und wird nicht überschrieben.\n");
    EXPECT_EQ(FileText(a), before);
    // Nor a file that the reader takes for a test file saved wrongly, such as a list.
    const std::string list = Write("liste.json", "[1, 2]");
    std::ostringstream o3, e3;
    EXPECT_EQ(RunCombine({list, {b}}, o3, e3), 2);
    EXPECT_EQ(FileText(list), "[1, 2]");
}

// One file gives one probe: the same file twice, under its own name or another one (a link, a
// path through "."), is refused with the name of both, and nothing is written.
TEST_F(TestEvalFiles, RefusesOneFileGivenTwice) {
    const std::string a = SaveVyr("a.vyr", TypicalTestData());
    TDaten other = TypicalTestData();
    other.SondBez = "S2";
    const std::string b = SaveVyr("b.vyr", other);
    const std::string link = (dir_ / "link.vyr").string();
    // A relative link target resolves inside the scratch folder, so link.vyr points at a.vyr.
    fs::create_symlink("a.vyr", link);
    const std::string dotted = (dir_ / "." / "a.vyr").string();
    const std::string out = (dir_ / "t.vyrm").string();
    // The same file named directly, through the link and through "./". Each time the refusal names
    // the first occurrence, and the status is 1.
    for (const auto& [second, message] :
         {std::pair(a, a + ": Die Datei ist schon als 1. Datei angegeben."),
          std::pair(link, link + ": Die Datei ist schon als 1. Datei angegeben (" + a + ")."),
          std::pair(dotted, dotted + ": Die Datei ist schon als 1. Datei angegeben (" + a + ").")}) {
        std::ostringstream o, e;
        EXPECT_EQ(RunCombine({out, {a, b, second}}, o, e), 1);
        EXPECT_EQ(e.str(), "vyr-eval: " + message + "\n");
        // Nothing is written once a duplicate is found.
        EXPECT_FALSE(fs::exists(out));
    }
}

// A temperature of 15 against the first file's 12,3 marks another test: status 1 and no output
// file.
TEST_F(TestEvalFiles, ReportsFilesOfAnotherTestWithStatus1) {
    const std::string a = SaveVyr("a.vyr", TypicalTestData());
    TDaten warmer = TypicalTestData();
    warmer.Temp = 15;
    const std::string b = SaveVyr("b.vyr", warmer);
    const std::string out = (dir_ / "t.vyrm").string();
    std::ostringstream o, e;
    EXPECT_EQ(RunCombine({out, {a, b}}, o, e), 1);
    EXPECT_EQ(e.str(),
              "vyr-eval: " + b + ": Temperatur 15 weicht von der ersten Datei " + a + " ab (dort 12,3).\n");
    EXPECT_FALSE(fs::exists(out));
}

// ---- The evaluation by ASCE/EWRI 2-06 ------------------------------------------------------

// The example test with `keys` after "CS".
std::string ExampleWith(std::string_view keys) {
    // Inserts `keys` right after "CS": null in the example text, which must contain that text.
    std::string text = FileText(Example("versuch4.vyrm"));
    const std::string cs = R"("CS": null)";
    const std::size_t at = text.find(cs);
    EXPECT_NE(at, std::string::npos);
    return text.insert(at + cs.size(), keys);
}

using Json = nlohmann::ordered_json;

// ordered_json keeps the keys in the order they were read, so this gives the key order of the
// line.
std::vector<std::string> KeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

TEST_F(TestEvalFiles, WritesTheAsceEvaluationOfEachProbeAndOfTheTest) {
    // A measured pressure of 980 hPa, with no elevation.
    const std::string path = Write("pb.vyrm", ExampleWith(R"(, "LUFTDRUCK": 980, "HOEHE": null)"));
    // Also with a range for every probe: the values follow the fits of the ranges.
    for (const std::optional<RangeArgument>& range :
         {std::optional<RangeArgument>(), std::optional(RangeArgument{20, 180})}) {
        const std::string line = TestJsonLine(EvaluateTestFile(path, range));
        const Json j = Json::parse(line);
        const std::vector<std::string> top = KeysOf(j);
        ASSERT_GE(top.size(), 2u);
        // "summary" and then "asce" must be the last two top-level keys.
        EXPECT_EQ(top[top.size() - 2], "summary");
        EXPECT_EQ(top.back(), "asce");
        const Json& a = j["asce"];
        EXPECT_EQ(KeysOf(a), (std::vector<std::string>{
                                 "pressure_hPa", "pressure_source", "tau", "omega", "probes", "KLA20_mean",
                                 "KLA20_sd", "KLA20_cv", "CINF20_mean", "CINF20_sd", "CINF20_cv", "SOTR",
                                 "SOTE", "SOTE_per_m", "SAE", "DE", "DE_ratio", "notes", "note_codes"}));
        EXPECT_NE(line.find(R"("asce": {"pressure_hPa": 980.0, "pressure_source": "gemessen", )"),
                  std::string::npos);
        EXPECT_NE(line.find(R"(, "probes": 4, "KLA20_mean": )"), std::string::npos);  // a count
        EXPECT_EQ(a["notes"], Json::array());
        EXPECT_EQ(a["note_codes"], Json::array());

        const double temp = j["TEMP"].get<double>();
        const double tau = SurfaceSaturation(temp) / SurfaceSaturation(20);
        const double omega = 980 / 1013.25;
        EXPECT_NEAR(a["tau"].get<double>(), tau, 1e-12);
        EXPECT_NEAR(a["omega"].get<double>(), omega, 1e-12);
        double products = 0;
        for (const Json& p : j["probes"]) {
            EXPECT_EQ(KeysOf(p).back(), "asce");
            EXPECT_EQ(KeysOf(p["asce"]), (std::vector<std::string>{"KLA20", "CINF20"}));
            const double kLa20 = p["KLA"].get<double>() * std::pow(1.024, 20 - temp);
            const double cInf20 = p["CX"].get<double>() / (tau * omega);
            EXPECT_NEAR(p["asce"]["KLA20"].get<double>(), kLa20, kLa20 * 1e-12);
            EXPECT_NEAR(p["asce"]["CINF20"].get<double>(), cInf20, cInf20 * 1e-12);
            products += kLa20 * cInf20;
        }
        // SOTR is the volume in thousands (1500/1000 = 1.5) times the mean of kLa20·C∞20 over the
        // four probes.
        const double sotr = 1500.0 / 1000 * products / 4;
        EXPECT_NEAR(a["SOTR"].get<double>(), sotr, sotr * 1e-12);
        // SOTE and SAE are checked against this SOTR with the divisors the test fixes.
        EXPECT_NEAR(a["SOTE"].get<double>(), sotr / (900 * 0.2990) * 100, 1e-10);
        EXPECT_NEAR(a["SAE"].get<double>(), sotr / 22.5, 1e-12);
    }
}

struct SourceCase {
    // Text inserted after "CS" in the example.
    const char* keys;  // after "CS"
    const char* source;
    const char* notes;  // the line's notes and note codes of the evaluation
};

TEST_F(TestEvalFiles, NamesThePressuresSourceAndItsNote) {
    // A measured pressure is used even when an elevation is given. A null pressure with elevation
    // 0 gives 1013.25 hPa from the elevation, and with neither key it is assumed.
    for (
        const SourceCase& c :
        {SourceCase{R"(, "LUFTDRUCK": 1002.5, "HOEHE": 300)",
                    R"("pressure_hPa": 1002.5, "pressure_source": "gemessen")",
                    R"("notes": [], "note_codes": []})"},
         SourceCase{
             R"(, "LUFTDRUCK": null, "HOEHE": 0)", R"("pressure_hPa": 1013.25, "pressure_source": "Höhe")",
             R"("notes": ["Luftdruck aus der Höhe geschätzt"], "note_codes": ["AscePressureFromElevation"]})"},
         SourceCase{"", R"("pressure_hPa": 1013.25, "pressure_source": "angenommen")",
                    R"("notes": ["Luftdruck nicht gegeben: 1013,25 hPa angenommen"], )"
                    R"("note_codes": ["AscePressureAssumed"]})"}}) {
        const std::string line = TestJsonLine(EvaluateTestFile(Write("s.vyrm", ExampleWith(c.keys)), {}));
        EXPECT_NE(line.find(c.source), std::string::npos) << c.keys << "\n" << line;
        // The ASCE block is the last object in the line, so its notes and note codes end the line.
        EXPECT_TRUE(line.ends_with(std::string(c.notes) + "}")) << c.keys << "\n" << line;
    }
}

TEST_F(TestEvalFiles, ShowsTheAsceBlockAfterTheSummary) {
    const std::string text = TestTextReport(
        EvaluateTestFile(Write("pb.vyrm", ExampleWith(R"(, "LUFTDRUCK": 980, "HOEHE": null)")), {}));
    // The ASCE block follows the summary's notes.
    const std::size_t block = text.find("\nASCE/EWRI 2-06\n");
    ASSERT_NE(block, std::string::npos) << text;
    EXPECT_LT(text.find("Hinweise\n  Sonde S4 weicht um 12 % vom Mittel ab !\n"), block) << text;
    const std::string asce = text.substr(block);
    for (const char* part :
         {"\n  Sonde  KLa20 (ASCE)  C*∞20 (ASCE)\n                  1/h          mg/l\n",
          "\n  S1             7,72          9,85\n",
          "\n  Luftdruck Pb                  980,00  hPa (gemessen)\n",
          "\n  Sonden mit Ergebnis                4\n", "\n  KLa20 Variationskoeffizient      8,1  %\n",
          "\n  de / HE                        0,171\n"}) {
        EXPECT_NE(asce.find(part), std::string::npos) << part << "\n" << asce;
    }
    EXPECT_TRUE(asce.ends_with("\nHinweise: keine\n")) << asce;

    // An excluded probe, and one whose fit found nothing, are named; without a temperature every
    // value is "-" but the pressure.
    const std::string cold =
        TestTextReport(EvaluateTestFile(Write("t.vyrm", R"({"format": "vyr-test", "version": 1,
 "test": {"KENNUNG": "B", "DATUM": "", "VERSNR": "", "TEMP": null, "VOLUMEN": 1500, "LEITF": null,
          "LEISTUNG": null, "HE": 7, "QL": null, "CS": null},
 "probes": [
   {"name": "S1", "interval": 60, "values": [0.8, 1.7, 2.5, 3.2, 3.9, 4.5, 5.0, 5.5, 5.9, 6.3]},
   {"name": "S2", "interval": 60, "values": [0.8, 1.7, 2.5, 3.2, 3.9, 4.5, 5.0, 5.5, 5.9, 6.3],
    "included": false},
   {"name": "S3", "interval": 60, "values": [0.8, 1.7, 2.5]}]})"),
                                        {}));
    const std::string coldAsce = cold.substr(cold.find("\nASCE/EWRI 2-06\n"));
    for (const char* part :
         {"\n  S1                -             -\n", "\n  S2     ausgeschlossen\n",
          "\n  S3     kein Ergebnis\n", "\n  Luftdruck Pb                  1013,25  hPa (angenommen)\n",
          "\n  τ = Cs(T) / Cs(20)                  -\n", "\n  Sonden mit Ergebnis                 1\n",
          "\nHinweise\n  Luftdruck nicht gegeben: 1013,25 hPa angenommen\n"
          "  Einblastiefe über 6 m: Ω ohne Tiefenkorrektur\n"}) {
        EXPECT_NE(coldAsce.find(part), std::string::npos) << part << "\n" << coldAsce;
    }
}

TEST(TestEvalText, KeepsTheAsceEvaluationOutOfAMeasurementFile) {
    // For both output forms, a measurement file shows no ASCE block and no pressure key.
    for (const bool json : {false, true}) {
        EvalOptions options;
        options.json = json;
        options.files = {Example("becken1.vyr")};
        std::ostringstream out, err;
        EXPECT_EQ(RunVyrEval(options, out, err), 0);
        EXPECT_EQ(out.str().find("ASCE/EWRI"), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("\"asce\""), std::string::npos) << out.str();
        EXPECT_EQ(out.str().find("LUFTDRUCK"), std::string::npos) << out.str();
    }
}

}  // namespace
