/*
 * Tests the reader and writer of the JSON test file, whose "format" is "vyr-test" and whose
 * "version" is 1. ParseTestFile turns text into a MultiProbeTest or an Outcome error, and
 * ReadTestFile does the same from a path. LooksLikeTestFile tells these files from measurement
 * files by their first bytes, and TestFileText and WriteTestFile turn a MultiProbeTest back into
 * text or a saved file. Broken inputs come from fixture files under VYR_TEST_DATA_DIR and are
 * compared with the exact text ErrorText gives. Writing is checked by round trips: written text
 * must parse back to equal fields and then write again to the same bytes.
 */
#include "MessageOf.h"
#include "TestFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Path of a fixture, "<data dir>/vyrm/<name>.vyrm". For example, Broken("empty") names
// vyrm/empty.vyrm, and Broken("gibt_es_nicht") names a file that the not-found test expects to be
// absent.
std::string Broken(const std::string& name) {
    return std::string(VYR_TEST_DATA_DIR) + "/vyrm/" + name + ".vyrm";
}

// Reads a whole file as raw bytes, with no newline translation, so written output can be compared
// byte for byte. A file that cannot be opened fails the current test, and the empty iterator range
// then yields an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The test file of the layout's documentation.
constexpr const char* kDocumented =
    R"({"format": "vyr-test", "version": 1,
 "test": {"KENNUNG": "KA Musterstadt, Becken 2", "DATUM": "29.05.2019", "VERSNR": "3",
          "TEMP": 12.3, "VOLUMEN": 1500, "LEITF": 850, "LEISTUNG": 22.5, "HE": 4.8, "QL": 900, "CS": null},
 "probes": [
   {"name": "S1", "position": "Nord, 2 m", "interval": 10,
    "values": [0.41, 0.62, 0.81, 0.99, 1.16, 1.32, 1.47], "from": 2, "to": 7},
   {"name": "S2", "times": [0, 10, 20.5],
    "values": [0.38, 0.55, 0.71], "included": false, "reason": "Sonde verschmutzt"}]}
)";

// A test with n readings in one probe, every 10 s; `range` is put after the values.
std::string OneProbe(int n, const std::string& range = "") {
    std::string values;
    // Values cycle through 0 to 9, and the separator is left out before the first one; n = 12
    // gives "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1".
    for (int i = 0; i < n; ++i)
        values += (i ? ", " : "") + std::to_string(i % 10);
    // Every known key of the test block is given as an empty text or null, so only the number of
    // values and the optional range decide whether the file is valid. `range` is spliced in after
    // the closing bracket of the values inside the probe object, so it must start with a comma, as
    // in ", \"from\": 5, \"to\": 900".
    return R"({"format": "vyr-test", "version": 1, "test": {"KENNUNG": "", "DATUM": "", "VERSNR": "",
 "TEMP": null, "VOLUMEN": null, "LEITF": null, "LEISTUNG": null, "HE": null, "QL": null, "CS": null},
 "probes": [{"name": "S1", "interval": 10, "values": [)" +
           values + "]" + range + "}]}";
}

// ---- Reading ------------------------------------------------------------------------------

TEST(TestFileReader, ReadsTheDocumentedLayout) {
    const Outcome<MultiProbeTest> r = ParseTestFile(kDocumented);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    const MultiProbeTest& t = *r;
    EXPECT_EQ(t.data.Kennung, "KA Musterstadt, Becken 2");
    EXPECT_EQ(t.data.VersNr, "3");
    EXPECT_EQ(t.data.Temp, 12.3);
    // The file's "HE" key is read into the field EBT.
    EXPECT_EQ(t.data.EBT, 4.8);
    // A null in the file leaves the optional field empty.
    EXPECT_FALSE(t.data.CS);
    ASSERT_EQ(t.probes.size(), 2u);
    const ProbeSeries& s1 = t.probes[0];
    EXPECT_EQ(s1.position, "Nord, 2 m");
    EXPECT_EQ(s1.interval, 10);
    EXPECT_EQ(s1.values.size(), 7u);
    EXPECT_EQ(s1.from, 2);
    EXPECT_EQ(s1.to, 7);
    // A probe without "included" counts as included.
    EXPECT_TRUE(s1.included);
    // With an interval, a reading's time is its 0-based index times the interval: TimeOf(6), the
    // seventh value, is 6 × 10 = 60.
    EXPECT_DOUBLE_EQ(s1.TimeOf(6), 60);
    const ProbeSeries& s2 = t.probes[1];
    // S2 gives explicit times instead, so its interval stays empty.
    EXPECT_FALSE(s2.interval);
    EXPECT_EQ(s2.times, (std::vector<double>{0, 10, 20.5}));
    // The range is 1-based and inclusive: from 1 to 3 covers all three values.
    EXPECT_EQ(s2.from, 1);  // defaults: the whole series
    EXPECT_EQ(s2.to, 3);
    EXPECT_FALSE(s2.included);
    EXPECT_EQ(s2.reason, "Sonde verschmutzt");
    EXPECT_EQ(s2.position, "");
}

// One row of the table: the fixture's base name under vyrm/ and the exact message expected for it.
struct BrokenCase {
    const char* file;
    const char* message;
};

class TestFileBroken : public testing::TestWithParam<BrokenCase> {};

// Each fixture breaks one rule of a valid file; the reader names the first problem and its place
// and hands back nothing.
TEST_P(TestFileBroken, IsRefusedWithItsMessage) {
    // Reads the fixture from disk. The message must match word for word, including any line,
    // column, probe or value number it names.
    const Outcome<MultiProbeTest> r = ReadTestFile(Broken(GetParam().file));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(ErrorText(r), GetParam().message);
}

// Each row's test name is its fixture's name, so a failing row shows which file it was. In the
// messages, probes, values and times are counted from 1, JSON and number errors give a line and
// column, and numbers use a decimal comma, as in 20,5.
INSTANTIATE_TEST_SUITE_P(
    Table, TestFileBroken,
    testing::Values(
        BrokenCase{"empty", "Die Datei ist leer."},
        BrokenCase{"not_json", "Die Datei ist kein gültiges JSON (Zeile 3, Spalte 108)."},
        BrokenCase{"trailing_text", "Die Datei ist kein gültiges JSON (Zeile 6, Spalte 1)."},
        BrokenCase{"invalid_utf8", "Die Datei enthält ungültiges UTF-8 (Zeile 5, Spalte 16)."},
        BrokenCase{"not_an_object", "Die Datei enthält eine JSON-Liste, kein JSON-Objekt."},
        BrokenCase{"utf16", "Die Datei ist in UTF-16 gespeichert; eine Versuchsdatei muss UTF-8 sein."},
        BrokenCase{"bom_twice",
                   "Die Datei beginnt mit zwei Byte-Order-Marks (BOM); erlaubt ist höchstens eines."},
        BrokenCase{"duplicate_temp", "Versuchsdaten: \"TEMP\" steht doppelt (Zeile 4)."},
        BrokenCase{"duplicate_values", "Sonde 1: \"values\" steht doppelt (Zeile 6)."},
        BrokenCase{"duplicate_in_unknown_key", "\"id\" steht doppelt (Zeile 5)."},
        BrokenCase{"format_missing", "Datei ist keine Versuchsdatei: \"format\" fehlt."},
        BrokenCase{"format_other",
                   "Datei ist keine Versuchsdatei: \"format\" ist \"vyr-probe\", nicht \"vyr-test\"."},
        BrokenCase{"version_2", "Die Datei hat Version 2; gelesen werden Dateien bis Version 1."},
        BrokenCase{"version_text", "\"version\" muss eine ganze Zahl sein."},
        BrokenCase{"test_missing", "\"test\" fehlt."},
        BrokenCase{"temp_missing", "Versuchsdaten: \"TEMP\" fehlt."},
        BrokenCase{"temp_text", "Versuchsdaten: \"TEMP\" muss eine Zahl oder null sein."},
        BrokenCase{"luftdruck_text", "Versuchsdaten: \"LUFTDRUCK\" muss eine Zahl oder null sein."},
        BrokenCase{"kennung_null", "Versuchsdaten: \"KENNUNG\" muss ein Text sein."},
        BrokenCase{"probes_missing", "\"probes\" fehlt."},
        BrokenCase{"probes_empty", "Die Datei enthält keine Sonde."},
        BrokenCase{"probes_33", "Die Datei enthält 33 Sonden; höchstens 32 sind möglich."},
        BrokenCase{"probe_not_object", "Sonde 2: Die Sonde ist kein JSON-Objekt."},
        BrokenCase{"name_missing", "Sonde 1: \"name\" fehlt."},
        BrokenCase{"name_empty", "Sonde 1: Der Name ist leer."},
        BrokenCase{"name_21_characters",
                   "Sonde 2: Der Name \"Sonde über dem Ablauf\" ist länger als 20 Zeichen."},
        BrokenCase{"position_number", "Sonde 1: \"position\" muss ein Text sein."},
        BrokenCase{"interval_and_times", "Sonde 1: \"interval\" und \"times\" schließen einander aus."},
        BrokenCase{"interval_and_times_missing", "Sonde 1: \"interval\" oder \"times\" fehlt."},
        BrokenCase{"interval_zero", "Sonde 1: \"interval\" muss größer als 0 sein, nicht 0."},
        BrokenCase{"interval_text", "Sonde 1: \"interval\" muss eine Zahl sein."},
        BrokenCase{"values_missing", "Sonde 1: \"values\" fehlt."},
        BrokenCase{"values_not_a_list", "Sonde 1: \"values\" muss eine Liste von Zahlen sein."},
        BrokenCase{"values_empty", "Sonde 1: Die Sonde hat keine Werte."},
        BrokenCase{"value_text", "Sonde 3: Wert 3 ist keine Zahl."},
        BrokenCase{"value_null", "Sonde 1: Wert 2 ist keine Zahl."},
        BrokenCase{"value_nan", "Zeile 5, Spalte 52: NaN ist keine endliche Zahl."},
        BrokenCase{"value_infinity", "Zeile 5, Spalte 52: -Infinity ist keine endliche Zahl."},
        BrokenCase{"value_too_large", "Zeile 5, Spalte 52: Die Zahl 1e999 ist zu groß."},
        BrokenCase{"times_text", "Sonde 1: Zeit 2 ist keine Zahl."},
        BrokenCase{"times_first_not_0", "Sonde 1: Die erste Zeit muss 0 sein, nicht 5."},
        BrokenCase{"times_not_increasing", "Sonde 1: Zeit 4 (20,5) ist nicht größer als Zeit 3 (20,5)."},
        BrokenCase{"times_fewer_than_values", "Sonde 1: 3 Zeiten, aber 4 Werte."},
        BrokenCase{"from_0", "Sonde 1: Bereich 0 … 7 liegt außerhalb der 7 Werte."},
        BrokenCase{"to_beyond_count", "Sonde 1: Bereich 5 … 900 liegt außerhalb der 7 Werte."},
        BrokenCase{"from_after_to", "Sonde 1: Bereich 6 … 5 ist leer: Der Anfang liegt hinter dem Ende."},
        BrokenCase{"from_fraction", "Sonde 1: \"from\" muss eine ganze Zahl sein."},
        BrokenCase{"included_text", "Sonde 1: \"included\" muss true oder false sein."},
        BrokenCase{"reason_number", "Sonde 1: \"reason\" muss ein Text sein."}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.file); });

// MaxProbeReadings is expected to be 100,000. A probe with exactly that many values is read, with
// `to` defaulting to the count, and one more value is refused. Counts in messages group their
// digits with dots, as in 100.001.
TEST(TestFileReader, TakesUpTo100000ReadingsAProbe) {
    const Outcome<MultiProbeTest> most = ParseTestFile(OneProbe(MaxProbeReadings));
    ASSERT_TRUE(most.ok()) << ErrorText(most);
    EXPECT_EQ(most->probes[0].values.size(), 100000u);
    EXPECT_EQ(most->probes[0].to, 100000);
    EXPECT_EQ(ErrorText(ParseTestFile(OneProbe(MaxProbeReadings + 1))),
              "Sonde 1: 100.001 Werte; höchstens 100.000 sind möglich.");
    // With 520 values, the range 5 … 900 ends past the last value, and the message names the
    // file's own count.
    EXPECT_EQ(ErrorText(ParseTestFile(OneProbe(520, R"(, "from": 5, "to": 900)"))),
              "Sonde 1: Bereich 5 … 900 liegt außerhalb der 520 Werte.");
}

// A leading UTF-8 byte-order mark is skipped. "from" and "to" may be written as 2.0 or 8e0 as long
// as their value is a whole number.
TEST(TestFileReader, AcceptsWholeNumbersWithAZeroFractionAndAByteOrderMark) {
    const Outcome<MultiProbeTest> r =
        ParseTestFile("\xEF\xBB\xBF" + OneProbe(8, R"(, "from": 2.0, "to": 8e0)"));
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r->probes[0].from, 2);
    EXPECT_EQ(r->probes[0].to, 8);
}

TEST(TestFileReader, RefusesDeepNestingAndAFolder) {
    // A hundred thousand open brackets must be refused at the depth limit of 512 that the message
    // names.
    const std::string deep = R"({"format": "vyr-test", "x": )" + std::string(100000, '[');
    EXPECT_EQ(ErrorText(ParseTestFile(deep)), "Die Datei ist tiefer als 512 Ebenen verschachtelt.");
    // A folder given as the path fails at opening, while a missing path gets its own not-found
    // message.
    EXPECT_EQ(ErrorText(ReadTestFile(std::string(VYR_TEST_DATA_DIR))), "Fehler beim Öffnen der Datei.");
    EXPECT_EQ(ErrorText(ReadTestFile(Broken("gibt_es_nicht"))), "Datei nicht gefunden.");
}

// What a file may hold is bounded, so that no file can cost unbounded memory: its size before it
// is read, the entries and the text outside the readings (mostly unknown keys) while it is
// parsed. Probes beyond the most a file may have are counted, not kept.
TEST(TestFileReader, BoundsWhatAFileMayHold) {
    const std::string valid = OneProbe(7);
    // Drops the last closing brace and appends the key, so it becomes a key of the top-level
    // object: the text ending "}]}" becomes "}], <key>}".
    const auto withTopKey = [&valid](const std::string& keyAndValue) {
        return valid.substr(0, valid.size() - 1) + ", " + keyAndValue + "}";
    };
    // Builds "x": [0,0,…] with MaxTestFileEntries zeros. Together with the rest of the file this
    // is more entries than the limit of 1,000,000 that the message states.
    std::string entries = "\"x\": [0";
    for (std::size_t i = 1; i < MaxTestFileEntries; ++i)
        entries += ",0";
    EXPECT_EQ(ErrorText(ParseTestFile(withTopKey(entries + "]"))),
              "Der unbekannte Schlüssel \"x\" ist zu groß (Zeile 3): Außerhalb der Messwerte sind höchstens "
              "1.000.000 Einträge möglich.");
    // A text of exactly MaxTestFileTextBytes bytes, which the message puts at 16 MiB. Together
    // with the file's other texts it goes over the limit, while its first 1000 bytes alone are
    // accepted, as the empty ErrorText on an ok result shows.
    const std::string text(MaxTestFileTextBytes, 'a');
    // Passed as OneProbe's range, the key lands inside the probe object, so the message starts
    // with the probe.
    EXPECT_EQ(ErrorText(ParseTestFile(OneProbe(7, ", \"notiz\": \"" + text + "\""))),
              "Sonde 1: Der unbekannte Schlüssel \"notiz\" ist zu groß (Zeile 3): Alle Texte zusammen dürfen "
              "höchstens 16 MiB lang sein.");
    EXPECT_EQ(ErrorText(ParseTestFile(withTopKey("\"notiz\": \"" + text.substr(0, 1000) + "\""))), "");

    // Keeps the text up to and including "\"probes\": [" (11 characters) and appends 5000 probes.
    // These probes have neither "interval" nor "times", yet the expected message is about their
    // number, so the count is what gets reported.
    std::string probes = valid.substr(0, valid.find("\"probes\": [") + 11);
    for (int i = 0; i < 5000; ++i)
        probes += (i ? ", " : "") + std::string(R"({"name": "S", "values": [1, 2], "x": [[], {}]})");
    EXPECT_EQ(ErrorText(ParseTestFile(probes + "]}")),
              "Die Datei enthält 5000 Sonden; höchstens 32 sind möglich.");

    const ScratchDir dir("vyr_test_file_size");
    // Writes one byte and then grows the file to the given size with resize_file. Sizes in the
    // message use dot groups: MaxTestFileSize + 1 is 221.577.217, and 2^30 is 1.073.741.824.
    for (const std::uint64_t size : {MaxTestFileSize + 1, std::uint64_t{1} << 30}) {
        const fs::path path = dir / "riesig.vyrm";
        std::ofstream(path) << "{";
        fs::resize_file(path, size);  // sparse: costs no disk
        EXPECT_EQ(ErrorText(ReadTestFile(path.string())),
                  "Die Datei ist mit " +
                      std::string(size == MaxTestFileSize + 1 ? "221.577.217" : "1.073.741.824") +
                      " Bytes zu groß für eine Versuchsdatei; höchstens 221.577.216 Bytes sind möglich.");
    }
}

// A file's first bytes and whether LooksLikeTestFile should take them for a test file.
struct SniffCase {
    const char* bytes;
    bool test;
};

TEST(TestFileReader, ToldFromAMeasurementFileByItsFirstBytes) {
    // Test files saved in the wrong form (UTF-16, two byte-order marks, a list) count as test files,
    // so that the reader names what is wrong with them.
    for (const SniffCase& c :
         {SniffCase{"{\"format\"", true}, SniffCase{" \r\n\t{", true}, SniffCase{"\xEF\xBB\xBF{", true},
          SniffCase{"VYR5\r\n", false}, SniffCase{"", false}, SniffCase{"  ", false}, SniffCase{"[{", true},
          SniffCase{"\xFF\xFE{", true}, SniffCase{"\xEF\xBB\xBF\xEF\xBB\xBF{", true},
          SniffCase{"VYR\xFF\xFE", false}}) {
        // Passed as const char*, each case ends at its first zero byte, which is why the cases
        // containing zero bytes follow as string_view literals.
        EXPECT_EQ(LooksLikeTestFile(c.bytes), c.test) << c.bytes;
    }
    using namespace std::string_view_literals;
    // The sv literals keep their zero bytes. '{' and '"' alternating with zero bytes are taken as
    // UTF-16 with the zero on either side, while four zero bytes are not.
    EXPECT_TRUE(LooksLikeTestFile("{\0\"\0"sv));  // UTF-16 without a byte-order mark
    EXPECT_TRUE(LooksLikeTestFile("\0{\0\""sv));
    EXPECT_FALSE(LooksLikeTestFile("\0\0\0\0"sv));
}

// ---- Writing ------------------------------------------------------------------------------

MultiProbeTest FullTest() {
    // A test that uses what the writer has to handle: quotes and umlauts in text, a zero that must
    // come back as 0 rather than empty, unknown keys at all three levels, and one probe with an
    // interval and one with times.
    MultiProbeTest t;
    t.data.Kennung = "Kläranlage Süd \"B2\"";
    t.data.Datum = "29.05.2019";
    t.data.VersNr = "12";
    t.data.Temp = 12.3;
    t.data.Volumen = 1500;
    t.data.Leitf = 0;
    t.data.QL = 0.1 + 0.2;  // needs every digit to read back
    // Unknown keys hold their value as raw JSON text, here a quoted string.
    t.data.unknownKeys = {{"Wetter", "\"sonnig\""}};
    ProbeSeries a;
    a.name = "Sonde über Ablauf 1";
    a.position = "Nord";
    a.interval = 10;
    a.values = {0.4, 0.9, 1.3, 1.8, 2.2, 2.5, 2.9};
    a.from = 2;
    a.to = 6;
    // The reader hands this back compacted, without spaces, as checked below.
    a.unknownKeys = {{"logger", R"({"id": 7, "tags": ["a", null]})"}};
    ProbeSeries b;
    b.name = "S2";
    b.times = {0, 9.5, 20, 31.25};
    b.values = {0.5, 1, 1.5, 1.9};
    // `to` counts from 1 and is inclusive, so 4 covers all four values.
    b.to = 4;
    b.included = false;
    b.reason = "verschmutzt";
    t.probes = {a, b};
    t.unknownKeys = {{"kommentar", "[1, 2.5]"}};
    return t;
}

TEST(TestFileWriter, WritesWhatTheReaderReadsBack) {
    const MultiProbeTest t = FullTest();
    const std::string text = TestFileText(t);
    const Outcome<MultiProbeTest> r = ParseTestFile(text);
    ASSERT_TRUE(r.ok()) << ErrorText(r) << "\n" << text;
    const MultiProbeTest& b = *r;
    EXPECT_EQ(b.data.Kennung, t.data.Kennung);
    // This is exact equality: 0.1 + 0.2 is not the double 0.3, so it comes back equal only if the
    // writer keeps every significant digit.
    EXPECT_EQ(b.data.QL, t.data.QL);
    EXPECT_EQ(b.data.Leitf, 0);
    // Leistung was never set in FullTest, so it must come back empty.
    EXPECT_FALSE(b.data.Leistung);
    EXPECT_EQ(b.data.unknownKeys, t.data.unknownKeys);
    ASSERT_EQ(b.probes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ProbeSeries& p = b.probes[i];
        const ProbeSeries& q = t.probes[i];
        EXPECT_EQ(p.name, q.name);
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.interval, q.interval);
        EXPECT_EQ(p.times, q.times);
        EXPECT_EQ(p.values, q.values);
        EXPECT_EQ(p.from, q.from);
        EXPECT_EQ(p.to, q.to);
        EXPECT_EQ(p.included, q.included);
        EXPECT_EQ(p.reason, q.reason);
    }
    // The unknown value is stored compacted, so it differs from the spaced text that FullTest set.
    EXPECT_EQ(b.probes[0].unknownKeys[0].second, R"({"id":7,"tags":["a",null]})");
    EXPECT_EQ(b.unknownKeys, (UnknownKeys{{"kommentar", "[1,2.5]"}}));
    // Writing, reading and writing again gives the same text, so saving a file that was read and
    // saved again changes no bytes.
    EXPECT_EQ(TestFileText(b), TestFileText(*ParseTestFile(TestFileText(b))));
}

TEST(TestFileWriter, KeepsTheLayoutOfTheDocumentedFileAndTheExample) {
    // The writer must reproduce the documented layout byte for byte, including its line breaks and
    // key order. The example file under examples/ must likewise come back unchanged.
    EXPECT_EQ(TestFileText(*ParseTestFile(kDocumented)), kDocumented);
    const std::string example = FileText(std::string(VYR_SOURCE_DIR) + "/examples/versuch4.vyrm");
    const Outcome<MultiProbeTest> r = ParseTestFile(example);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(TestFileText(*r), example);
}

// The pressure and the elevation stand after "CS" only in a file that gives one of them, then
// both; a file without them (the documented one, the example) keeps its bytes.
struct PressureKeysCase {
    const char* name;
    const char* given;    // after "CS": null in the file read
    const char* written;  // after "CS": null in the file written
    // What the reader should make of LUFTDRUCK and HOEHE; an empty optional stands for a missing
    // or null key.
    std::optional<double> luftdruck, hoehe;
};

class TestFilePressureKeys : public testing::TestWithParam<PressureKeysCase> {};

TEST_P(TestFilePressureKeys, ReadAndWrittenAfterCS) {
    const PressureKeysCase& c = GetParam();
    // Inserts the keys right after "CS": null in the documented file, so the text read and the
    // text expected differ only there.
    const auto withKeys = [](std::string_view keys) {
        std::string text = kDocumented;
        const std::string cs = R"("CS": null)";
        text.insert(text.find(cs) + cs.size(), keys);
        return text;
    };
    const Outcome<MultiProbeTest> r = ParseTestFile(withKeys(c.given));
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r->data.Luftdruck, c.luftdruck);
    EXPECT_EQ(r->data.Hoehe, c.hoehe);
    // Both keys are known to the reader, so they must not also turn up among the unknown keys.
    EXPECT_TRUE(r->data.unknownKeys.empty());
    EXPECT_EQ(TestFileText(*r), withKeys(c.written));
}

// BothInOtherOrder shows the fixed written order, LUFTDRUCK before HOEHE. OnlyPressure and
// OnlyElevation show the missing one written as null, and BothNull shows that two nulls are
// dropped, giving back the documented file's bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, TestFilePressureKeys,
    testing::Values(PressureKeysCase{"Neither", "", "", std::nullopt, std::nullopt},
                    PressureKeysCase{"Both", R"(, "LUFTDRUCK": 980.5, "HOEHE": 312)",
                                     R"(, "LUFTDRUCK": 980.5, "HOEHE": 312)", 980.5, 312},
                    PressureKeysCase{"BothInOtherOrder", R"(, "HOEHE": -12.5, "LUFTDRUCK": 1021)",
                                     R"(, "LUFTDRUCK": 1021, "HOEHE": -12.5)", 1021, -12.5},
                    PressureKeysCase{"OnlyPressure", R"(, "LUFTDRUCK": 980.5)",
                                     R"(, "LUFTDRUCK": 980.5, "HOEHE": null)", 980.5, std::nullopt},
                    PressureKeysCase{"OnlyElevation", R"(, "HOEHE": 312)",
                                     R"(, "LUFTDRUCK": null, "HOEHE": 312)", std::nullopt, 312},
                    PressureKeysCase{"BothNull", R"(, "LUFTDRUCK": null, "HOEHE": null)", "", std::nullopt,
                                     std::nullopt}),
    [](const testing::TestParamInfo<PressureKeysCase>& info) { return std::string(info.param.name); });

TEST(TestFileWriter, RefusesAnInvalidTestAndLeavesTheFile) {
    const ScratchDir dir("vyr_test_file");
    const std::string path = (dir / "t.vyrm").string();
    // The file holds "alt" so that each refused save below can be shown to leave it alone.
    std::ofstream(path) << "alt";

    MultiProbeTest t = FullTest();
    // values[2] is the third value, so the message says Wert 3, counting from 1.
    t.probes[1].values[2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)), "Sonde 2: Wert 3 ist keine endliche Zahl.");
    t = FullTest();
    // With 7 values, a range that ends at 8 runs past the end.
    t.probes[0].to = 8;
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)), "Sonde 1: Bereich 2 … 8 liegt außerhalb der 7 Werte.");
    t = FullTest();
    // Probe b already has times, so adding an interval is refused, just as the reader refuses
    // both.
    t.probes[1].interval = 5;
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)),
              "Sonde 2: \"interval\" und \"times\" schließen einander aus.");
    t = FullTest();
    t.data.Temp = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)), "Versuchsdaten: \"TEMP\" ist keine endliche Zahl.");
    t = FullTest();
    // An unknown key may not use a known key's name such as "name", since the reader would then
    // see that key twice.
    t.probes[0].unknownKeys = {{"name", "1"}};
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)),
              "Sonde 1: Der unbekannte Schlüssel \"name\" ist ein bekannter.");
    // t is not reset here, so the unparsable "{" replaces the previous unknown key of the same
    // probe.
    t.probes[0].unknownKeys = {{"x", "{"}};
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)),
              "Sonde 1: Der unbekannte Schlüssel \"x\" hat kein gültiges JSON.");
    t.probes.clear();
    // A test with no probe is refused with the same message the reader gives for probes_empty.
    EXPECT_EQ(ErrorText(WriteTestFile(t, path)), "Die Datei enthält keine Sonde.");
    EXPECT_EQ(FileText(path), "alt");

    // A valid test is saved, and the file then holds exactly what TestFileText gives for it.
    EXPECT_EQ(ErrorText(WriteTestFile(FullTest(), path)), "");
    EXPECT_EQ(FileText(path), TestFileText(FullTest()));
    // A missing folder fails at opening, and a 256-byte file name keeps the cause that the save
    // reports.
    EXPECT_EQ(ErrorText(WriteTestFile(FullTest(), (dir / "fehlt" / "t.vyrm").string())),
              "Fehler beim Öffnen der Datei.");
    // The cause that the save knows is kept in the message.
    EXPECT_EQ(
        ErrorText(WriteTestFile(FullTest(), (dir / std::string(256, 'a')).string())),
        "Fehler beim Öffnen der Datei. Der Dateiname ist mit 256 Bytes zu lang; höchstens 255 sind möglich.");
}

}  // namespace
