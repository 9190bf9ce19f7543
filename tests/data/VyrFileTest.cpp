/*
 * Tests the VYR text format from both sides: VyrFileText and WriteVyr turn a TDaten record into CR
 * LF lines, and ReadVyr parses a string or a stream back into a TDaten and returns a VyrReadResult
 * with the status, the first line, the stored count, thinning and damage flags and the stored
 * results. Fixture files are read byte for byte from VYR_TEST_DATA_DIR, and LongFile builds larger
 * files in the same layout. Round trips check that a record read from a written file gives the
 * same bytes when written again, after ApplyStoredResults has been applied to it. The reader tests
 * cover headers, thinning of long series, mapping of the stored range, number tokens and files
 * that end early or hold garbage.
 */
#include "VyrFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Codepage.h"
#include "TestRecords.h"

namespace {

// Reads in binary mode so CR LF pairs and Windows-1252 bytes arrive unchanged. A missing file only
// records a failure through EXPECT and yields an empty string, so the calling test goes on and
// fails at its own comparisons.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(VYR_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

VyrReadResult ReadFixture(const std::string& name, TDaten& d) {
    return ReadVyr(Fixture(name), d);
}

// Splits only at CR LF, so a lone CR or LF stays inside its line. A final CR LF ends the loop
// without an empty last element, and text after the last break becomes the last element:
// "a\r\nb\r\n" and "a\r\nb" both give {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A version-5 file with n value lines: value j (from 0) at time 60·j s, concentration
// (j mod 1000)/100 mg/l, fitted value 1, residual −0.5; stored range a … e.
std::string LongFile(int n, int a, int e) {
    // Fourteen lines precede the values: thirteen fixed items, ending with the interval 60,
    // followed by the count n in width 4. The eight lines after the values give n + 22 lines in
    // all, the same total that WritesAVersion5FileOfNPlus22Lines expects.
    std::string s =
        "VYR5\r\nLang\r\n 1\r\n29.05.2019\r\n  15.0\r\n  1500\r\n  1000\r\n 20.00\r\n  4.50\r\n   800\r\n"
        "-1.000\r\nS1\r\n    60\r\n" +
        FormatVyrInteger(n, 4) + "\r\n";
    for (int j = 0; j < n; ++j) {
        // Each value line is time, concentration, fitted value and residual. For j = 3 the line is
        // "   180  0.03  1.00 -0.50". The modulo keeps the concentration below 10, so for j = 1234
        // it is 2.34 and always fits its six characters.
        s += FormatVyrNumber(60.0 * j, 6, 0) + FormatVyrNumber((j % 1000) / 100.0, 6, 2) + "  1.00 -0.50\r\n";
    }
    // The lines after the series are a flag line, the range start a and end e in width 3, then
    // five results that the tests find again as r.stored.EE … r.stored.OC (0.05 … 100.0).
    s += "  1\r\n" + FormatVyrInteger(a, 3) + "\r\n" + FormatVyrInteger(e, 3) +
         "\r\n  0.05\r\n  0.50\r\n  9.80\r\n  5.00\r\n 100.0\r\n";
    return s;
}

// The record of the documented example file (Becken 1, three values).
TDaten ExampleRecord() {
    // Values are indexed from 1, so index 0 stays as TypicalTestData left it. Only the fields that
    // differ from TypicalTestData are set here.
    TDaten d = TypicalTestData();
    d.Kennung = "Becken 1";
    d.Interv = 60;
    d.AnzWert = 3;
    d.T[1] = 0, d.T[2] = 60, d.T[3] = 120;
    d.C[1] = 1.05, d.C[2] = 2.31, d.C[3] = 3.40;
    d.E.Anf = 1;
    d.E.Ende = 3;
    return d;
}

// ---- Writer -------------------------------------------------------------------------------

TEST(VyrWriter, WritesTheDocumentedExampleByteForByte) {
    EXPECT_EQ(VyrFileText(ExampleRecord()), Fixture("documented_example.vyr"));
    const std::vector<std::string> lines = Lines(VyrFileText(ExampleRecord()));
    // 25 lines are the three value lines plus the 22 fixed lines. Index 14 is the first value line
    // because fourteen lines precede the series.
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[2], " 3");
    EXPECT_EQ(lines[10], "-1.000");
    EXPECT_EQ(lines[14], "     0  1.05  0.00  0.00");
    EXPECT_EQ(lines[24], "   0.0");
}

TEST(VyrWriter, WritesAVersion5FileOfNPlus22Lines) {
    TDaten d;
    // A default TDaten has a count of 0, which leaves only the fixed lines.
    EXPECT_EQ(Lines(VyrFileText(d)).size(), 22u);  // n = 0: no value line at all
    d.AnzWert = 100;
    EXPECT_EQ(Lines(VyrFileText(d)).size(), 122u);
    d.AnzWert = 250;  // beyond the capacity: never more than MaxCCnt value lines
    EXPECT_EQ(Lines(VyrFileText(d)).size(), 122u);
}

TEST(VyrWriter, WritesTheMissingValueInEachWidth) {
    TDaten d;
    // -1 is written in every item's own width and decimals. The checks below expect widths of 6
    // and 0, 1, 2 or 3 decimals, the widest decimals being "-1.000".
    d.Temp = d.Volumen = d.Leitf = d.Leistung = d.EBT = d.QL = d.CS = -1;
    const std::vector<std::string> lines = Lines(VyrFileText(d));
    EXPECT_EQ(lines[4], "  -1.0");
    EXPECT_EQ(lines[5], "    -1");
    EXPECT_EQ(lines[6], "    -1");
    EXPECT_EQ(lines[7], " -1.00");
    EXPECT_EQ(lines[8], " -1.00");
    EXPECT_EQ(lines[9], "    -1");
    EXPECT_EQ(lines[10], "-1.000");
}

// One row of the number table. name becomes the suffix of the generated test name, so each name
// must be unique and a valid identifier.
struct NumberCase {
    const char* name;
    double value;
    int width;
    int decimals;
    const char* text;
};

class VyrNumberFormat : public testing::TestWithParam<NumberCase> {};

TEST_P(VyrNumberFormat, Formats) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(FormatVyrNumber(c.value, c.width, c.decimals), c.text);
}

// Halves: the exact binary value is rounded to nearest, as printf does; an exact tie (0.125,
// 2.5) goes to the even digit, 12.345 (binary slightly above) rounds up.
INSTANTIATE_TEST_SUITE_P(Table, VyrNumberFormat,
                         testing::Values(NumberCase{"padded", 12.3, 6, 1, "  12.3"},
                                         NumberCase{"no_point_for_0_decimals", 1500, 6, 0, "  1500"},
                                         NumberCase{"rounded", 22.456, 6, 2, " 22.46"},
                                         NumberCase{"exact_tie_to_even", 0.125, 6, 2, "  0.12"},
                                         NumberCase{"exact_tie_to_even_up", 0.375, 6, 2, "  0.38"},
                                         NumberCase{"whole_tie_to_even", 2.5, 6, 0, "     2"},
                                         NumberCase{"whole_tie_up", 3.5, 6, 0, "     4"},
                                         NumberCase{"binary_above_half", 12.345, 6, 2, " 12.35"},
                                         NumberCase{"binary_below_half", 1.005, 6, 2, "  1.00"},
                                         NumberCase{"negative", -0.03, 6, 2, " -0.03"},
                                         NumberCase{"negative_zero_loses_sign", -0.001, 6, 2, "  0.00"},
                                         NumberCase{"field_grows", 123456.789, 6, 2, "123456.79"},
                                         NumberCase{"no_exponent", 1e21, 6, 0, "1000000000000000000000"},
                                         NumberCase{"tiny_no_exponent", 1e-9, 6, 3, " 0.000"},
                                         NumberCase{"nan_as_zero", std::nan(""), 6, 2, "  0.00"},
                                         NumberCase{"inf_as_zero", INFINITY, 6, 1, "   0.0"}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                             // The test name comes from the name field of the case.
                             return std::string(info.param.name);
                         });

TEST(VyrWriter, KeepsTheNumbersOfAValueLineApart) {
    TDaten d = ExampleRecord();
    d.C[1] = 100;       // fills its field
    d.E.F[2] = -10;     // fills its field after rounding
    d.E.R[3] = 1234.5;  // longer than its field
    d.C[2] = 99.994;    // rounds to 99.99: normal width
    const std::vector<std::string> lines = Lines(VyrFileText(d));
    // Even a number that fills or exceeds its field stays one blank apart from the one before it
    // ("     0 100.00"). Without that blank, "0100.00" would read back as a single number and move
    // every later item.
    EXPECT_EQ(lines[14], "     0 100.00  0.00  0.00");
    EXPECT_EQ(lines[15], "    60 99.99 -10.00  0.00");
    EXPECT_EQ(lines[16], "   120  3.40  0.00 1234.50");

    // Reading the text back shows that the reader splits these lines into the same four numbers.
    TDaten back;
    ASSERT_EQ(ReadVyr(VyrFileText(d), back).status, VyrReadStatus::Ok);
    EXPECT_EQ(back.C[1], 100);
    EXPECT_EQ(back.E.F[2], -10);
    EXPECT_EQ(back.E.R[3], 1234.5);
    EXPECT_EQ(back.E.Ende, 3);
}

TEST(VyrWriter, WritesLineBreaksInsideTextsAsBlanks) {
    TDaten d = ExampleRecord();
    // Each CR and each LF becomes one blank, so the CR LF pair turns into two blanks. The
    // unchanged count of 25 lines shows that no extra line break is written.
    d.Kennung = "Becken\r\n1";
    d.SondBez = "S\n1";
    const std::vector<std::string> lines = Lines(VyrFileText(d));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[1], "Becken  1");
    EXPECT_EQ(lines[11], "S 1");
}

TEST(VyrWriter, UsesThePointWhateverTheLocale) {
    // A copy of the current locale name is kept, because the string that setlocale returns may be
    // overwritten by later calls.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* german = nullptr;
    // Tries the usual German locale names on POSIX and Windows. If none is installed, german stays
    // null, the test still compares under the current locale, and the message says so.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252"}) {
        if ((german = std::setlocale(LC_ALL, name))) break;
    }
    const std::string text = VyrFileText(ExampleRecord());
    // The locale is restored right after writing, so only VyrFileText runs under the decimal-comma
    // locale and later tests are not affected.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(text, Fixture("documented_example.vyr")) << (german ? german : "no German locale installed");
}

TEST(VyrWriter, ReportsAFailingStream) {
    std::ostringstream out;
    // With badbit set, every write fails, and WriteVyr must report this by returning false. A good
    // stream must receive the same bytes as the fixture.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(WriteVyr(out, ExampleRecord()));
    std::ostringstream good;
    EXPECT_TRUE(WriteVyr(good, ExampleRecord()));
    EXPECT_EQ(good.str(), Fixture("documented_example.vyr"));
}

// ---- Round trip ---------------------------------------------------------------------------

class VyrRoundTrip : public testing::TestWithParam<int> {};

TEST_P(VyrRoundTrip, GivesBackTheRecordUpToTheLayoutsDecimals) {
    // n runs over every count the record can hold without thinning. Concentrations are rounded to
    // two decimals so that they survive the layout. For k = 1, 10 − 9.5·e^−0.05 ≈ 0.963 gives C =
    // 0.96, F = 0.96 + 0.01 = 0.97 and R = −0.01.
    const int n = GetParam();
    TDaten d = TypicalTestData();
    d.VersNr = "7";
    d.Leitf = -1;
    d.CS = 9.17;
    d.SondBez = "P11";
    d.Interv = 30;
    d.AnzWert = static_cast<uint16_t>(n);
    for (int k = 1; k <= n; ++k) {
        d.T[k] = (k - 1) * 30.0;
        d.C[k] = std::round((10 - 9.5 * std::exp(-0.05 * k)) * 100) / 100;
        d.E.F[k] = std::round((d.C[k] + 0.01 * (k % 3)) * 100) / 100;
        d.E.R[k] = std::round((d.C[k] - d.E.F[k]) * 100) / 100;
    }
    d.E.Flag = true;
    d.E.Anf = 1;
    d.E.Ende = n;
    d.E.EE = 0.03, d.E.c0 = 0.45, d.E.cx = 10.02, d.E.kLa = 6.04, d.E.OC = 126.7;

    TDaten back;
    const VyrReadResult r = ReadVyr(VyrFileText(d), back);
    ASSERT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(r.header, "VYR5");
    EXPECT_EQ(r.nMax, n);
    EXPECT_FALSE(r.thinned);
    EXPECT_EQ(back.Kennung.str(), d.Kennung.str());
    EXPECT_EQ(back.VersNr.str(), " 7");  // the one-digit test number comes back with its blank
    EXPECT_EQ(back.Datum.str(), d.Datum.str());
    EXPECT_EQ(back.SondBez.str(), d.SondBez.str());
    EXPECT_EQ(back.Temp, d.Temp);
    EXPECT_EQ(back.Volumen, d.Volumen);
    EXPECT_EQ(back.Leitf, d.Leitf);
    EXPECT_EQ(back.Leistung, d.Leistung);
    EXPECT_EQ(back.EBT, d.EBT);
    EXPECT_EQ(back.QL, d.QL);
    EXPECT_EQ(back.CS, 9.17);
    EXPECT_EQ(back.Interv, d.Interv);
    ASSERT_EQ(back.AnzWert, n);
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(back.T[k], d.T[k]) << k;
        EXPECT_EQ(back.C[k], d.C[k]) << k;
        EXPECT_EQ(back.E.F[k], d.E.F[k]) << k;
        EXPECT_EQ(back.E.R[k], d.E.R[k]) << k;
    }
    EXPECT_EQ(back.T[0], 0);
    EXPECT_EQ(back.E.Anf, 1);
    EXPECT_EQ(back.E.Ende, n);
    EXPECT_EQ(r.stored.EE, 0.03);
    EXPECT_EQ(r.stored.c0, 0.45);
    EXPECT_EQ(r.stored.cx, 10.02);
    EXPECT_EQ(r.stored.kLa, 6.04);
    EXPECT_EQ(r.stored.OC, 126.7);
    // Written again, the file is the same.
    back.E.Flag = true;
    ApplyStoredResults(r.stored, back);
    EXPECT_EQ(VyrFileText(back), VyrFileText(d));
}

// testing::Range is half-open, so the parameters are 1 … MaxCCnt. Larger counts are thinned on
// reading and are tested by VyrThinning.
INSTANTIATE_TEST_SUITE_P(OneToHundredValues, VyrRoundTrip, testing::Range(1, MaxCCnt + 1));

TEST(VyrRoundTrip, KeepsUmlautsThroughWindows1252) {
    TDaten d = ExampleRecord();
    const std::string name = "Kläranlage Großbüttel – Becken Süd, 20 °C, µS, 5 €";
    // The UTF-8 literal is converted to single Windows-1252 bytes before it goes into the record,
    // and back to UTF-8 only for the comparison after reading.
    d.Kennung = Utf8ToCp1252(name);
    d.SondBez = Utf8ToCp1252("Süd-Ö");
    const std::string text = VyrFileText(d);
    EXPECT_NE(
        text.find("Kl\xE4ranlage Gro\xDF\x62\xFCttel \x96 Becken S\xFC\x64, 20 \xB0\x43, \xB5S, 5 \x80"),
        std::string::npos);
    TDaten back;
    ASSERT_EQ(ReadVyr(text, back).status, VyrReadStatus::Ok);
    EXPECT_EQ(Cp1252ToUtf8(back.Kennung.str()), name);
    EXPECT_EQ(Cp1252ToUtf8(back.SondBez.str()), "Süd-Ö");
}

// ---- Reader: the example, line ends, headers ---------------------------------------------

TEST(VyrReader, ReadsTheDocumentedExample) {
    TDaten d;
    const VyrReadResult r = ReadFixture("documented_example.vyr", d);
    ASSERT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Kennung.str(), "Becken 1");
    EXPECT_EQ(d.VersNr.str(), " 3");
    EXPECT_EQ(d.Temp, 12.3);
    EXPECT_EQ(d.Leitf, 850);
    // -1 comes back as the stored number, the same value the writer uses for a missing item.
    EXPECT_EQ(d.CS, -1);
    EXPECT_EQ(d.AnzWert, 3);
    EXPECT_EQ(d.T[3], 120);
    EXPECT_EQ(d.C[2], 2.31);
    EXPECT_EQ(d.E.Anf, 1);
    EXPECT_EQ(d.E.Ende, 3);
    EXPECT_FALSE(d.E.Flag);
}

TEST(VyrReader, ReadsLfLineEndsAndAMissingLastLineBreakLikeCrLf) {
    TDaten crlf, lf, open;
    ReadFixture("documented_example.vyr", crlf);
    const VyrReadResult a = ReadFixture("lf_line_ends.vyr", lf);
    const VyrReadResult b = ReadFixture("file_ending_without_line_break.vyr", open);
    EXPECT_EQ(a.status, VyrReadStatus::Ok);
    EXPECT_EQ(b.status, VyrReadStatus::Ok);
    EXPECT_EQ(a.header, "VYR5");
    for (const TDaten* d : {&lf, &open}) {
        // Writing each record again and comparing it with the CR LF reading shows that every item
        // was read the same way.
        EXPECT_EQ(VyrFileText(*d), VyrFileText(crlf));
        EXPECT_EQ(d->Kennung.str(), "Becken 1");
    }
}

// One header fixture with its expected status and first line. leitf and interv are only checked
// when the file is accepted.
struct HeaderCase {
    const char* file;
    VyrReadStatus status;
    const char* header;
    double leitf;   // after reading
    double interv;  // after reading, s
};

class VyrHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(VyrHeader, DecidesLayoutAndTimeUnit) {
    const HeaderCase& c = GetParam();
    TDaten d;
    d.Kennung = "unchanged";
    const VyrReadResult r = ReadFixture(c.file, d);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.header, c.header);
    // A rejected file must leave the record untouched, which the preset name shows.
    if (c.status == VyrReadStatus::NotVyr) {
        EXPECT_EQ(d.Kennung.str(), "unchanged");
        return;
    }
    EXPECT_EQ(d.Leitf, c.leitf);
    EXPECT_EQ(d.Interv, c.interv);
    EXPECT_EQ(d.Temp, 12.3);
    EXPECT_EQ(d.Volumen, 1500);
    EXPECT_EQ(d.Leistung, 22.5);  // the line after the volume when there is no conductivity
    EXPECT_EQ(d.SondBez.str(), "S1");
    EXPECT_EQ(d.AnzWert, 3);
    EXPECT_EQ(d.E.Ende, 3);
    EXPECT_EQ(r.stored.OC, 100);
}

// Each accepted first line, including an unknown suffix and "VYR5 " with a trailing blank, must
// give the same items. The match on "VYR" is case-sensitive, and an empty file is rejected with an
// empty header.
INSTANTIATE_TEST_SUITE_P(
    Table, VyrHeader,
    testing::Values(HeaderCase{"header_vyr1_minutes.vyr", VyrReadStatus::Ok, "VYR1", 1000, 30},
                    HeaderCase{"header_vyr2.vyr", VyrReadStatus::Ok, "VYR2", 1000, 60},
                    HeaderCase{"header_vyr3.vyr", VyrReadStatus::Ok, "VYR3", 1000, 60},
                    HeaderCase{"header_vyr4.vyr", VyrReadStatus::Ok, "VYR4", 1000, 60},
                    HeaderCase{"header_vyr_other.vyr", VyrReadStatus::Ok, "VYR-Test", 1000, 60},
                    HeaderCase{"header_vyr5_trailing_blank.vyr", VyrReadStatus::Ok, "VYR5 ", 1000, 60},
                    HeaderCase{"header_lowercase.vyr", VyrReadStatus::NotVyr, "vyr5", 0, 0},
                    HeaderCase{"empty.vyr", VyrReadStatus::NotVyr, "", 0, 0}),
    [](const testing::TestParamInfo<HeaderCase>& info) {
        // The test name is the fixture name up to its first dot.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(VyrReader, Version1TimesAreMinutes) {
    TDaten d;
    ASSERT_EQ(ReadFixture("header_vyr1_minutes.vyr", d).status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Interv, 30);
    EXPECT_EQ(d.T[1], 0);
    EXPECT_EQ(d.T[2], 30);
    EXPECT_EQ(d.T[3], 60);
}

TEST(VyrReader, RejectsWhatDoesNotBeginWithVYR) {
    TDaten d;
    // Too short, "VYR" not at the very start of the first line, and a leading NUL byte are all
    // rejected. The bare header is accepted and the rest reads as a file that ends early.
    EXPECT_EQ(ReadVyr("VY", d).status, VyrReadStatus::NotVyr);
    EXPECT_EQ(ReadVyr("Hallo\r\nVYR5\r\n", d).status, VyrReadStatus::NotVyr);
    EXPECT_EQ(ReadVyr(std::string("\0VYR5", 5), d).status, VyrReadStatus::NotVyr);
    EXPECT_EQ(ReadVyr("VYR", d).status, VyrReadStatus::Ok);  // the header alone: the rest ends early
}

TEST(VyrReader, DecidesOnTheFirstLineWithinItsFirstBytes) {
    // Longest accepted header, with CR LF and with LF alone: read in the layout without conductivity.
    const std::string longest = "VYR" + std::string(MaxHeaderLength - 3, 'x');
    for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
        TDaten d;
        const VyrReadResult r = ReadVyr(longest + end + "Name\r\n 1\r\n01.01.2020\r\n  12.3\r\n", d);
        EXPECT_EQ(r.status, VyrReadStatus::Ok);
        EXPECT_EQ(r.header, longest);
        EXPECT_EQ(d.Kennung.str(), "Name");
        EXPECT_EQ(d.Temp, 12.3);
    }

    // One byte more is no header; neither is a huge line that begins like one, nor NUL bytes. The
    // reader stops right after the limit instead of reading the whole line.
    struct CountingBuffer : std::streambuf {
        // A stream buffer over its own string. consumed() is the distance of the get pointer from
        // the start, that is, how many bytes ReadVyr took. bytes is initialised before the body
        // calls setg on it.
        explicit CountingBuffer(std::string text) : bytes(std::move(text)) {
            setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
        }
        std::size_t consumed() const { return static_cast<std::size_t>(gptr() - eback()); }
        std::string bytes;
    };
    // The inputs are a header one byte over the limit, a one-MiB line that starts with "VYR5", and
    // one MiB of NUL bytes or of 'V'. None of them ends its first line within the limit.
    for (const std::string& line : {longest + "x\r\n", "VYR5" + std::string(1 << 20, 'x'),
                                    std::string(1 << 20, '\0'), std::string(1 << 20, 'V')}) {
        CountingBuffer in(line);
        TDaten d;
        d.Kennung = "unchanged";
        const VyrReadResult r = ReadVyr(in, d);
        EXPECT_EQ(r.status, VyrReadStatus::NotVyr);
        // The reported header is the first MaxHeaderLength bytes, and at most two more bytes may
        // be consumed. This proves the reader stops at the limit instead of scanning the whole
        // megabyte.
        EXPECT_EQ(r.header, line.substr(0, MaxHeaderLength));
        EXPECT_LE(in.consumed(), MaxHeaderLength + 2);
        EXPECT_EQ(d.Kennung.str(), "unchanged");
    }
}

// ---- Reader: thinning and the stored range ------------------------------------------------

struct ThinningCase {
    // One generated file and what reading it must give. a and e are written into the file's range
    // lines, and anf and ende are the expected E.Anf and E.Ende after mapping.
    const char* name;
    int n;     // stored values
    int a, e;  // stored range
    int kept;  // AnzWert after reading
    int step;  // s
    int anf, ende;
};

class VyrThinning : public testing::TestWithParam<ThinningCase> {};

TEST_P(VyrThinning, KeepsEverySthValueAndMapsTheRange) {
    const ThinningCase& c = GetParam();
    TDaten d;
    const VyrReadResult r = ReadVyr(LongFile(c.n, c.a, c.e), d);
    ASSERT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(r.nMax, c.n);
    EXPECT_EQ(r.thinned, c.step > 1);
    EXPECT_EQ(d.AnzWert, c.kept);
    // After thinning, the interval is the stored interval times the step: step 3 gives 180 s.
    EXPECT_EQ(d.Interv, 60.0 * c.step);
    for (int i = 1; i <= d.AnzWert; ++i) {
        // Kept value i stands for stored value (i − 1)·step, counted from 0. With step 3, i = 4 is
        // j = 9, time 540 s and concentration 0.09.
        const int j = (i - 1) * c.step;  // the stored value that was kept
        EXPECT_EQ(d.T[i], 60.0 * j) << i;
        EXPECT_EQ(d.C[i], (j % 1000) / 100.0) << i;
        EXPECT_EQ(d.E.F[i], 1) << i;
        EXPECT_EQ(d.E.R[i], -0.5) << i;
    }
    // The table expects a thinned start of a / step + 1 in whole numbers (10/3 + 1 = 4, 188/2 + 1
    // = 95) and an end of e / step (240/3 = 80, 250/3 = 83), cut to the count. A start of 0
    // becomes 1. A start of 96 becomes 0 while 95 is kept. An end below the start sets the start
    // to 0.
    EXPECT_EQ(d.E.Anf, c.anf);
    EXPECT_EQ(d.E.Ende, c.ende);
    EXPECT_EQ(r.stored.OC, 100);  // the lines after the series are found
}

// The step is ⌈n / 100⌉ (101 → 2, 250 → 3, 301 → 4, 65535 → 656) and the kept count is ⌈n / step⌉
// (250 / 3 → 84, 301 / 4 → 76). At most 100 values are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, VyrThinning,
    testing::Values(ThinningCase{"n100_not_thinned", 100, 1, 100, 100, 1, 1, 100},
                    ThinningCase{"n101", 101, 1, 101, 51, 2, 1, 50},
                    ThinningCase{"n200", 200, 1, 200, 100, 2, 1, 100},
                    ThinningCase{"n250_range_10_240", 250, 10, 240, 84, 3, 4, 80},
                    ThinningCase{"n250_full_range", 250, 1, 250, 84, 3, 1, 83},
                    ThinningCase{"n300", 300, 0, 300, 100, 3, 1, 100},
                    ThinningCase{"n301", 301, 1, 301, 76, 4, 1, 75},
                    ThinningCase{"n65535", 65535, 1, 65535, 100, 656, 1, 99},
                    ThinningCase{"start_maps_to_96_is_0", 200, 190, 200, 100, 2, 0, 100},
                    ThinningCase{"start_maps_to_95_is_kept", 200, 188, 200, 100, 2, 95, 100},
                    ThinningCase{"start_96_unthinned_is_0", 100, 96, 100, 100, 1, 0, 100},
                    ThinningCase{"start_0_unthinned_is_1", 40, 0, 40, 40, 1, 1, 40},
                    ThinningCase{"end_cut_to_count", 40, 1, 90, 40, 1, 1, 40},
                    ThinningCase{"end_before_start", 40, 20, 10, 40, 1, 0, 10},
                    ThinningCase{"end_0", 40, 5, 0, 40, 1, 0, 0}),
    [](const testing::TestParamInfo<ThinningCase>& info) { return std::string(info.param.name); });

TEST(VyrReader, Count0ReadsNoValueLine) {
    TDaten d;
    const VyrReadResult r = ReadFixture("count_0.vyr", d);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(d.AnzWert, 0);
    EXPECT_EQ(d.E.Anf, 0);  // the end 0 is below the start of at least 1
    EXPECT_EQ(d.E.Ende, 0);
    EXPECT_EQ(r.stored.EE, 0.05);  // the flag, range and results are the lines after the count
    EXPECT_EQ(r.stored.OC, 100);
}

TEST(VyrReader, TakesTheCountAsUnsigned16Bit) {
    // A count line beyond 16 bits is read as unsigned: −1 gives 65535, as the second fixture
    // shows.
    TDaten d;
    VyrReadResult r = ReadFixture("count_65535_ends_early.vyr", d);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(r.nMax, 65535);
    EXPECT_TRUE(r.thinned);
    EXPECT_EQ(d.AnzWert, 100);  // ⌈65535 / 656⌉ values, the missing ones 0
    EXPECT_EQ(d.T[1], 0);
    EXPECT_EQ(d.C[1], 1);
    EXPECT_EQ(d.C[2], 0);
    EXPECT_EQ(d.Interv, 60.0 * 656);

    TDaten m;
    r = ReadFixture("count_minus_1.vyr", m);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(r.nMax, 65535);
}

// ---- Reader: read errors and files that end early -----------------------------------------

TEST(VyrReader, DecimalCommaIsAReadError) {
    TDaten d;
    // A number written with a decimal comma fails, sets its item to 0 and gives the ReadError
    // status.
    const VyrReadResult r = ReadFixture("decimal_comma.vyr", d);
    EXPECT_EQ(r.status, VyrReadStatus::ReadError);
    // The reader runs on to the end: everything else was read.
    EXPECT_EQ(d.Temp, 0);
    EXPECT_EQ(d.Volumen, 1500);
    EXPECT_EQ(d.AnzWert, 3);
    EXPECT_EQ(d.E.Ende, 3);
    EXPECT_EQ(r.stored.OC, 100);
}

TEST(VyrReader, NanAndInfAreNoNumbers) {
    TDaten d;
    // Only the failing value becomes 0, and reading goes on with the next value. The second
    // fixture is read into the same record.
    EXPECT_EQ(ReadFixture("nan_value.vyr", d).status, VyrReadStatus::ReadError);
    EXPECT_EQ(d.C[2], 0);
    EXPECT_EQ(d.C[3], 3);
    EXPECT_EQ(ReadFixture("inf_value.vyr", d).status, VyrReadStatus::ReadError);
}

TEST(VyrReader, AWholeNumberWithDecimalsIsAReadError) {
    TDaten d;
    EXPECT_EQ(ReadFixture("count_not_whole.vyr", d).status, VyrReadStatus::ReadError);
}

// One number token with its expected outcome. value is only checked when ok is set.
struct TokenCase {
    const char* name;
    const char* token;
    bool ok;
    double value;
};

class VyrNumberToken : public testing::TestWithParam<TokenCase> {};

TEST_P(VyrNumberToken, IsADecimalNumberOrAReadError) {
    const TokenCase& c = GetParam();
    TDaten d;
    // The three empty lines fill the text items, so the token lands on the temperature line. The
    // file then ends early, which alone would still be Ok, so the status depends only on the
    // token.
    const VyrReadResult r = ReadVyr(std::string("VYR5\r\n\r\n\r\n\r\n") + c.token + "\r\n", d);
    EXPECT_EQ(r.status == VyrReadStatus::Ok, c.ok);
    if (c.ok) {
        EXPECT_EQ(d.Temp, c.value);
    }
}

// Accepted forms are an optional sign, a point before or after the digits, and an exponent, with
// underflow reading as 0. Commas, nan, inf, overflow, hex, a lone point or sign, exponents without
// digits and trailing characters are read errors.
INSTANTIATE_TEST_SUITE_P(
    Table, VyrNumberToken,
    testing::Values(TokenCase{"plain", "12.3", true, 12.3}, TokenCase{"sign", "-1.000", true, -1},
                    TokenCase{"plus", "+4.5", true, 4.5}, TokenCase{"whole", "1500", true, 1500},
                    TokenCase{"point_first", ".5", true, 0.5}, TokenCase{"point_last", "5.", true, 5},
                    TokenCase{"exponent", "1.5e2", true, 150},
                    TokenCase{"exponent_signed", "15E-1", true, 1.5},
                    TokenCase{"underflow_is_zero", "1e-999", true, 0},
                    TokenCase{"leading_zeros", "000000000000000000000000012.5", true, 12.5},
                    TokenCase{"comma", "12,3", false, 0}, TokenCase{"nan", "nan", false, 0},
                    TokenCase{"inf", "inf", false, 0}, TokenCase{"minus_inf", "-inf", false, 0},
                    TokenCase{"overflow", "1e999", false, 0}, TokenCase{"hex", "0x10", false, 0},
                    TokenCase{"lone_point", ".", false, 0}, TokenCase{"lone_sign", "-", false, 0},
                    TokenCase{"exponent_without_digits", "1e", false, 0},
                    TokenCase{"two_points", "1.2.3", false, 0}, TokenCase{"letters", "abc", false, 0},
                    TokenCase{"trailing_garbage", "12.3x", false, 0}),
    [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(VyrReader, AVeryLongNumberIsAReadErrorNotACrash) {
    TDaten d;
    // A token longer than MaxNumberLength must fail cleanly. A token of exactly MaxNumberLength
    // characters, zeros followed by "1.5", is still read.
    const std::string digits(MaxNumberLength + 10, '1');
    EXPECT_EQ(ReadVyr("VYR5\r\n\r\n\r\n\r\n" + digits + "\r\n", d).status, VyrReadStatus::ReadError);
    const std::string zeros = std::string(MaxNumberLength - 3, '0') + "1.5";
    EXPECT_EQ(ReadVyr("VYR5\r\n\r\n\r\n\r\n" + zeros + "\r\n", d).status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Temp, 1.5);
}

TEST(VyrReader, AFileThatEndsEarlyReadsZerosAndEmptyTexts) {
    TDaten d;
    d.Kennung = "old";
    d.Temp = 5;
    // Reading resets items that the file does not reach, so the old name and temperature are gone.
    VyrReadResult r = ReadFixture("header_only.vyr", d);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Kennung.str(), "");
    EXPECT_EQ(d.Temp, 0);
    EXPECT_EQ(d.AnzWert, 0);
    EXPECT_EQ(d.E.Anf, 0);

    TDaten v;
    r = ReadFixture("ends_in_values.vyr", v);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(v.AnzWert, 5);  // the count stands; the missing values are 0
    EXPECT_EQ(v.C[2], 2);
    EXPECT_EQ(v.C[3], 0);
    EXPECT_EQ(v.E.Anf, 0);
    // The results lines are never reached, so the stored results stay 0.
    EXPECT_EQ(r.stored.OC, 0);

    TDaten f;
    r = ReadFixture("ends_after_flag.vyr", f);
    EXPECT_EQ(r.status, VyrReadStatus::Ok);
    EXPECT_EQ(f.AnzWert, 3);
    EXPECT_EQ(f.E.Anf, 0);  // start 0 → 1, end 0 < 1 → start 0
    EXPECT_EQ(f.E.Ende, 0);
}

TEST(VyrReader, TellsAFileThatEndsEarlyOrHasAnImpossibleCount) {
    // damaged marks a file that ends before all its lines or has an impossible count, yet the
    // status stays Ok. A complete file, one without a final line break, and one with count 0 are
    // not damaged.
    for (const auto& [name, damaged] :
         {std::pair{"documented_example.vyr", false}, std::pair{"file_ending_without_line_break.vyr", false},
          std::pair{"count_0.vyr", false}, std::pair{"header_only.vyr", true},
          std::pair{"ends_in_values.vyr", true}, std::pair{"ends_after_flag.vyr", true},
          std::pair{"count_65535_ends_early.vyr", true}, std::pair{"count_minus_1.vyr", true}}) {
        TDaten d;
        const VyrReadResult r = ReadFixture(name, d);
        EXPECT_EQ(r.status, VyrReadStatus::Ok) << name;
        EXPECT_EQ(r.damaged, damaged) << name;
    }
    TDaten d;
    // Sixty bytes of a default file end inside the fixed lines.
    EXPECT_TRUE(ReadVyr(VyrFileText(TDaten()).substr(0, 60), d).damaged);
    EXPECT_FALSE(ReadVyr(VyrFileText(TDaten()), d).damaged);
}

TEST(VyrReader, KeepsTheFirst80CharactersOfAPlantName) {
    TDaten d;
    ASSERT_EQ(ReadFixture("kennung_100_chars.vyr", d).status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Kennung.size(), 80u);
    // "K" plus 79 digits gives the 80 characters that are kept.
    EXPECT_EQ(d.Kennung.str(), ("K" + std::string("0123456789") + "0123456789" + "0123456789" + "0123456789" +
                                "0123456789" + "0123456789" + "0123456789" + "012345678"));
    EXPECT_EQ(d.VersNr.str(), " 1");  // the rest of the long line was skipped
    EXPECT_EQ(d.Temp, 12.3);
}

TEST(VyrReader, CutsTextItemsToTheirCapacity) {
    TDaten d;
    // The test number keeps 2 characters, the date 10 and the probe name 6. The numeric lines are
    // zeros, so only the cut texts matter here.
    ReadVyr("VYR5\r\nName\r\n123\r\n29.05.2019 Mittwoch\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\nSonde 12\r\n",
            d);
    EXPECT_EQ(d.VersNr.str(), "12");
    EXPECT_EQ(d.Datum.str(), "29.05.2019");
    EXPECT_EQ(d.SondBez.str(), "Sonde ");
}

TEST(VyrReader, ReadsUmlautsAsWindows1252Bytes) {
    TDaten d;
    ASSERT_EQ(ReadFixture("umlauts_cp1252.vyr", d).status, VyrReadStatus::Ok);
    EXPECT_EQ(Cp1252ToUtf8(d.Kennung.str()), "Kläranlage Großbüttel – Becken Süd, 20 °C, 5 €");
    EXPECT_EQ(d.SondBez.str(),
              "S\xFC"
              "d");
}

TEST(VyrReader, AnEmptyNumericLineShiftsTheLaterItems) {
    // The temperature line is empty: its number comes from the volume line, and so on.
    TDaten d;
    const VyrReadResult r = ReadFixture("empty_numeric_line.vyr", d);
    EXPECT_EQ(d.Temp, 1500);
    EXPECT_EQ(d.Volumen, 850);
    EXPECT_EQ(d.Leitf, 22.5);
    EXPECT_EQ(d.Leistung, 4.8);
    EXPECT_EQ(d.EBT, 900);
    EXPECT_EQ(d.QL, -1);
    EXPECT_EQ(d.SondBez.str(), "    60");           // every later item one line late
    EXPECT_EQ(r.status, VyrReadStatus::ReadError);  // "S1" where the saturation value should be
}

TEST(VyrReader, AValueLineWithThreeNumbersTakesTheFourthFromTheNextLine) {
    TDaten d;
    // The status is not checked. Only the shifted values are checked.
    ReadFixture("value_line_three_numbers.vyr", d);
    EXPECT_EQ(d.C[1], 1);
    EXPECT_EQ(d.E.R[1], 60);  // the time of the next line
    EXPECT_EQ(d.T[2], 120);   // the line after it is the second value
}

// Only CR LF or a lone LF ends a line, so a CR on its own stays inside the name.
TEST(VyrReader, ALoneCrBelongsToTheText) {
    TDaten d;
    ASSERT_EQ(ReadFixture("text_with_lone_cr.vyr", d).status, VyrReadStatus::Ok);
    EXPECT_EQ(d.Kennung.str(), "Becken\r1");
    EXPECT_EQ(d.Temp, 12.3);
}

TEST(VyrReader, MapsStoredRanges) {
    TDaten a;
    ReadFixture("range_0_0.vyr", a);
    EXPECT_EQ(a.E.Anf, 0);
    EXPECT_EQ(a.E.Ende, 0);
    TDaten b;
    ReadFixture("range_end_beyond_values.vyr", b);
    EXPECT_EQ(b.E.Anf, 2);
    EXPECT_EQ(b.E.Ende, 3);
}

// Reading writes only the entries up to the count (3 here) and index 0. Entry 50 keeps the value
// set before reading, while index 0 is set to 0.
TEST(VyrReader, KeepsTheColumnsAboveTheKeptValues) {
    TDaten d;
    d.C[50] = 7.5;
    d.E.F[50] = 7.4;
    ReadFixture("documented_example.vyr", d);
    EXPECT_EQ(d.C[50], 7.5);
    EXPECT_EQ(d.E.F[50], 7.4);
    EXPECT_EQ(d.C[0], 0);
}

TEST(VyrReader, SurvivesGarbage) {
    std::string bytes = "VYR5\r\n";
    // A fixed pattern of bytes, not random, so the test always reads the same input.
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    TDaten d;
    const VyrReadResult r = ReadVyr(bytes, d);
    // The header is valid, so the file is never rejected as not VYR. Whatever the bytes say, the
    // count stays within the record's capacity.
    EXPECT_NE(r.status, VyrReadStatus::NotVyr);
    EXPECT_LE(d.AnzWert, MaxCCnt);
}

}  // namespace
