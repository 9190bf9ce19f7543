/*
 * Tests of the importer that feed fixture files (via the helper below) or inline text through
 * ImportFile and ImportText, optionally with ImportSettings, and compare what comes back.
 * Table-driven suites give each case its expected detection (encoding, delimiter, decimal, header
 * line), probes, date, mean temperature and dropped rows, or, for bad input, the message code and
 * the line that must come first among its arguments and open its wording. Further tests build
 * small texts inline to pin single detection rules, apply overrides through SetImportSetting, and
 * round-trip presets through the preset file format. Tests that write files each use their own
 * ScratchDir, so no state is shared between tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ImportSettings.h"
#include "Importer.h"
#include "MessageText.h"
#include "ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
    // Joins with "/" under the directory that the macro VYR_IMPORT_TEST_DIR names, so fixtures are
    // found wherever the tests run from.
    return std::string(VYR_IMPORT_TEST_DIR) + "/" + name;
}

// The message of a failed import as the user reads it; "" for an import that succeeded.
std::string ErrorText(const ImportResult& r) {
    return r.ok() ? std::string() : MessageText(r.error());
}

// Default settings with only the measuring interval set, for pasted columns without a time column;
// without it such a file is refused with ImportNoTimeColumn, as the bare_column_without_interval
// case checks.
ImportSettings WithInterval(double s) {
    ImportSettings settings;
    settings.interval = s;
    return settings;
}

// ---- Every kind of export, without options -----------------------------------------------------

struct ExpectedProbe {
    std::string name;
    // Also the expected end of the range: the test requires `to` to equal the reading count.
    std::size_t readings;
    double interval;             // 0: explicit times
    // Only as many leading times and values as are listed are compared, so a short vector checks
    // just the start of the series.
    std::vector<double> times;   // the first times, s
    std::vector<double> values;  // the first values, mg/l
    // 1-based first reading of the range; lab_seconds expects 2 because its values 0.62, 0.40,
    // 0.45, 0.40 reach their minimum first at reading 2.
    int from;
};

// A row the import skipped: its 1-based line in the file and the full wording of the reason
// (ImplausibleCase matches only the start of it).
struct ExpectedDrop {
    int line;
    std::string reason;
};

struct KindCase {
    const char* name;
    std::string file;
    ImportSettings settings;
    TextEncoding encoding;
    char delimiter;
    char decimal;
    // 0 where the file has no header line; delimiter is '\0' for a single column, and temperature
    // is nullopt where the file gives none.
    int headerLine;
    std::vector<ExpectedProbe> probes;
    std::string date;
    std::optional<double> temperature;
    std::vector<ExpectedDrop> dropped;
};

class ImportKinds : public testing::TestWithParam<KindCase> {};

TEST_P(ImportKinds, ReadingsAsWritten) {
    const KindCase& c = GetParam();
    // An empty `{}` settings value in a case means detection alone decides.
    const ImportResult r = ImportFile(Fixture(c.file), c.settings);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r.detection.encoding, c.encoding);
    EXPECT_EQ(r.detection.delimiter, c.delimiter);
    EXPECT_EQ(r.detection.decimal, c.decimal);
    EXPECT_EQ(r.detection.headerLine, c.headerLine);
    // The plant is the file name without folder and extension, e.g. "speicher_de_cp1252" for
    // "speicher_de_cp1252.csv".
    EXPECT_EQ(r.plant, fs::path(c.file).stem().string());
    EXPECT_EQ(r.date, c.date);
    // ASSERT rather than EXPECT so that the dereference below runs only when both sides hold a
    // value.
    ASSERT_EQ(r.temperature.has_value(), c.temperature.has_value());
    if (c.temperature) {
        // A mean of cells, compared within 1e-9: for the memory export 291.7 / 15 ≈ 19.4467 must
        // come back as 19.45.
        EXPECT_NEAR(*r.temperature, *c.temperature, 1e-9);
    }

    ASSERT_EQ(r.probes.size(), c.probes.size());
    for (std::size_t k = 0; k < c.probes.size(); ++k) {
        const ImportedProbe& p = r.probes[k];
        const ExpectedProbe& e = c.probes[k];
        // Names the probe in any failure raised inside this loop.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(p.name, e.name);
        EXPECT_EQ(p.values.size(), e.readings);
        // Times, values and source lines are parallel vectors of one length per probe.
        EXPECT_EQ(p.times.size(), p.values.size());
        EXPECT_EQ(p.lines.size(), p.values.size());
        // value_or(0) maps a probe with explicit times to 0, the value ExpectedProbe uses for that
        // case.
        EXPECT_EQ(p.interval.value_or(0), e.interval);
        // In the memory export the listed times 0, 10, 20, 40 show the 30 s gap left by the
        // dropped ERR row.
        for (std::size_t j = 0; j < e.times.size(); ++j)
            EXPECT_EQ(p.times[j], e.times[j]) << "time " << j;
        for (std::size_t j = 0; j < e.values.size(); ++j)
            EXPECT_EQ(p.values[j], e.values[j]) << "value " << j;
        EXPECT_EQ(p.from, e.from);
        EXPECT_EQ(p.to, static_cast<int>(e.readings));
    }
    // Dropped rows are compared in file order, by line and full wording.
    ASSERT_EQ(r.dropped.size(), c.dropped.size());
    for (std::size_t k = 0; k < c.dropped.size(); ++k) {
        EXPECT_EQ(r.dropped[k].line, c.dropped[k].line);
        EXPECT_EQ(MessageText(r.dropped[k].reason), c.dropped[k].reason);
    }
}

// Each instance is named by its case name through the lambda, so the names must be unique and use
// only letters, digits and underscores. For the day-fraction file, 9 decimals round a time by at
// most 0.5e-9 day ≈ 0.043 ms, far inside the 0.5 ms tolerance, so 5/86400 day reads back as
// exactly 5 s.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportKinds,
    testing::Values(
        // Semicolons, decimal comma, Windows-1252, two probes told apart by the sensor column;
        // the ERR reading leaves a gap, so the second probe gets explicit times.
        KindCase{"memory_export_cp1252",
                 "speicher_de_cp1252.csv",
                 {},
                 TextEncoding::Windows1252,
                 ';',
                 ',',
                 1,
                 {{"FDO 1 Nord", 8, 10, {0, 10, 20}, {0.40, 0.74, 1.06}, 1},
                  {"FDO 2 S\xC3\xBC"
                   "d",
                   7,
                   0,
                   {0, 10, 20, 40},
                   {0.40, 0.73, 1.05, 1.66},
                   1}},
                 "15.04.2020",
                 19.45,  // (19.4 · 8 + 19.5 · 7) / 15 to 0.01 °C
                 {{9, "Fehlerwert \"ERR\""}}},
        // Headerless meter lines: the serial after the meter's name names the probe.
        KindCase{"meter_lines",
                 "zeilen_de.txt",
                 {},
                 TextEncoding::Windows1252,
                 ';',
                 '.',
                 0,
                 {{"15151515", 7, 5, {0, 5}, {0.40, 0.57, 0.74}, 1}},
                 "15.04.2020",
                 19.4,
                 {}},
        // Title line, running number, AM/PM across noon, °F, −888.88 and event rows.
        KindCase{"logger_us",
                 "logger_us.csv",
                 {},
                 TextEncoding::Utf8,
                 ',',
                 '.',
                 2,
                 {{"S1", 7, 0, {0, 10, 20, 30, 50}, {0.40, 0.74, 1.06, 1.37, 1.96}, 1}},
                 "15.04.2020",
                 19.4,
                 {{6, "nur Ereignis"}, {8, "Fehlerwert \"-888.88\""}, {12, "nur Ereignis"}}},
        // UTF-16 LE with byte-order mark, metadata lines, separate date and time columns; mg/l
        // wins over % saturation and TDS mg/L is no oxygen.
        KindCase{"sonde_utf16",
                 "sonde_utf16.csv",
                 {},
                 TextEncoding::Utf16LE,
                 ',',
                 '.',
                 10,
                 {{"S1", 8, 15, {0, 15, 30}, {0.40, 0.90, 1.37}, 1}},
                 "15.04.2020",
                 20.1,
                 {}},
        // A first line sep=, and fractions of a second in their own column.
        KindCase{"sonde_sep_line",
                 "sonde_sep.csv",
                 {},
                 TextEncoding::Utf8,
                 ',',
                 '.',
                 10,
                 {{"S1", 6, 15, {0, 15}, {0.40, 0.901, 1.372}, 1}},
                 "15.04.2020",
                 20.1,
                 {}},
        // Calibration records dropped, the probe serial marks the port.
        KindCase{
            "handheld",
            "handheld.csv",
            {},
            TextEncoding::Utf8,
            ',',
            '.',
            1,
            {{"171200001", 6, 30, {0, 30}, {0.40, 1.37}, 1}, {"171200002", 6, 30, {0, 30}, {0.60, 1.55}, 1}},
            "15.04.2020",
            20.15,
            {{2, "Kalibrierung (\"CL\")"}, {3, "Kalibrierung (\"CL\")"}}},
        // Tab, time as day fraction (9 decimals: within 0.5 ms of 5 s steps), numbered DO columns.
        KindCase{"lab_day_fraction",
                 "labor_tage.txt",
                 {},
                 TextEncoding::Utf8,
                 '\t',
                 '.',
                 1,
                 {{"S1", 8, 5, {0, 5, 10}, {0.40, 0.57, 0.737}, 1}, {"S2", 8, 5, {0, 5}, {0.70, 0.864}, 1}},
                 "",
                 22.0,
                 {}},
        // Elapsed seconds at irregular times; the range starts at the first of two equal minima.
        KindCase{"lab_seconds",
                 "labor_sekunden.txt",
                 {},
                 TextEncoding::Utf8,
                 '\t',
                 '.',
                 1,
                 {{"S1", 7, 0, {0, 5, 10.5, 15, 20, 25.25, 30}, {0.62, 0.40, 0.45, 0.40}, 2}},
                 "",
                 std::nullopt,
                 {}},
        // Columns pasted from a spreadsheet: decimal comma, with and without header or times.
        KindCase{"column_with_header",
                 "spalte_mit_kopf.txt",
                 WithInterval(30),
                 TextEncoding::Utf8,
                 '\0',
                 ',',
                 1,
                 {{"S1", 7, 30, {0, 30, 60}, {0.40, 0.74}, 1}},
                 "",
                 std::nullopt,
                 {}},
        KindCase{"column_without_header",
                 "spalte_ohne_kopf.txt",
                 WithInterval(2.5),
                 TextEncoding::Utf8,
                 '\0',
                 '.',
                 0,
                 {{"S1", 7, 2.5, {0, 2.5, 5}, {0.40, 0.74}, 1}},
                 "",
                 std::nullopt,
                 {}},
        KindCase{"column_with_times",
                 "spalte_mit_zeit.txt",
                 {},
                 TextEncoding::Utf8,
                 '\t',
                 ',',
                 0,
                 {{"S1", 7, 20, {0, 20}, {0.40, 0.74}, 1}},
                 "",
                 std::nullopt,
                 {}},
        // % saturation alone: converted at the row's temperature (20 °C: 9.092 mg/l at 100 %).
        KindCase{"percent_saturation",
                 "prozent_saettigung.csv",
                 {},
                 TextEncoding::Utf8,
                 ';',
                 '.',
                 1,
                 {{"S1", 6, 60, {0, 60}, {0.40, 2.237}, 1}},
                 "15.04.2020",
                 20.0,
                 {}}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Bad input ----------------------------------------------------------------------------------

struct BadCase {
    const char* name;
    // An empty file name selects ImportText on `text`; line is 0 where the message names no line.
    std::string file;  // a fixture, or "" for `text`
    std::string text;
    int line;
    MessageCode code;
    std::string message;  // a part of its wording
};

class ImportBadInput : public testing::TestWithParam<BadCase> {};

// The import reports a code with its arguments, the line first where there is one; the wording
// names the line.
TEST_P(ImportBadInput, MessageWithLine) {
    const BadCase& c = GetParam();
    // Fixture or inline text, chosen per case by whether `file` is empty.
    const ImportResult r = c.file.empty() ? ImportText(c.text) : ImportFile(Fixture(c.file));
    ASSERT_FALSE(r.ok());
    // A failed import carries no probes, whatever it had read before the failure.
    EXPECT_TRUE(r.probes.empty());
    EXPECT_EQ(r.errorLine, c.line);
    // On a mismatch the name of the code actually reported is printed.
    EXPECT_EQ(r.error().code, c.code) << MessageCodeName(r.error().code);
    // Where a line is expected it is the first argument, as decimal text.
    if (c.line > 0) {
        ASSERT_FALSE(r.error().args.empty());
        EXPECT_EQ(r.error().args.front(), MessageArgument(std::to_string(c.line)));
    }
    EXPECT_NE(ErrorText(r).find(c.message), std::string::npos) << ErrorText(r);
    if (c.line > 0) {
        // rfind(prefix, 0) can match only at position 0, so this checks that the wording starts
        // with "Zeile n: ".
        EXPECT_EQ(ErrorText(r).rfind("Zeile " + std::to_string(c.line) + ": ", 0), 0u) << ErrorText(r);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportBadInput,
    testing::Values(
        BadCase{"binary", "binaer.bin", "", 1, MessageCode::ImportBinaryData, "Binärdaten"},
        BadCase{"binary_after_text", "", std::string("Zeit;O2\n0;1\n\x00\x01", 14), 3,
                MessageCode::ImportBinaryData, "Binärdaten"},
        BadCase{"empty", "leer.csv", "", 0, MessageCode::ImportFileEmpty, "leer"},
        BadCase{"blank_lines_only", "", "\r\n  \r\n\t\r\n", 0, MessageCode::ImportFileEmpty, "leer"},
        BadCase{"no_numeric_block", "ohne_zahlen.txt", "", 1, MessageCode::ImportNoTable, "Kein Zahlenblock"},
        BadCase{"no_oxygen_column", "ohne_sauerstoff.csv", "", 1, MessageCode::ImportNoOxygenColumnInHeader,
                "Keine Spalte mit gelöstem Sauerstoff"},
        BadCase{"time_backwards", "zeit_zurueck.csv", "", 6, MessageCode::ImportTimeGoesBack,
                "Die Zeit geht zurück"},
        // The clock set back an hour at the end of summer time: the message names the way out.
        BadCase{"clock_set_back_at_the_end_of_summer_time", "",
                "Datum;Uhrzeit;O2 [mg/l]\n27.10.2024;02:58:00;1,0\n27.10.2024;02:59:00;1,2\n"
                "27.10.2024;02:00:00;1,4\n27.10.2024;02:01:00;1,6\n",
                4, MessageCode::ImportTimeGoesBack,
                "Geht die Uhr bei der Umstellung auf die Winterzeit zurück, den Messtakt (Intervall in "
                "Sekunden) angeben"},
        BadCase{"single_reading", "ein_wert.csv", "", 2, MessageCode::ImportSingleReading,
                "Nur ein Messwert"},
        BadCase{"bare_column_without_interval", "spalte_ohne_kopf.txt", "", 1,
                MessageCode::ImportNoTimeColumn, "Messtakt"},
        BadCase{"every_row_dropped", "",
                "Zeit;O2 [mg/l]\n0;-888.88\n5;-888.88\n10;-888.88\n15;-888.88\n20;ERR\n", 2,
                MessageCode::ImportNoReadingsFirstDropped, "Keine Messwerte"},
        BadCase{"one_probe_with_one_reading", "",
                "Zeit;Sensor;O2 [mg/l]\n0;A;1,0\n0;B;1,1\n5;A;1,2\n10;A;1,3\n15;A;1,4\n", 3,
                MessageCode::ImportSingleReadingOfProbe, "Nur ein Messwert (Sonde B)"},
        // A line longer than any export is refused before its fields are split, wherever it is.
        BadCase{"line_longer_than_any_export", "",
                "Zeit;O2 [mg/l]\n0;1,0\n" + std::string(MaxImportLineLength + 1, ';') + "\n5;1,2\n", 3,
                MessageCode::ImportLineTooLong, "Die Zeile ist zu lang (65.537 Bytes)"},
        BadCase{
            "oxygen_column_of_nan_only", "",
            "Zeit;O2 [mg/l];T [°C]\n0;NaN;12,3\n5;NaN;12,3\n10;NaN;12,3\n15;NaN;12,3\n20;NaN;12,3\n", 1,
            MessageCode::ImportOxygenColumnOnlyErrors,
            "Die Sauerstoffspalte 2 (\"O2 [mg/l]\") enthält keine Messwerte, nur Fehlerwerte wie \"NaN\""}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A named oxygen column that the file lacks fails the import, and the wording quotes the name
// given.
TEST(ImportBadInput, NamedColumnThatDoesNotExist) {
    ImportSettings s;
    s.oxygen = {"Sauerstoff"};
    const ImportResult r = ImportFile(Fixture("labor_sekunden.txt"), s);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(ErrorText(r).find("Spalte \"Sauerstoff\" gibt es nicht"), std::string::npos) << ErrorText(r);
}

// Every code the import reports has its name and its wording.
TEST(ImportBadInput, EveryCodeIsWorded) {
    // Walks every enum value from ImportFileEmpty to ImportPresetSettingInvalid by its integer; a
    // code declared outside that span is not checked. Four arguments are given so that any
    // placeholders are filled.
    for (int k = static_cast<int>(MessageCode::ImportFileEmpty);
         k <= static_cast<int>(MessageCode::ImportPresetSettingInvalid); ++k) {
        const auto code = static_cast<MessageCode>(k);
        EXPECT_FALSE(MessageCodeName(code).empty()) << k;
        EXPECT_FALSE(MessageText(Message(code, {"1", "2", "3", "4"})).empty()) << MessageCodeName(code);
    }
}

// What is no regular file is refused at once, without waiting for a writer or reading forever.
TEST(ImportBadInput, FolderFifoAndDeviceRefusedAtOnce) {
    const ScratchDir scratch("vyr_import_fifo");
    const fs::path fifo = scratch / "fifo";
    // A FIFO with no writer would normally block an open for reading; the import must refuse it at
    // once, like a folder and the endless /dev/zero.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path :
         {fifo.string(), fs::temp_directory_path().string(), std::string("/dev/zero")}) {
        const ImportResult r = ImportFile(path);
        EXPECT_EQ(ErrorText(r), "Fehler beim Öffnen der Datei.") << path;
    }
    // A missing file gets its own wording, distinct from a path that exists but cannot be opened
    // as a regular file.
    EXPECT_EQ(ErrorText(ImportFile(Fixture("gibt_es_nicht.csv"))), "Datei nicht gefunden.");
}

// A file over 2 GiB is refused by its size before a byte is read (a sparse file costs no disk).
TEST(ImportBadInput, FileOverTwoGibibytes) {
    const ScratchDir scratch("vyr_import_too_large");
    const fs::path p = scratch / "too_large.csv";
    std::ofstream(p).put('x');
    std::error_code ec;
    fs::resize_file(p, MaxImportFileSize + 1, ec);
    if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
    const ImportResult r = ImportFile(p.string());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(ErrorText(r).find("zu groß: 2.147.483.649 Bytes"), std::string::npos) << ErrorText(r);
}

// A line of delimiters no longer than the bound costs no column per field: it is a dropped row,
// and the table keeps its own columns.
TEST(ImportBadInput, LineOfDelimitersAddsNoColumns) {
    std::string text = "Zeit;O2 [mg/l]\n";
    // Six good rows "0;1,0" to "25;1,5" give the probe its six readings.
    for (int j = 0; j < 6; ++j)
        text += std::to_string(j * 5) + ";1," + std::to_string(j) + "\n";
    // Each line is "30;" plus MaxImportLineLength − 3 semicolons, exactly MaxImportLineLength
    // bytes, so it is not too long and must be dropped as a row without oxygen.
    for (int j = 0; j < 250; ++j)
        text += "30;" + std::string(MaxImportLineLength - 3, ';') + "\n";
    const ImportResult r = ImportText(text);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    // However many fields those lines split into, the table keeps its two header columns.
    EXPECT_EQ(r.detection.columns.size(), 2u);
    EXPECT_EQ(r.probes.front().values.size(), 6u);
    ASSERT_EQ(r.dropped.size(), 250u);
    EXPECT_EQ(MessageText(r.dropped.front().reason), "kein Sauerstoffwert");
}

// ---- Numbers that no test holds ------------------------------------------------------------

struct ImplausibleCase {
    const char* name;
    std::string file;
    // Only the start of each reason is compared, so the values shown in the wording can be checked
    // without the rest of it.
    std::vector<ExpectedDrop> dropped;  // each with the start of its reason
    std::size_t readings;
    std::optional<double> temperature;
};

class ImportImplausible : public testing::TestWithParam<ImplausibleCase> {};

// A temperature outside −5 … 50 °C drops its row, a reading outside −1 … 100 mg/l (after the
// conversion from % saturation) drops itself, a time too large for a series is none: the
// others keep their values, the mean temperature is that of the plausible cells.
TEST_P(ImportImplausible, DroppedWithTheirReason) {
    const ImplausibleCase& c = GetParam();
    const ImportResult r = ImportFile(Fixture(c.file));
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.dropped.size(), c.dropped.size());
    for (std::size_t k = 0; k < c.dropped.size(); ++k) {
        EXPECT_EQ(r.dropped[k].line, c.dropped[k].line);
        const std::string reason = MessageText(r.dropped[k].reason);
        // Prefix match via rfind at position 0.
        EXPECT_EQ(reason.rfind(c.dropped[k].reason, 0), 0u) << reason;
    }
    ASSERT_EQ(r.probes.size(), 1u);
    EXPECT_EQ(r.probes.front().values.size(), c.readings);
    // Compared exactly as optional<double>: the mean over the plausible cells only, and nullopt
    // where the file has no temperature.
    EXPECT_EQ(r.temperature, c.temperature);
    // Whatever survives the drops must pass the finiteness check that precedes writing.
    EXPECT_TRUE(CheckFiniteValues(r).ok());
}

// The expected wordings use U+2212 for the minus and U+2026 for the ellipsis. In hours_1e308 the
// time is refused and the row is dropped, yet seven readings remain.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportImplausible,
    testing::Values(
        ImplausibleCase{"temperature_999_among_sixty",
                        "temperatur_999.csv",
                        {{32, "unplausible Temperatur \"999\" (außerhalb \u22125 \u2026 50 °C)"}},
                        60,
                        12.3},
        ImplausibleCase{"two_temperatures_1e308",
                        "temperatur_1e308.csv",
                        {{5, "unplausible Temperatur \"1e308\""}, {7, "unplausible Temperatur \"1e308\""}},
                        6,
                        12.3},
        ImplausibleCase{"reading_1e308",
                        "messwert_1e308.csv",
                        {{6, "unplausibler Messwert \"1e308\" (außerhalb \u22121 \u2026 100 mg/l)"}},
                        7,
                        12.3},
        ImplausibleCase{
            "percent_1e308", "prozent_1e308.csv", {{4, "unplausibler Messwert \"1e308\""}}, 7, 20.0},
        ImplausibleCase{
            "hours_1e308", "zeit_1e308.csv", {{8, "keine gültige Zeit \"1e308\""}}, 7, std::nullopt}),
    [](const testing::TestParamInfo<ImplausibleCase>& info) { return std::string(info.param.name); });

// What reaches a writer is finite; a value that is not names its probe and line.
TEST(ImportImplausible, NonFiniteValueNamesProbeAndLine) {
    ImportResult r = ImportFile(Fixture("messwert_1e308.csv"));
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_TRUE(CheckFiniteValues(r).ok());
    r.probes.front().values[2] = std::numeric_limits<double>::infinity();
    const Outcome<void> value = CheckFiniteValues(r);
    ASSERT_FALSE(value.ok());
    EXPECT_EQ(value.error(), Message(MessageCode::ImportValueNotFinite, {"S1", "4"}));
    EXPECT_EQ(MessageText(value.error()), "Sonde S1, Zeile 4: der Messwert ist keine endliche Zahl.");
    // The value is restored first, so the refusal that follows comes from the NaN temperature
    // alone.
    r.probes.front().values[2] = 1;
    r.temperature = std::nan("");
    EXPECT_FALSE(CheckFiniteValues(r).ok());
}

// ---- Detection details and overrides ---------------------------------------------------------

TEST(ImportDetection, EncodingsGiveTheSameReadings) {
    const std::string text =
        "Zeit [s];O2 [mg/l];Sonde\n0;1,5;Süd\n10;2,5;Süd\n20;3,5;Süd\n30;4,5;Süd\n40;5,5;Süd\n";
    // The UTF-16 inputs begin with their byte-order marks, FE FF for big and FF FE for little
    // endian.
    std::string utf16be = "\xFE\xFF";
    std::string utf16le = "\xFF\xFE";
    // Built from the Windows-1252 bytes: each byte below 256 equals its code point, so widening it
    // with a zero byte before or after gives valid UTF-16 for "Süd".
    for (const unsigned char c : std::string("Zeit [s];O2 [mg/l];Sonde\n0;1,5;S\xFC"
                                             "d\n10;2,5;S\xFC"
                                             "d\n"
                                             "20;3,5;S\xFC"
                                             "d\n30;4,5;S\xFC"
                                             "d\n40;5,5;S\xFC"
                                             "d\n")) {
        utf16be += '\0';
        utf16be += static_cast<char>(c);
        utf16le += static_cast<char>(c);
        utf16le += '\0';
    }
    // Plain UTF-8, UTF-8 with a byte-order mark, and both UTF-16 orders must all decode to the
    // same readings and to the UTF-8 name.
    const std::vector<std::pair<std::string, TextEncoding>> inputs = {
        {text, TextEncoding::Utf8},
        {"\xEF\xBB\xBF" + text, TextEncoding::Utf8},
        {utf16be, TextEncoding::Utf16BE},
        {utf16le, TextEncoding::Utf16LE}};
    for (const auto& [bytes, encoding] : inputs) {
        const ImportResult r = ImportText(bytes);
        ASSERT_TRUE(r.ok()) << ErrorText(r);
        EXPECT_EQ(r.detection.encoding, encoding);
        ASSERT_EQ(r.probes.size(), 1u);
        EXPECT_EQ(r.probes[0].name,
                  "S\xC3\xBC"
                  "d");
        EXPECT_EQ(r.probes[0].values, (std::vector<double>{1.5, 2.5, 3.5, 4.5, 5.5}));
    }
}

// Headerless meter lines of two probes: the field that changes names them, in order of appearance.
TEST(ImportDetection, MeterLinesOfTwoProbes) {
    std::string text;
    for (int j = 0; j < 6; ++j) {
        const std::string t = "15.04.2020 11:0" + std::to_string(j) + ":00;";
        // Both lines of each minute share meter and serial; only the last field, 2001 or 2002,
        // differs, so it becomes the probe name.
        text += "Multi 3630; 15151515;;" + t + std::to_string(1 + j) +
                ".25;mg/l;Ox;19.4;°C;Temp;AR;;;FDO; 2001;\n";
        text += "Multi 3630; 15151515;;" + t + std::to_string(2 + j) +
                ".5;mg/l;Ox;19.6;°C;Temp;AR;;;FDO; 2002;\n";
    }
    const ImportResult r = ImportText(text);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.probes.size(), 2u);
    EXPECT_EQ(r.probes[0].name, "2001");
    EXPECT_EQ(r.probes[1].name, "2002");
    // The second probe's first value is "2.5", from 2 + j with j = 0.
    EXPECT_EQ(r.probes[1].values.front(), 2.5);
    EXPECT_EQ(r.probes[0].interval.value_or(0), 60);
    // Six rows at 19.4 and six at 19.6 average to 19.5.
    EXPECT_NEAR(*r.temperature, 19.5, 1e-12);
}

// Interleaved probes under a header that does not name the sensor column: the repeating times
// give it away. A line of units under the names joins them.
TEST(ImportDetection, UnnamedSensorColumnAndUnitsLine) {
    // The header names the sensor column "Kennung", not as a sensor; each time appearing twice,
    // once for A and once for B, reveals it.
    const ImportResult r = ImportText(
        "Zeit;Kennung;O2;Temp\n15.04.2020 11:00:00;A;0,41;19,4\n15.04.2020 11:00:00;B;0,52;19,5\n"
        "15.04.2020 11:00:10;A;0,81;19,4\n15.04.2020 11:00:10;B;0,88;19,5\n15.04.2020 11:00:20;A;1,11;19,4\n"
        "15.04.2020 11:00:20;B;1,18;19,5\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.probes.size(), 2u);
    EXPECT_EQ(r.probes[1].name, "B");
    EXPECT_EQ(r.probes[1].values, (std::vector<double>{0.52, 0.88, 1.18}));

    const ImportResult units = ImportText(
        "Zeit\tSauerstoff\tTemperatur\ns\tmg/l\t\xC2\xB0"
        "C\n0\t0.41\t19.4\n10\t0.81\t19.4\n"
        "20\t1.11\t19.4\n30\t1.5\t19.4\n40\t1.7\t19.4\n");
    ASSERT_TRUE(units.ok()) << ErrorText(units);
    EXPECT_EQ(units.detection.columns[1].header, "Sauerstoff [mg/l]");
    EXPECT_EQ(units.probes[0].interval.value_or(0), 10);
    EXPECT_EQ(units.probes[0].lines.front(), 3);
}

// A reading lies on index × interval when it is within 0.5 ms of it.
TEST(ImportDetection, IntervalWithinHalfAMillisecond) {
    const auto import = [](const std::string& third) {
        // The second time, 10.0004, is 0.4 ms off its slot and snaps to 10 in either case.
        return ImportText("t [s]\tDO\n0\t1.1\n10.0004\t1.2\n" + third + "\t1.3\n30\t1.4\n40\t1.5\n");
    };
    const ImportResult within = import("20.0004");
    ASSERT_TRUE(within.ok()) << ErrorText(within);
    EXPECT_EQ(within.probes[0].interval.value_or(0), 10);
    EXPECT_EQ(within.probes[0].times, (std::vector<double>{0, 10, 20, 30, 40}));
    // 20.0006 is 0.6 ms off, so there is no interval, and the times are kept rounded to
    // milliseconds: 20.0006 becomes 20.001.
    const ImportResult beyond = import("20.0006");
    ASSERT_TRUE(beyond.ok()) << ErrorText(beyond);
    EXPECT_FALSE(beyond.probes[0].interval);
    EXPECT_EQ(beyond.probes[0].times, (std::vector<double>{0, 10, 20.001, 30, 40}));
}

TEST(ImportDetection, TimesOfDayRunPastMidnightAndInMinutes) {
    const ImportResult r =
        ImportText("Uhrzeit;O2 [mg/l]\n23:59:00;1\n23:59:30;2\n00:00:00;3\n00:00:30;4\n00:01:00;5\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r.probes[0].interval.value_or(0), 30);
    EXPECT_EQ(r.date, "");
    EXPECT_FALSE(r.notes.empty());

    // Minutes are converted to seconds: a step of 0,5 min is 30 s.
    const ImportResult minutes = ImportText("t [min];O2 [mg/l]\n0;1\n0,5;2\n1;3\n1,5;4\n2;5\n");
    ASSERT_TRUE(minutes.ok()) << ErrorText(minutes);
    EXPECT_EQ(minutes.probes[0].interval.value_or(0), 30);
}

TEST(ImportDetection, KelvinAndBlankDelimiter) {
    // Runs of spaces are the delimiter. Kelvin is converted: three rows at 293.15 K (20 °C) and
    // two at 294.15 K (21 °C) give (60 + 42) / 5 = 20.4.
    const ImportResult r = ImportText(
        "Zeit    DO    Temp[K]\n0   1.0   293.15\n5   2.0   294.15\n10  3.0  293.15\n"
        "15  4.0  294.15\n20  5.0  293.15\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r.detection.delimiter, ' ');
    EXPECT_NEAR(*r.temperature, 20.4, 1e-9);
}

// Pasted without a header: a first column that climbs from 0 is the time, also in uneven steps.
TEST(ImportDetection, HeaderlessTimesFromZero) {
    // A first column of 0, 7, 15, 22, 31 rises from 0 and is taken as the time; the uneven steps
    // leave no interval.
    const ImportResult r = ImportText("0\t0,4\n7\t0,8\n15\t1,1\n22\t1,4\n31\t1,7\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.probes.size(), 1u);
    EXPECT_EQ(r.probes[0].times, (std::vector<double>{0, 7, 15, 22, 31}));
    EXPECT_FALSE(r.probes[0].interval);
}

// Calibration records by their record type; a probe named like one is kept.
TEST(ImportDetection, CalibrationRecordsOnly) {
    const ImportResult r = ImportText(
        "Typ;Zeit;Sonde;O2 [mg/l]\nKalibrierung;0;Calypso;101,2\nCAL;0;Calypso;99,0\nMW;0;Calypso;1,0\n"
        "MW;10;Calypso;2,0\nMW;20;Calypso;3,0\nMW;30;Calypso;4,0\nMW;40;Calypso;5,0\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.probes.size(), 1u);
    EXPECT_EQ(r.probes[0].name, "Calypso");
    EXPECT_EQ(r.probes[0].values.size(), 5u);
    ASSERT_EQ(r.dropped.size(), 2u);
    EXPECT_EQ(MessageText(r.dropped[0].reason), "Kalibrierung (\"Kalibrierung\")");
    EXPECT_EQ(r.dropped[1].line, 3);
}

// Equal times of one probe: the later reading is dropped and named.
TEST(ImportDetection, RepeatedTimeDropped) {
    const ImportResult r = ImportText("Zeit;O2 [mg/l]\n0;1\n5;2\n5;2\n10;3\n15;4\n20;5\n");
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    EXPECT_EQ(r.probes[0].values.size(), 5u);
    EXPECT_EQ(r.probes[0].interval.value_or(0), 5);
    ASSERT_EQ(r.dropped.size(), 1u);
    EXPECT_EQ(r.dropped[0].line, 4);
    EXPECT_EQ(MessageText(r.dropped[0].reason), "gleiche Zeit wie Zeile 3");
}

struct OverrideCase {
    const char* name;
    std::string file;
    // Key and value as the user writes them, applied in order; a repeated key adds to the setting,
    // so two "do" entries give two oxygen columns and two "time" entries a date and a time column.
    std::vector<std::pair<std::string, std::string>> settings;
    std::size_t probes;
    std::size_t readings;  // of the first probe
    bool hasTemperature;
};

class ImportOverrides : public testing::TestWithParam<OverrideCase> {};

TEST_P(ImportOverrides, SettingsWin) {
    const OverrideCase& c = GetParam();
    ImportSettings s;
    for (const auto& [k, v] : c.settings) {
        // Every setting of a case must be accepted before the import runs.
        const Outcome<void> set = SetImportSetting(s, k, v);
        ASSERT_TRUE(set.ok()) << MessageText(set.error());
    }
    const ImportResult r = ImportFile(Fixture(c.file), s);
    ASSERT_TRUE(r.ok()) << ErrorText(r);
    ASSERT_EQ(r.probes.size(), c.probes);
    EXPECT_EQ(r.probes[0].values.size(), c.readings);
    EXPECT_EQ(r.temperature.has_value(), c.hasTemperature);
}

// A value of "-" switches a column off; on handheld.csv without the sensor column the two ports
// merge and repeated times are dropped, leaving 6 readings. labor_sekunden.txt with interval 5
// keeps its 7 readings without a temperature.
INSTANTIATE_TEST_SUITE_P(
    Settings, ImportOverrides,
    testing::Values(
        // Without the sensor column the two ports fall together and repeated times are dropped.
        OverrideCase{"no_sensor", "handheld.csv", {{"sensor", "-"}}, 1, 6, true},
        OverrideCase{"no_temperature", "logger_us.csv", {{"temp", "-"}}, 1, 7, false},
        OverrideCase{"oxygen_by_header_text", "sonde_utf16.csv", {{"do", "odo % SAT"}}, 1, 8, true},
        OverrideCase{"two_oxygen_columns", "labor_tage.txt", {{"do", "3"}, {"do", "2"}}, 2, 8, true},
        OverrideCase{"date_and_time_columns",
                     "prozent_saettigung.csv",
                     {{"time", "1"}, {"time", "Uhrzeit"}},
                     1,
                     6,
                     true},
        OverrideCase{"header_line_and_delimiter",
                     "sonde_sep.csv",
                     {{"header-line", "10"}, {"delimiter", ","}, {"encoding", "utf-8"}},
                     1,
                     6,
                     true},
        OverrideCase{"interval_replaces_times", "labor_sekunden.txt", {{"interval", "5"}}, 1, 7, false},
        OverrideCase{"day_first_dates", "handheld.csv", {{"date-format", "yyyy-mm-dd"}}, 2, 6, true}),
    [](const testing::TestParamInfo<OverrideCase>& info) { return std::string(info.param.name); });

TEST(ImportOverrides, GivenDecimalAndDateOrderAreTaken) {
    ImportSettings s;
    // Given settings are taken over detection, even where they make the file unreadable.
    s.decimal = '.';
    // With a decimal point, "0,40" is no number: every reading of the memory export is dropped.
    EXPECT_FALSE(ImportFile(Fixture("speicher_de_cp1252.csv"), s).ok());
    ImportSettings order;
    // In logger_us.csv "04/15/20" read as day first asks for month 15, so every row is dropped and
    // the import reports no readings.
    order.timeFormat = ParseTimeFormat("dd/mm/yy");
    // 04/15/20 read day first is no date.
    const ImportResult r = ImportFile(Fixture("logger_us.csv"), order);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(ErrorText(r).find("Keine Messwerte"), std::string::npos) << ErrorText(r);
}

// ---- Settings and presets -------------------------------------------------------------------

TEST(ImportPresets, FileRoundTripAndMerge) {
    ImportSettings s;
    // Every key is set through its text form: "tab" stands for '\t', and "2,5" is accepted as an
    // interval with a decimal comma.
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"encoding", "windows-1252"},
                                                                               {"delimiter", "tab"},
                                                                               {"decimal", ","},
                                                                               {"header-line", "3"},
                                                                               {"time", "Datum"},
                                                                               {"time", "Zeit"},
                                                                               {"do", "2"},
                                                                               {"do", "O2 [mg/l]"},
                                                                               {"temp", "-"},
                                                                               {"sensor", "Sonde"},
                                                                               {"date-format", "mm/dd/yyyy"},
                                                                               {"interval", "2,5"}})
        ASSERT_TRUE(SetImportSetting(s, k, v).ok()) << k;
    std::vector<ImportPreset> presets = {{"mein Logger", s}, {"leer", {}}};
    // Formatting and parsing again must give equal settings for each preset, including the default
    // ones of "leer".
    const Outcome<std::vector<ImportPreset>> parsed = ParsePresetFile(FormatPresetFile(presets));
    ASSERT_TRUE(parsed.ok()) << MessageText(parsed.error());
    const std::vector<ImportPreset>& back = *parsed;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "mein Logger");
    EXPECT_EQ(back[0].settings, s);
    EXPECT_EQ(back[1].settings, ImportSettings{});
    // Preset names are found regardless of case.
    ASSERT_NE(FindPreset(back, "MEIN LOGGER"), nullptr);

    ImportSettings over;
    over.decimal = '.';
    // Fields set in `over` win; the rest come from `s`, so the decimal becomes '.' while the tab
    // delimiter stays.
    const ImportSettings merged = MergeSettings(s, over);
    EXPECT_EQ(merged.decimal, '.');
    EXPECT_EQ(merged.delimiter, '\t');
    // The built-in presets are found by these names.
    for (const char* name :
         {"speicher-de", "zeilen-de", "logger-us", "sonde", "labor-tage", "labor-sekunden"})
        EXPECT_NE(FindPreset(BuiltInImportPresets(), name), nullptr) << name;
}

TEST(ImportPresets, BadLinesAndValuesAreNamed) {
    const Outcome<std::vector<ImportPreset>> unknown = ParsePresetFile("[a]\ndelimiter=;\nkodierung=x\n");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(MessageText(unknown.error()), "Zeile 3: unbekannte Einstellung \"kodierung\".");
    const Outcome<std::vector<ImportPreset>> early = ParsePresetFile("# Vorlagen\ninterval=5\n");
    ASSERT_FALSE(early.ok());
    EXPECT_EQ(early.error(), Message(MessageCode::ImportPresetSettingBeforeSection, {"2"}));
    ImportSettings s;
    // Interval 0, an unreadable date format and a negative header line are refused.
    EXPECT_FALSE(SetImportSetting(s, "interval", "0").ok());
    EXPECT_FALSE(SetImportSetting(s, "date-format", "tt.mm.jj").ok());
    EXPECT_FALSE(SetImportSetting(s, "header-line", "-1").ok());
    // Refused values leave the settings as they were.
    EXPECT_EQ(s, ImportSettings{});
}

}  // namespace
