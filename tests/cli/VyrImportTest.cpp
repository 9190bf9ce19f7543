/*
 * Checks the vyr-import command-line tool in two layers. ParseImportArguments turns an argument
 * list into ImportOptions plus an outcome, and a table of cases checks which lists run and which
 * are refused. The VyrImportRun fixture then parses the arguments, moves the preset file into its
 * own scratch folder and calls RunVyrImport, keeping standard output in out_ and the error text in
 * err_. The run tests check the written files: .vyrm as JSON through nlohmann, .vyr through
 * LoadFromFile. They also check that refusals leave existing files and the folder as they were,
 * how presets are found and saved, and that text reaching the terminal carries no control
 * characters.
 */
#include "VyrImport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "MeasurementFile.h"
#include "ScratchDir.h"
#include "Utf8.h"

namespace {

namespace fs = std::filesystem;

// Joins the folder named by the VYR_IMPORT_TEST_DIR macro and the file name with a '/'.
std::string Fixture(const std::string& name) {
    return std::string(VYR_IMPORT_TEST_DIR) + "/" + name;
}

// Reads in binary so the bytes are compared exactly. A file that cannot be opened gives an empty
// string rather than an exception.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- Arguments ------------------------------------------------------------------------------

struct ImportArgsCase {
    // Also serves as the test's name through the generator lambda of the instantiation, so it must
    // be unique and usable as a gtest name.
    const char* name;
    // The arguments as they follow the program name; no case includes that name.
    std::vector<std::string> args;
    ImportParseOutcome outcome;
};

class VyrImportArguments : public testing::TestWithParam<ImportArgsCase> {};

// Only a Usage outcome must come with a message; for Run, Help and Version the message is not
// checked.
TEST_P(VyrImportArguments, Parse) {
    const ImportArgsCase& c = GetParam();
    ImportOptions o;
    std::string message;
    EXPECT_EQ(ParseImportArguments(c.args, o, message), c.outcome);
    if (c.outcome == ImportParseOutcome::Usage) {
        EXPECT_FALSE(message.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VyrImportArguments,
    testing::Values(
        ImportArgsCase{"vyrm", {"a.csv", "-o", "b.vyrm"}, ImportParseOutcome::Run},
        ImportArgsCase{"vyr_upper_case", {"-o", "B.VYR", "a.csv"}, ImportParseOutcome::Run},
        ImportArgsCase{"print_only", {"a.csv", "--print"}, ImportParseOutcome::Run},
        ImportArgsCase{"every_setting",
                       {"a.csv",      "-o", "b.vyrm",        "--encoding", "windows-1252",  "--delimiter=tab",
                        "--decimal",  ",",  "--header-line", "3",          "--time",        "1",
                        "--time",     "2",  "--do",          "3",          "--do",          "4",
                        "--temp",     "-",  "--sensor",      "Sonde",      "--date-format", "dd.mm.yyyy",
                        "--interval", "10", "--preset",      "sonde"},
                       ImportParseOutcome::Run},
        ImportArgsCase{
            "sensor_value", {"a.csv", "-o", "b.vyr", "--sensor-value", "S2"}, ImportParseOutcome::Run},
        ImportArgsCase{
            "save_preset_alone", {"--save-preset", "mein", "--delimiter", ";"}, ImportParseOutcome::Run},
        ImportArgsCase{"help", {"--help"}, ImportParseOutcome::Help},
        ImportArgsCase{"version", {"a.csv", "--version"}, ImportParseOutcome::Version},
        ImportArgsCase{"version_as_file", {"-o", "b.vyrm", "--", "--version"}, ImportParseOutcome::Run},
        ImportArgsCase{"nothing", {}, ImportParseOutcome::Usage},
        ImportArgsCase{"no_output", {"a.csv"}, ImportParseOutcome::Usage},
        ImportArgsCase{"other_extension", {"a.csv", "-o", "b.csv"}, ImportParseOutcome::Usage},
        ImportArgsCase{"two_inputs", {"a.csv", "b.csv", "-o", "c.vyrm"}, ImportParseOutcome::Usage},
        ImportArgsCase{"unknown_option", {"a.csv", "-o", "c.vyrm", "--dos", "3"}, ImportParseOutcome::Usage},
        ImportArgsCase{"missing_value", {"a.csv", "-o", "c.vyrm", "--do"}, ImportParseOutcome::Usage},
        ImportArgsCase{
            "bad_encoding", {"a.csv", "-o", "c.vyrm", "--encoding", "ebcdic"}, ImportParseOutcome::Usage},
        ImportArgsCase{
            "bad_interval", {"a.csv", "-o", "c.vyrm", "--interval", "-5"}, ImportParseOutcome::Usage},
        ImportArgsCase{"sensor_value_for_vyrm",
                       {"a.csv", "-o", "c.vyrm", "--sensor-value", "S1"},
                       ImportParseOutcome::Usage}),
    [](const testing::TestParamInfo<ImportArgsCase>& info) { return std::string(info.param.name); });

// ---- Runs -----------------------------------------------------------------------------------

class VyrImportRun : public testing::Test {
  protected:
    // Returns 2 for any parse outcome other than Run, Help and Version included, with the parser's
    // message in err_, so a test can tell a refused command line from a failed run, which
    // RunVyrImport reports itself.
    int Run(std::vector<std::string> args) {
        ImportOptions o;
        std::string message;
        if (ParseImportArguments(args, o, message) != ImportParseOutcome::Run) {
            err_ = message;
            return 2;
        }
        // Each run reads and writes presets only inside this test's scratch folder, which starts
        // without a preset file.
        o.presetFile = (dir_ / "presets.ini").string();
        // Cleared before every run, so a test that runs the tool several times sees only the last
        // run's output; err_ is replaced below in the same way.
        out_.str("");
        std::ostringstream err;
        const int status = RunVyrImport(o, out_, err);
        err_ = err.str();
        return status;
    }
    std::string Out(const std::string& name) const { return (dir_ / name).string(); }

    // Declared before dir_ so the scratch folder exists when dir_ is initialised from it; swapping
    // the two members would read an unconstructed object.
    ScratchDir scratch_{"vyr_import_cli"};
    const fs::path dir_ = scratch_.path();
    std::ostringstream out_;
    std::string err_;
};

// The handheld fixture holds two probes. The summary counts 12 kept values and 2 dropped rows.
TEST_F(VyrImportRun, WritesEveryProbeToTheTestFile) {
    ASSERT_EQ(Run({Fixture("handheld.csv"), "-o", Out("v.vyrm")}), 0) << err_;
    const auto j = nlohmann::json::parse(ReadFile(Out("v.vyrm")));
    ASSERT_EQ(j["probes"].size(), 2u);
    EXPECT_EQ(j["probes"][1]["name"], "171200002");
    EXPECT_NE(out_.str().find("2 Sonden, 12 Messwerte, 2 verworfen"), std::string::npos) << out_.str();
}

// Several probes do not fit a .vyr file: refused, and an existing output stays as it was.
TEST_F(VyrImportRun, RefusalLeavesTheOutputUntouched) {
    // An existing output with known content; every refused run below must leave it unchanged.
    std::ofstream(Out("v.vyr")) << "alt";
    // Two probes cannot go into one .vyr file, so the run fails with 1 and points the user to
    // --sensor-value.
    EXPECT_EQ(Run({Fixture("handheld.csv"), "-o", Out("v.vyr")}), 1);
    EXPECT_NE(err_.find("--sensor-value"), std::string::npos) << err_;
    EXPECT_EQ(Run({Fixture("zeit_zurueck.csv"), "-o", Out("v.vyr")}), 1);
    EXPECT_NE(err_.find("Zeile 6: Die Zeit geht zurück"), std::string::npos) << err_;
    // A --sensor-value naming no probe in the file is refused the same way.
    EXPECT_EQ(Run({Fixture("handheld.csv"), "-o", Out("v.vyr"), "--sensor-value", "fehlt"}), 1);
    EXPECT_EQ(Run({Fixture("spalte_ohne_kopf.txt"), "-o", Out("v.vyr")}), 1);
    EXPECT_EQ(ReadFile(Out("v.vyr")), "alt");
    EXPECT_FALSE(fs::exists(Out("w.vyrm")));
    // An empty input makes no .vyrm file either.
    EXPECT_EQ(Run({Fixture("leer.csv"), "-o", Out("w.vyrm")}), 1);
    EXPECT_FALSE(fs::exists(Out("w.vyrm")));
    // Exactly one entry is left, v.vyr: no temporary file and no preset file was left behind by
    // any refused run.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// --sensor-value chooses the second probe of the handheld file, so the .vyr output can hold one
// series.
TEST_F(VyrImportRun, OneProbeToAVyrFile) {
    ASSERT_EQ(Run({Fixture("handheld.csv"), "-o", Out("v.vyr"), "--sensor-value", "171200002"}), 0) << err_;
    TDaten d;
    ASSERT_TRUE(LoadFromFile(Out("v.vyr"), d).ok());
    EXPECT_EQ(d.AnzWert, 6);
    // The stored probe name keeps only the first six characters of 171200002.
    EXPECT_EQ(d.SondBez.str(), "171200");
    EXPECT_EQ(d.C[2], 1.55);
    EXPECT_EQ(d.Interv, 30);
    EXPECT_EQ(d.Datum.str(), "15.04.2020");
}

// A long series is thinned for the .vyr file, with a line saying so.
TEST_F(VyrImportRun, LongSeriesThinnedWithALine) {
    // 250 rows at 5 s steps (0 … 1245 s) with oxygen rising from 1.00 by 0.01 per row.
    std::ofstream f(Out("lang.csv"));
    f << "Zeit [s];O2 [mg/l]\n";
    for (int j = 0; j < 250; ++j)
        f << j * 5 << ";" << 1 + j * 0.01 << "\n";
    f.close();
    // The stream writes decimal points, so --decimal . is given for this file.
    ASSERT_EQ(Run({Out("lang.csv"), "-o", Out("lang.vyr"), "--decimal", "."}), 0) << err_;
    // Every third of 250 values, counting from the first (1, 4, …, 250), gives 84 values, and the
    // interval grows from 5 s to 15 s.
    EXPECT_NE(out_.str().find("250 Messwerte und wurde für die .vyr-Datei auf 84 ausgedünnt (jeder 3. Wert)"),
              std::string::npos)
        << out_.str();
    TDaten d;
    ASSERT_TRUE(LoadFromFile(Out("lang.vyr"), d).ok());
    EXPECT_EQ(d.AnzWert, 84);
    EXPECT_EQ(d.Interv, 15);
}

// With --print nothing is written to a file; out_ holds a single JSON object describing what was
// detected.
TEST_F(VyrImportRun, PrintGivesOneJsonObject) {
    ASSERT_EQ(Run({Fixture("logger_us.csv"), "--print"}), 0) << err_;
    const auto j = nlohmann::json::parse(out_.str());
    EXPECT_EQ(j["delimiter"], ",");
    EXPECT_EQ(j["header_line"], 2);
    EXPECT_EQ(j["temperature_unit"], "°F");
    EXPECT_EQ(j["columns"][2]["role"], "do");
    EXPECT_EQ(j["probes"][0]["name"], "S1");
    ASSERT_EQ(j["dropped"].size(), 3u);
    EXPECT_EQ(j["dropped"][1]["line"], 8);
    EXPECT_EQ(j["dropped"][1]["reason"], "Fehlerwert \"-888.88\"");

    // A failed --print run still answers with JSON on standard output: the line and an error text
    // instead of the detected layout.
    EXPECT_EQ(Run({Fixture("ohne_sauerstoff.csv"), "--print"}), 1);
    const auto e = nlohmann::json::parse(out_.str());
    EXPECT_EQ(e["line"], 1);
    EXPECT_NE(e["error"].get<std::string>().find("Sauerstoff"), std::string::npos);
}

TEST_F(VyrImportRun, PresetsBuiltInAndSaved) {
    // An unknown preset name ends with 2, and the message mentions the built-in labor-tage.
    EXPECT_EQ(Run({Fixture("labor_tage.txt"), "--print", "--preset", "gibt-es-nicht"}), 2);
    EXPECT_NE(err_.find("labor-tage"), std::string::npos) << err_;
    // The built-in preset reads the day fractions as days.
    ASSERT_EQ(Run({Fixture("labor_tage.txt"), "-o", Out("a.vyrm"), "--preset", "labor-tage"}), 0) << err_;
    // A preset saved with a setting, then used: the bare column takes its interval.
    ASSERT_EQ(Run({"--save-preset", "Spalte 30 s", "--interval", "30"}), 0) << err_;
    // The preset is stored as an INI section under the name exactly as given, with one key per
    // setting.
    EXPECT_NE(ReadFile(Out("presets.ini")).find("[Spalte 30 s]\ninterval=30\n"), std::string::npos);
    // The name is looked up without regard to letter case: "spalte 30 S" finds "Spalte 30 s".
    ASSERT_EQ(Run({Fixture("spalte_ohne_kopf.txt"), "-o", Out("b.vyrm"), "--preset", "spalte 30 S"}), 0)
        << err_;
    const auto j = nlohmann::json::parse(ReadFile(Out("b.vyrm")));
    EXPECT_EQ(j["probes"][0]["interval"], 30);
    // An option goes before the preset.
    ASSERT_EQ(Run({Fixture("spalte_ohne_kopf.txt"), "-o", Out("c.vyrm"), "--preset", "Spalte 30 s",
                   "--interval", "60"}),
              0);
    // An --interval of 60 on the command line beats the preset's 30 although it comes after
    // --preset.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Out("c.vyrm")))["probes"][0]["interval"], 60);
}

// ---- The preset file ------------------------------------------------------------------------

// A preset file that is there but no regular file that can be read is named and refused at once,
// without waiting for a writer or reading an endless device; --save-preset then writes nothing
// and leaves the file as it was.
struct PresetFileCase {
    const char* name;
    // Creates the unusable preset file at the path it is given.
    std::function<void(const fs::path&)> make;
    bool skipAsRoot;  // file permissions do not bind root
};

// Uses the run fixture together with a table parameter, so every case gets its own scratch folder.
class VyrImportPresetFile : public VyrImportRun, public testing::WithParamInterface<PresetFileCase> {};

TEST_P(VyrImportPresetFile, RefusedAndLeftAsItWas) {
    const PresetFileCase& c = GetParam();
    if (c.skipAsRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path presets = dir_ / "presets.ini";
    c.make(presets);
    // Records the entry's kind without following links (symlink_status) and, for a regular file,
    // its size, so any replacement or change in length shows.
    const auto state = [&] {
        std::error_code ec;
        const auto st = fs::symlink_status(presets, ec);
        return std::to_string(static_cast<int>(st.type())) + "/" +
               (st.type() == fs::file_type::regular ? std::to_string(fs::file_size(presets)) : "");
    };
    const std::string before = state();

    // Reading the preset fails with 2, and the message names the preset file.
    EXPECT_EQ(Run({Fixture("labor_tage.txt"), "--print", "--preset", "labor-tage"}), 2);
    EXPECT_NE(err_.find("presets.ini: "), std::string::npos) << err_;
    // Saving fails with 1 instead of overwriting or replacing the existing entry.
    EXPECT_EQ(Run({"--save-preset", "drei", "--interval", "30"}), 1);
    EXPECT_NE(err_.find("presets.ini: "), std::string::npos) << err_;
    EXPECT_EQ(state(), before);
    std::error_code ec;
    // Gives the owner full rights again after the test; the error_code form lets the cases where
    // this cannot be done pass without failing.
    fs::permissions(presets, fs::perms::owner_all, ec);
}

// Each case makes a different entry that is not a readable regular file, or is too large.
INSTANTIATE_TEST_SUITE_P(
    Table, VyrImportPresetFile,
    testing::Values(PresetFileCase{"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                   false},
                    PresetFileCase{"link_to_dev_zero",
                                   [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false},
                    PresetFileCase{"folder", [](const fs::path& p) { fs::create_directory(p); }, false},
                    PresetFileCase{"link_to_itself",
                                   [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, false},
                    PresetFileCase{"larger_than_any_preset_file",
                                   [](const fs::path& p) {
                                       // Starts with a valid preset, then exceeds
                                       // MaxPresetFileSize by the padding alone, so the file is
                                       // refused for its size although its start is readable.
                                       std::ofstream(p) << "[eins]\ninterval=10\n"
                                                        << std::string(MaxPresetFileSize, '#');
                                   },
                                   false},
                    PresetFileCase{"write_only",
                                   [](const fs::path& p) {
                                       // Valid content that its owner may only write, so only the
                                       // permissions make it unreadable.
                                       std::ofstream(p) << "[eins]\ninterval=10\n[zwei]\ninterval=20\n";
                                       fs::permissions(p, fs::perms::owner_write, fs::perm_options::replace);
                                   },
                                   true}),
    [](const testing::TestParamInfo<PresetFileCase>& info) { return std::string(info.param.name); });

// The user's presets replace built-in ones of the same name, and of one name the last counts.
TEST_F(VyrImportRun, OwnPresetsWinByName) {
    // Labor-Tage differs from the built-in labor-tage only in case, and x and X name one preset
    // twice.
    std::ofstream(Out("presets.ini")) << "[Labor-Tage]\ninterval=7\n[x]\ninterval=1\n[X]\ninterval=2\n";
    ASSERT_EQ(Run({Fixture("spalte_ohne_kopf.txt"), "-o", Out("a.vyrm"), "--preset", "labor-tage"}), 0)
        << err_;
    // The user's interval 7 replaces the built-in preset.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Out("a.vyrm")))["probes"][0]["interval"], 7);
    ASSERT_EQ(Run({Fixture("spalte_ohne_kopf.txt"), "-o", Out("b.vyrm"), "--preset", "x"}), 0) << err_;
    // The later section X, with interval 2, wins over x.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(Out("b.vyrm")))["probes"][0]["interval"], 2);
}

// ---- Output, terminal -----------------------------------------------------------------------

// An output that is the input, by any name, is refused before anything is read or written.
TEST_F(VyrImportRun, OutputThatIsTheInputIsRefused) {
    // A copy of the input with a hard link and a symbolic link to it, so the same file can be
    // reached under three names.
    fs::copy_file(Fixture("spalte_mit_zeit.txt"), Out("data.vyr"));
    fs::create_hard_link(Out("data.vyr"), Out("hard.vyr"));
    fs::create_symlink("data.vyr", Out("link.vyr"));
    const std::string before = ReadFile(Out("data.vyr"));
    // The same file as a plain path, through ".", through the hard link and through the symbolic
    // link.
    for (const std::string& output :
         {Out("data.vyr"), (dir_ / "." / "data.vyr").string(), Out("hard.vyr"), Out("link.vyr")}) {
        // Each spelling is caught as the input itself and refused with 2.
        EXPECT_EQ(Run({Out("data.vyr"), "-o", output}), 2) << output;
        EXPECT_NE(err_.find("die Ausgabe ist die Eingabedatei"), std::string::npos) << err_;
    }
    EXPECT_EQ(ReadFile(Out("data.vyr")), before);
    // The link is still a link, so the output was not replaced by a regular file either.
    EXPECT_TRUE(fs::is_symlink(Out("link.vyr")));
}

// Names from files and file names reach the terminal without controls; direction marks show.
TEST_F(VyrImportRun, NamesReachTheTerminalWithoutControls) {
    // Direction marks are not dropped but spelled out as <U+XXXX>, so the text shows that they are
    // there.
    EXPECT_EQ(TerminalText("A\u202E"
                           "B\u2066C\u2069\u202A"),
              "A<U+202E>B<U+2066>C<U+2069><U+202A>");
    // The input's own name holds ESC and BEL bytes, which must not reach the terminal through
    // error messages.
    const std::string input = Out("a\x1B]0;x\x07.csv");
    // The literals are split after hex escapes because a \x escape would otherwise take the
    // following digit, such as 1 or 2, as part of its value. Two probe names, each with a control
    // or direction mark, are measured at three times.
    std::ofstream(input) << "Zeit;Sensor;O2 [mg/l]\n"
                            "0;N\xC2\x9B"
                            "1;1,0\n0;\xE2\x80\xAE"
                            "2S;1,1\n5;N\xC2\x9B"
                            "1;1,2\n5;\xE2\x80\xAE"
                            "2S;1,3\n"
                            "10;N\xC2\x9B"
                            "1;1,4\n10;\xE2\x80\xAE"
                            "2S;1,5\n";
    // Two probes cannot go into a .vyr file, so the error message lists both names.
    EXPECT_EQ(Run({input, "-o", Out("v.vyr")}), 1);
    EXPECT_EQ(err_.find('\x1B'), std::string::npos) << err_;
    EXPECT_EQ(err_.find("\xC2\x9B"), std::string::npos) << err_;
    EXPECT_EQ(err_.find("\xE2\x80\xAE"), std::string::npos) << err_;
    // The expected names show the control replaced by "?" and the direction mark spelled out.
    EXPECT_NE(err_.find("(N?1, <U+202E>2S)"), std::string::npos) << err_;
}

// What only a writer would refuse is told with the input, before any output is made.
TEST_F(VyrImportRun, ContentTheWriterRefusesNamesTheInput) {
    // Three times with 40 probes each, 120 rows, so the input parses but holds more probes than
    // the output allows.
    std::ofstream f(Out("viele.csv"));
    f << "Zeit;Sensor;O2 [mg/l]\n";
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 40; ++k)
            f << t * 10 << ";P" << k << ";1," << t << "\n";
    f.close();
    EXPECT_EQ(Run({Out("viele.csv"), "-o", Out("v.vyrm")}), 1);
    // rfind from position 0 is 0 only if err_ begins with this text: the message names the input
    // file, not the output.
    EXPECT_EQ(err_.rfind("vyr-import: " + Out("viele.csv") + ": Die Datei enthält 40 Sonden", 0), 0u) << err_;
    EXPECT_FALSE(fs::exists(Out("v.vyrm")));
}

}  // namespace
