/*
 * Evaluates multi-probe test files for vyr-eval and builds them from measurement files.
 * EvaluateTestFile reads a test, can replace every probe's range, and evaluates it. TestJsonLine
 * and TestTextReport turn that TestFileEvaluation into a JSON line or a German table, and
 * PrintTestFile chooses between them and the error stream. The table helpers measure width in code
 * points so that umlauts and "…" still line up, and JsonObject builds objects from values that are
 * already JSON. ParseCombineArguments and RunCombine form the separate --combine path, which
 * overwrites only an existing file that begins like a test file.
 */
#include "TestEval.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "Evaluate.h"
#include "Json.h"
#include "MessageText.h"
#include "Quantities.h"
#include "QuantityJson.h"
#include "RegularFile.h"
#include "TestFromVyrFiles.h"
#include "TestKeys.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

// ---- Table text ---------------------------------------------------------------------------

// A number with `decimals` decimals and the decimal comma of the German settings; "-" when it
// cannot be computed.
std::string Decimal(const std::optional<double>& value, int decimals) {
    // A missing value gives "-" before any formatting, so the table shows a dash rather than a
    // number.
    if (!value) return "-";
    // In fixed notation the largest double needs over 300 digits before the point, plus the
    // decimals, and the buffer holds that. Any failure of to_chars still falls back to "-".
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, decimals);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("-");
    // The comma replaces the point after formatting, e.g. 3.14159 with 2 decimals becomes "3.14"
    // and then "3,14"; a minus sign stays.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Characters (code points) of UTF-8 text, for aligning columns.
std::size_t DisplayWidth(std::string_view utf8) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Güte" has 5 bytes
    // but a width of 4.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads with blanks up to `width` code points, on the left for right-aligned numbers; text that is
// already wider is returned whole, not cut.
std::string Padded(std::string_view utf8, std::size_t width, bool right) {
    const std::size_t w = DisplayWidth(utf8);
    const std::string pad(w < width ? width - w : 0, ' ');
    return right ? pad + std::string(utf8) : std::string(utf8) + pad;
}

// Rows of cells printed in columns, two blanks apart; `right` tells which columns are numbers.
// The last cell of a row with fewer cells spans the remaining columns, left-aligned.
std::string Columns(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
    // There is one width per flag in `right`, so the number of columns comes from `right` and not
    // from the rows.
    std::vector<std::size_t> widths(right.size(), 0);
    for (const auto& row : rows) {
        // A full row sets every column's width. A shorter row sets only the columns before its
        // last cell, so {"P1", "kein Ergebnis"} widens the name column alone and its text leaves
        // the first value column untouched.
        const std::size_t aligned = row.size() < widths.size() ? row.size() - 1 : widths.size();
        for (std::size_t c = 0; c < aligned; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line = "  ";
        // Cells beyond the number of columns are dropped.
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            if (c) line += "  ";
            const bool spanning = row.size() < widths.size() && c + 1 == row.size();
            // The spanning cell is written without padding, so it may run past the columns that
            // follow it.
            line += spanning ? row[c] : Padded(row[c], widths[c], right[c]);
        }
        // Strips the padding blanks after the last cell, so each line ends at its text.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string TestValue(const std::optional<double>& value, int decimals, std::string_view unit) {
    // A missing test value is spelled out; a present one gets its unit after a blank.
    if (!value) return "keine Angabe";
    return Decimal(value, decimals) + " " + std::string(unit);
}

// A value of the test's summary as the table shows it.
std::string SummaryValue(const QuantityInfo& info, const TestSummary& s) {
    // A range needs the info's function. Without that function, or without a result, the cell is
    // "-"; otherwise it reads e.g. "1,20 … 1,45".
    if (info.form == QuantityForm::Range) {
        const auto range = info.rangeOfTest ? info.rangeOfTest(s) : std::nullopt;
        return range ? Decimal(range->first, info.tableDecimals) + " … " +
                           Decimal(range->second, info.tableDecimals)
                     : std::string("-");
    }
    const std::optional<double> value = ValueOf(info, s);
    // A count is shown as a whole number without a decimal comma; the cast cuts off any fraction.
    if (info.form == QuantityForm::Count) return value ? std::to_string(static_cast<long long>(*value)) : "-";
    // Other values are scaled by shownScale before formatting, e.g. 0.25 with a scale of 100 and
    // one decimal reads "25,0".
    return Decimal(value ? std::optional<double>(*value * info.shownScale) : std::nullopt,
                   info.tableDecimals);
}

// "Hinweise: keine", or "Hinweise" and a line for each note.
std::string NotesText(const std::vector<Message>& notes) {
    // Each note passes through MessageTexts and then TerminalText, so a note's text cannot put
    // control characters on the terminal.
    if (notes.empty()) return "Hinweise: keine\n";
    std::string text = "Hinweise\n";
    for (const std::string& note : MessageTexts(notes))
        text += "  " + TerminalText(note) + "\n";
    return text;
}

// The block of the evaluation by ASCE/EWRI 2-06: each probe's KLa20 and C*∞20, the test's values
// (the pressure with its source) and the notes of this evaluation.
std::string AsceText(const MultiProbeTest& t, const TestEvaluation& result) {
    // Builds two tables: one row per probe under a heading row and a unit row, then the test's
    // ASCE values as caption, value and unit.
    const AsceSummary& a = result.summary.asce;
    std::vector<std::vector<std::string>> probes;
    std::vector<std::string> heading = {"Sonde"};
    std::vector<std::string> units = {""};
    for (const Quantity q : AsceProbeQuantities()) {
        heading.emplace_back(ShortCaption(InfoOf(q)));
        units.emplace_back(InfoOf(q).unit);
    }
    probes.push_back(heading);
    probes.push_back(units);
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        // As in the probe table: a probe without a fit is named so; one whose fit gives the test
        // no result (it did not converge) shows "-".
        std::vector<std::string> cells = {TerminalText(t.probes[i].name)};
        // result.probes and a.probeValues are both read at every index of t.probes, so each must
        // have an entry for every probe.
        if (!result.probes[i].fit) {
            // A single cell after the name makes this row shorter than the heading, so Columns
            // lets it span the value columns.
            cells.emplace_back(t.probes[i].included ? "kein Ergebnis" : "ausgeschlossen");
        } else {
            for (const Quantity q : AsceProbeQuantities()) {
                const QuantityInfo& info = InfoOf(q);
                cells.push_back(Decimal(ValueOf(info, a.probeValues[i]), info.tableDecimals));
            }
        }
        probes.push_back(cells);
    }
    // The name column is left-aligned and every quantity column is right-aligned.
    std::vector<bool> right(1 + AsceProbeQuantities().size(), true);
    right[0] = false;

    std::vector<std::vector<std::string>> rows;
    for (const Quantity q : AsceSummaryQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        std::string unit(info.unit);
        // Only the pressure's unit carries its source, in brackets after the unit.
        if (q == Quantity::AscePressure)
            unit += " (" + std::string(PressureSourceName(a.pressureSource)) + ")";
        rows.push_back({std::string(info.caption), SummaryValue(info, result.summary), unit});
    }
    // Blank lines separate the probe table, the summary and the notes under the title.
    return "ASCE/EWRI 2-06\n" + Columns(probes, right) + "\n" + Columns(rows, {false, true, false}) + "\n" +
           NotesText(a.notes);
}

// ---- JSON ---------------------------------------------------------------------------------

class JsonObject {
  public:
    // The value goes in unchanged, so it must already be JSON: a JsonString, a number,
    // "true"/"false", "null" or another object's Close(). The first key opens the brace, and each
    // later key is preceded by ", ".
    void Key(std::string_view name, const std::string& value) {
        text_ += text_.empty() ? "{\"" : ", \"";
        text_ += name;
        text_ += "\": ";
        text_ += value;
    }
    // With no key the result is "{}". Close leaves the text as it is, so it may be called again.
    std::string Close() const { return (text_.empty() ? "{" : text_) + "}"; }

  private:
    std::string text_;
};

// A probe's values stand with every fit, also one that did not converge and so gives the test no
// result (`valid` false).
// Its values by ASCE/EWRI 2-06 stand last, null for a probe that is not among the test's k.
std::string ProbeJson(const ProbeSeries& p, const ProbeEvaluation& e,
                      const std::optional<AsceProbeValues>& asce) {
    // A probe without a fit gets null for every quantity, but its notes, its fit group and its
    // ASCE object are still written.
    const bool fitted = e.fit.has_value();
    JsonObject o;
    o.Key("name", JsonString(p.name));
    o.Key("position", JsonString(p.position));
    o.Key("values", std::to_string(p.values.size()));
    o.Key("from", std::to_string(p.from));
    o.Key("to", std::to_string(p.to));
    o.Key("included", p.included ? "true" : "false");
    o.Key("reason", JsonString(p.reason));
    o.Key("valid", e.valid ? "true" : "false");
    // These keys follow the order of ProbeJsonQuantities, after the fixed keys.
    for (const Quantity q : ProbeJsonQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        o.Key(info.jsonKey, fitted ? QuantityJson(info, ValueOf(info, e)) : std::string("null"));
    }
    o.Key("notes", JsonNoteTexts(e.notes));
    o.Key("note_codes", JsonNoteCodes(e.notes));
    // "fit" is an object only when the evaluation has a fit quality; FitJson reads that quality
    // from the evaluation.
    o.Key("fit", e.quality ? FitJson(e) : std::string("null"));
    JsonObject standard;
    // ValueOf on an empty optional gives no value, so every key of a probe that is not among the
    // test's k is null.
    for (const Quantity q : AsceProbeQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        standard.Key(info.jsonKey, QuantityJson(info, ValueOf(info, asce)));
    }
    o.Key("asce", standard.Close());
    return o.Close();
}

// Writes the summary's quantities in the order of TestSummaryJsonQuantities, each in its own form
// through TestQuantityJson, then the test's notes as texts and as codes.
std::string SummaryJson(const TestSummary& s) {
    JsonObject o;
    for (const Quantity q : TestSummaryJsonQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        o.Key(info.jsonKey, TestQuantityJson(info, s));
    }
    o.Key("notes", JsonNoteTexts(s.notes));
    o.Key("note_codes", JsonNoteCodes(s.notes));
    return o.Close();
}

// The test's evaluation by ASCE/EWRI 2-06; the pressure's source follows the pressure.
std::string AsceJson(const TestSummary& s) {
    JsonObject o;
    for (const Quantity q : AsceSummaryQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        o.Key(info.jsonKey, TestQuantityJson(info, s));
        // "pressure_source" goes in right after the pressure's key, so the two stand together in
        // the object.
        if (q == Quantity::AscePressure)
            o.Key("pressure_source", JsonString(PressureSourceName(s.asce.pressureSource)));
    }
    // These are the notes of the ASCE evaluation, not those of the summary.
    o.Key("notes", JsonNoteTexts(s.asce.notes));
    o.Key("note_codes", JsonNoteCodes(s.asce.notes));
    return o.Close();
}

// Whether an existing file may be replaced by a test file: it begins as one (after an optional
// byte-order mark and white space comes "{"). A test file saved wrongly (UTF-16, a list) is
// someone's other file as far as replacing it goes.
bool IsReplaceableTestFile(const std::string& file) {
    // Only the first 4096 bytes are read. A file that cannot be read counts as not replaceable, so
    // it is left alone.
    std::optional<std::string> head = ReadFileStart(PathFromUtf8(file), 4096);
    if (!head) return false;
    std::string_view start = *head;
    // Only a UTF-8 byte-order mark is skipped. A UTF-16 mark stays in front of the "{", so such a
    // file is refused.
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    // An empty file, a file of blanks only, or one with more than 4096 bytes of white space before
    // "{" also gives false.
    return first != std::string_view::npos && start[first] == '{';
}

}  // namespace

TestFileEvaluation EvaluateTestFile(const std::string& file, const std::optional<RangeArgument>& range) {
    TestFileEvaluation e;
    e.file = file;
    // On failure `read` holds the reader's message and `result` keeps its default, so callers
    // check readable() before using the result.
    e.read = ReadTestFile(file);
    if (!e.readable()) return e;
    if (range) {
        // Each probe's range is corrected against that probe's own count. "--range 5-40" gives 5 …
        // 30 on a probe of 30 values and 5 … 40 on a probe of 50 values.
        for (ProbeSeries& p : e.read->probes) {
            const ValueRange r = CorrectedRange({range->from, range->to}, static_cast<int>(p.values.size()));
            p.from = r.Anf;
            p.to = r.Ende;
        }
    }
    // The test is evaluated after the ranges are replaced, so the new ranges are the ones fitted
    // and the ones the outputs report as from and to.
    e.result = EvaluateTest(*e.read);
    return e;
}

std::string TestJsonLine(const TestFileEvaluation& e) {
    JsonObject o;
    o.Key("file", JsonString(e.file));
    // An unreadable file still gives one line, holding only "file" and "error".
    if (!e.readable()) {
        o.Key("error", JsonString(MessageText(e.read.error())));
        return o.Close();
    }
    const MultiProbeTest& t = *e.read;
    const TestData& d = t.data;
    o.Key("format", JsonString(TestFileFormat));
    o.Key("version", std::to_string(TestFileVersion));
    for (const TestKey& k : TestKeys())
        o.Key(k.key, k.IsValue() ? JsonNumber(d.*k.value) : JsonString(d.*k.text));
    std::string probes = "[";
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        if (i) probes += ", ";
        // Each probe is paired with the result and the ASCE values at the same index.
        probes += ProbeJson(t.probes[i], e.result.probes[i], e.result.summary.asce.probeValues[i]);
    }
    o.Key("probes", probes + "]");
    o.Key("summary", SummaryJson(e.result.summary));
    o.Key("asce", AsceJson(e.result.summary));
    return o.Close();
}

std::string TestTextReport(const TestFileEvaluation& e) {
    std::ostringstream out;
    const auto row = [&out](std::string_view label, const std::string& value) {
        // An empty value prints the label alone. Otherwise the label is padded to 17 code points
        // so that the values line up.
        out << (value.empty() ? std::string(label) : Padded(label, 17, false) + value) << "\n";
    };
    // Texts of the file and its name may hold control characters: none reaches the terminal.
    row("Datei", TerminalText(e.file));
    // The test is dereferenced without a check, so the caller must pass a readable evaluation, as
    // PrintTestFile does.
    const MultiProbeTest& t = *e.read;
    const TestData& d = t.data;
    row("Format", std::string(TestFileFormat) + ", Version " + std::to_string(TestFileVersion));
    for (const TestKey* k : TableTestKeys(false))
        row(k->tableCaption, TerminalText(d.*k->text));
    for (const TestKey* k : TableTestKeys(true)) {
        const std::optional<double>& v = d.*k->value;
        // A key with a tableNotAboveZero text shows that text instead of a value that is missing,
        // zero or negative.
        row(k->tableCaption, k->tableNotAboveZero.empty() || (v && *v > 0)
                                 ? TestValue(v, k->tableDecimals, k->unit)
                                 : std::string(k->tableNotAboveZero));
    }
    row("Sonden", std::to_string(t.probes.size()));
    out << "\n";

    std::vector<std::vector<std::string>> table;
    std::vector<std::string> heading = {"Sonde", "Position", "Werte", "Bereich"};
    for (const Quantity q : ProbeTableQuantities())
        heading.emplace_back(ShortCaption(InfoOf(q)));
    // Half the 95 % interval of the probe's fit of α·kLa20.
    const QuantityInfo& kLa20 = InfoOf(ProbeTableInterval);
    heading.push_back(std::string(kLa20.caption) + " ± 95 %");
    table.push_back(heading);
    std::vector<std::string> units = {"", "", "", ""};
    for (const Quantity q : ProbeTableQuantities())
        units.emplace_back(InfoOf(q).unit);
    units.emplace_back(kLa20.unit);
    table.push_back(units);
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        const ProbeSeries& p = t.probes[i];
        const ProbeEvaluation& pe = e.result.probes[i];
        std::vector<std::string> cells = {TerminalText(p.name), TerminalText(p.position),
                                          std::to_string(p.values.size()),
                                          std::to_string(p.from) + " … " + std::to_string(p.to)};
        if (pe.fit) {
            for (const Quantity q : ProbeTableQuantities()) {
                const QuantityInfo& info = InfoOf(q);
                cells.push_back(Decimal(ValueOf(info, pe), info.tableDecimals));
            }
            const std::optional<Uncertainty> u = UncertaintyOf(kLa20, pe);
            cells.push_back(
                Decimal(u ? std::optional<double>(u->halfWidth) : std::nullopt, kLa20.tableDecimals));
        } else {
            // As in AsceText, this single cell spans the value columns.
            cells.emplace_back(p.included ? "kein Ergebnis" : "ausgeschlossen");
        }
        table.push_back(cells);
    }
    // Name and position are left-aligned. The count, the range, each quantity and the interval are
    // right-aligned, which makes the 4 + n + 1 columns of the heading.
    std::vector<bool> right = {false, false, true, true};
    right.resize(4 + ProbeTableQuantities().size() + 1, true);
    out << "Sonden\n" << Columns(table, right);

    bool probeNotes = false;
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        // Each probe's own notes come first, then its quality notes. The heading is printed once,
        // before the first note of any probe.
        std::vector<Message> notes = e.result.probes[i].notes;
        notes.insert(notes.end(), e.result.probes[i].qualityNotes.begin(),
                     e.result.probes[i].qualityNotes.end());
        for (const std::string& note : MessageTexts(notes)) {
            if (!probeNotes) out << "\nHinweise der Sonden\n";
            probeNotes = true;
            out << "  " << TerminalText(t.probes[i].name) << ": " << TerminalText(note) << "\n";
        }
    }

    const TestSummary& s = e.result.summary;
    std::vector<std::vector<std::string>> summary;
    for (const Quantity q : TestSummaryTableQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        summary.push_back({std::string(info.caption), SummaryValue(info, s), std::string(info.unit)});
    }
    // Uses the same three columns as the ASCE summary: caption, right-aligned value, unit.
    out << "\nVersuch\n" << Columns(summary, {false, true, false}) << "\n";
    out << NotesText(s.notes);
    out << "\n" << AsceText(t, e.result);
    return out.str();
}

bool PrintTestFile(const std::string& file, const EvalOptions& options, bool& first, std::ostream& out,
                   std::ostream& err) {
    // The file is evaluated in either mode. In JSON mode an unreadable file goes to `out` as an
    // error line, not to `err`.
    const TestFileEvaluation e = EvaluateTestFile(file, options.range);
    if (options.json) {
        out << TestJsonLine(e) << '\n';
    } else if (e.readable()) {
        // `first` changes only when a table is printed, so a failed file in between adds no blank
        // line.
        if (!first) out << "\n";
        out << TestTextReport(e);
        first = false;
    } else {
        err << "vyr-eval: " << TerminalText(file) << ": " << TerminalText(MessageText(e.read.error()))
            << "\n";
    }
    return e.readable();
}

CombineParse ParseCombineArguments(const std::vector<std::string>& args, CombineOptions& options,
                                   std::string& message) {
    bool combine = false;
    bool optionsEnded = false;
    std::vector<std::string> rest;
    std::string other;  // the first option besides --combine
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options count only before "--". After it every argument is a file, "--combine" included.
        if (!optionsEnded && a == "--combine") {
            // The output name is whatever argument comes next, e.g. "--combine -x" writes to "-x".
            // A second --combine, or none following it, is a usage error.
            if (combine || i + 1 >= args.size()) {
                message = combine ? "--combine steht doppelt." : "--combine braucht eine Ausgabedatei.";
                return CombineParse::Usage;
            }
            combine = true;
            options.output = args[++i];
        } else if (!optionsEnded && a.rfind("--combine=", 0) == 0) {
            if (combine) {
                message = "--combine steht doppelt.";
                return CombineParse::Usage;
            }
            combine = true;
            // Takes what follows the 10 characters of "--combine=", e.g. "out.vyrm". An empty name
            // is caught after the loop.
            options.output = a.substr(10);
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help" || a == "--version")) {
            // Returns at once, even after --combine, so help and version go to the evaluation's
            // parser.
            return CombineParse::NotCombine;  // the usage or the version says it all
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            // Other options are only remembered here; they are reported only when --combine is
            // present.
            if (other.empty()) other = a;
        } else {
            // A lone "-" and every argument that does not start with '-' are measurement files.
            rest.push_back(a);
        }
    }
    // Without --combine nothing is reported, whatever else was found.
    if (!combine) return CombineParse::NotCombine;
    // The checks run in this order, so an extra option is reported before a missing output or
    // missing files.
    if (!other.empty()) {
        message = "--combine verträgt sich nicht mit \"" + other + "\".";
        return CombineParse::Usage;
    }
    if (options.output.empty()) {
        message = "--combine braucht eine Ausgabedatei.";
        return CombineParse::Usage;
    }
    if (rest.empty()) {
        message = "keine Messdatei angegeben.";
        return CombineParse::Usage;
    }
    options.files = std::move(rest);
    return CombineParse::Run;
}

int RunCombine(const CombineOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path output = PathFromUtf8(options.output);
    std::error_code ec;
    // The checks guard only an existing output; a new file is simply created. When exists fails,
    // ec is set and the output counts as not existing.
    if (fs::exists(output, ec)) {
        // OUT would be replaced: never a measurement file, least of all one being combined.
        for (const std::string& file : options.files) {
            // equivalent compares the files themselves, so another spelling of an input's path is
            // caught too. A pair that cannot be compared counts as different.
            if (fs::equivalent(output, PathFromUtf8(file), ec)) {
                err << "vyr-eval: " << TerminalText(options.output)
                    << " ist zugleich eine der Messdateien.\n";
                return 2;
            }
        }
        // An existing file may be replaced only if it begins with "{", as a test file does.
        if (!IsReplaceableTestFile(options.output)) {
            err << "vyr-eval: " << TerminalText(options.output)
                << " ist keine Versuchsdatei und wird nicht überschrieben.\n";
            return 2;
        }
    }
    // Input files are read and combined only after the output checks pass, so a refused output
    // reads no measurement file.
    const Outcome<MultiProbeTest> combined = TestFromVyrFiles(options.files);
    if (!combined) {
        err << "vyr-eval: " << TerminalText(MessageText(combined.error())) << "\n";
        return 1;
    }
    if (const Outcome<void> written = WriteTestFile(*combined, options.output); !written) {
        err << "vyr-eval: " << TerminalText(options.output) << ": "
            << TerminalText(MessageText(written.error())) << "\n";
        return 1;
    }
    // Success is reported on `out` with the number of probes in the written test.
    out << TerminalText(options.output) << ": Versuch mit " << combined->probes.size()
        << " Sonden geschrieben.\n";
    return 0;
}
