#include "TestEval.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "Evaluate.h"
#include "Json.h"
#include "MessageText.h"
#include "RegularFile.h"
#include "ResultRows.h"
#include "TestFromVyrFiles.h"
#include "TestKeys.h"
#include "Utf8.h"

namespace fs = std::filesystem;

namespace {

fs::path PathFromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// ---- Table text ---------------------------------------------------------------------------

// A number with `decimals` decimals and the decimal comma of the German settings; "-" when it
// cannot be computed.
std::string Decimal(const std::optional<double>& value, int decimals) {
    if (!value) return "-";
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, *value, std::chars_format::fixed, decimals);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("-");
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// Characters (code points) of UTF-8 text, for aligning columns.
std::size_t DisplayWidth(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(std::string_view utf8, std::size_t width, bool right) {
    const std::size_t w = DisplayWidth(utf8);
    const std::string pad(w < width ? width - w : 0, ' ');
    return right ? pad + std::string(utf8) : std::string(utf8) + pad;
}

// Rows of cells printed in columns, two blanks apart; `right` tells which columns are numbers.
// The last cell of a row with fewer cells spans the remaining columns, left-aligned.
std::string Columns(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
    std::vector<std::size_t> widths(right.size(), 0);
    for (const auto& row : rows) {
        const std::size_t aligned = row.size() < widths.size() ? row.size() - 1 : widths.size();
        for (std::size_t c = 0; c < aligned; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line = "  ";
        for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            if (c) line += "  ";
            const bool spanning = row.size() < widths.size() && c + 1 == row.size();
            line += spanning ? row[c] : Padded(row[c], widths[c], right[c]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string TestValue(const std::optional<double>& value, int decimals, std::string_view unit) {
    if (!value) return "keine Angabe";
    return Decimal(value, decimals) + " " + std::string(unit);
}

// The result rows of a probe in the table, by their caption in ResultRows(); C* gets a short
// heading.
struct ProbeColumn {
    std::string_view caption;
    std::string_view heading;
};
constexpr std::array<ProbeColumn, 7> kProbeColumns{{{"α·kLa", "α·kLa"},
                                                    {"α·kLa20", "α·kLa20"},
                                                    {"C0", "C0"},
                                                    {"CS,p*,t (C*)", "C*"},
                                                    {"E.E.", "E.E."},
                                                    {"α·SOTR", "α·SOTR"},
                                                    {"tA/t90", "tA/t90"}}};

const ResultRow& RowByCaption(std::string_view caption) {
    for (const ResultRow& row : ResultRows()) {
        if (row.caption == caption) return row;
    }
    return ResultRows().front();
}

// ---- JSON ---------------------------------------------------------------------------------

class JsonObject {
  public:
    void Key(std::string_view name, const std::string& value) {
        text_ += text_.empty() ? "{\"" : ", \"";
        text_ += name;
        text_ += "\": ";
        text_ += value;
    }
    std::string Close() const { return (text_.empty() ? "{" : text_) + "}"; }

  private:
    std::string text_;
};

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string s = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) s += ", ";
        s += JsonString(texts[i]);
    }
    return s + "]";
}

// A probe's values stand with every fit, also one that did not converge and so gives the test no
// result (`valid` false).
std::string ProbeJson(const ProbeSeries& p, const ProbeEvaluation& e) {
    const bool fitted = e.fit.has_value();
    const auto result = [fitted](double v) { return fitted ? JsonNumber(v) : std::string("null"); };
    const auto optional = [fitted](const std::optional<double>& v) {
        return fitted ? JsonNumber(v) : std::string("null");
    };
    JsonObject o;
    o.Key("name", JsonString(p.name));
    o.Key("position", JsonString(p.position));
    o.Key("values", std::to_string(p.values.size()));
    o.Key("from", std::to_string(p.from));
    o.Key("to", std::to_string(p.to));
    o.Key("included", p.included ? "true" : "false");
    o.Key("reason", JsonString(p.reason));
    o.Key("valid", e.valid ? "true" : "false");
    o.Key("C0", result(e.q.C0));
    o.Key("CX", result(e.q.CX));
    o.Key("KLA", result(e.q.kLa));
    o.Key("KLA20", optional(e.q.kLa20));
    o.Key("EE", result(e.q.EE));
    o.Key("SOTR", optional(e.q.SOTR));
    o.Key("TAT90", optional(e.q.tAt90Report));
    o.Key("notes", JsonStrings(e.notes));
    o.Key("fit", e.quality ? FitJson(*e.quality, e.q, e.uncertainties, e.qualityNotes) : std::string("null"));
    return o.Close();
}

std::string SummaryJson(const TestSummary& s) {
    JsonObject o;
    o.Key("probes", std::to_string(s.probes));
    o.Key("KLA20_mean", JsonNumber(s.kLa20Mean));
    o.Key("KLA20_sd", JsonNumber(s.kLa20Sd));
    o.Key("KLA20_cv", JsonNumber(s.kLa20Cv));
    o.Key("KLA20_min", JsonNumber(s.kLa20Min));
    o.Key("KLA20_max", JsonNumber(s.kLa20Max));
    o.Key("KLA20_ci95",
          s.kLa20Ci95 ? "[" + JsonNumber(s.kLa20Ci95->first) + ", " + JsonNumber(s.kLa20Ci95->second) + "]"
                      : std::string("null"));
    o.Key("CX_mean", JsonNumber(s.cxMean));
    o.Key("SOTR", JsonNumber(s.SOTR));
    o.Key("SOTR1000", JsonNumber(s.SOTR1000));
    o.Key("SSOTR", JsonNumber(s.SSOTR));
    o.Key("SSOTE", JsonNumber(s.SSOTE));
    o.Key("SSOTR1000", JsonNumber(s.SSOTR1000));
    o.Key("SSOTE1000", JsonNumber(s.SSOTE1000));
    o.Key("SAE", JsonNumber(s.SAE));
    o.Key("SAE1000", JsonNumber(s.SAE1000));
    o.Key("notes", JsonStrings(s.notes));
    return o.Close();
}

// Whether an existing file may be replaced by a test file: it begins as one (after an optional
// byte-order mark and white space comes "{"). A test file saved wrongly (UTF-16, a list) is
// someone's other file as far as replacing it goes.
bool IsReplaceableTestFile(const std::string& file) {
    std::optional<std::string> head = ReadFileStart(PathFromUtf8(file), 4096);
    if (!head) return false;
    std::string_view start = *head;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    const std::size_t first = start.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && start[first] == '{';
}

}  // namespace

bool IsTestFile(const std::string& file) {
    if (file.empty()) return false;
    // The start is enough: white space before the opening brace is short in any real file.
    const std::optional<std::string> head = ReadFileStart(PathFromUtf8(file), 4096);
    return head && LooksLikeTestFile(*head);
}

TestFileEvaluation EvaluateTestFile(const std::string& file, const std::optional<RangeArgument>& range) {
    TestFileEvaluation e;
    e.file = file;
    e.read = ReadTestFile(file);
    if (!e.readable()) return e;
    if (range) {
        for (ProbeSeries& p : e.read->probes) {
            const ValueRange r = CorrectedRange({range->from, range->to}, static_cast<int>(p.values.size()));
            p.from = r.Anf;
            p.to = r.Ende;
        }
    }
    e.result = EvaluateTest(*e.read);
    return e;
}

std::string TestJsonLine(const TestFileEvaluation& e) {
    JsonObject o;
    o.Key("file", JsonString(e.file));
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
        probes += ProbeJson(t.probes[i], e.result.probes[i]);
    }
    o.Key("probes", probes + "]");
    o.Key("summary", SummaryJson(e.result.summary));
    return o.Close();
}

std::string TestTextReport(const TestFileEvaluation& e) {
    std::ostringstream out;
    const auto row = [&out](std::string_view label, const std::string& value) {
        out << (value.empty() ? std::string(label) : Padded(label, 17, false) + value) << "\n";
    };
    // Texts of the file and its name may hold control characters: none reaches the terminal.
    row("Datei", TerminalText(e.file));
    const MultiProbeTest& t = *e.read;
    const TestData& d = t.data;
    row("Format", std::string(TestFileFormat) + ", Version " + std::to_string(TestFileVersion));
    for (const TestKey* k : TableTestKeys(false))
        row(k->tableCaption, TerminalText(d.*k->text));
    for (const TestKey* k : TableTestKeys(true)) {
        const std::optional<double>& v = d.*k->value;
        row(k->tableCaption, k->tableNotAboveZero.empty() || (v && *v > 0)
                                 ? TestValue(v, k->tableDecimals, k->unit)
                                 : std::string(k->tableNotAboveZero));
    }
    row("Sonden", std::to_string(t.probes.size()));
    out << "\n";

    std::vector<std::vector<std::string>> table;
    std::vector<std::string> heading = {"Sonde", "Position", "Werte", "Bereich"};
    for (const ProbeColumn& c : kProbeColumns)
        heading.emplace_back(c.heading);
    heading.emplace_back("α·kLa20 ± 95 %");  // half the 95 % interval of the probe's fit
    table.push_back(heading);
    std::vector<std::string> units = {"", "", "", ""};
    for (const ProbeColumn& c : kProbeColumns)
        units.emplace_back(RowByCaption(c.caption).unit);
    units.emplace_back("1/h");
    table.push_back(units);
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        const ProbeSeries& p = t.probes[i];
        const ProbeEvaluation& pe = e.result.probes[i];
        std::vector<std::string> cells = {TerminalText(p.name), TerminalText(p.position),
                                          std::to_string(p.values.size()),
                                          std::to_string(p.from) + " … " + std::to_string(p.to)};
        if (pe.fit) {
            for (const ProbeColumn& c : kProbeColumns) {
                const ResultRow& r = RowByCaption(c.caption);
                cells.push_back(Decimal(r.value(pe.q), r.decimals));
            }
            const auto& u = pe.uncertainties.KLA20;
            cells.push_back(Decimal(u ? std::optional<double>(u->halfWidth) : std::nullopt, 2));
        } else {
            cells.emplace_back(p.included ? "kein Ergebnis" : "ausgeschlossen");
        }
        table.push_back(cells);
    }
    std::vector<bool> right = {false, false, true, true};
    right.resize(4 + kProbeColumns.size() + 1, true);
    out << "Sonden\n" << Columns(table, right);

    bool probeNotes = false;
    for (std::size_t i = 0; i < t.probes.size(); ++i) {
        std::vector<std::string> notes = e.result.probes[i].notes;
        notes.insert(notes.end(), e.result.probes[i].qualityNotes.begin(),
                     e.result.probes[i].qualityNotes.end());
        for (const std::string& note : notes) {
            if (!probeNotes) out << "\nHinweise der Sonden\n";
            probeNotes = true;
            out << "  " << TerminalText(t.probes[i].name) << ": " << TerminalText(note) << "\n";
        }
    }

    const TestSummary& s = e.result.summary;
    const auto interval = s.kLa20Ci95 ? std::optional<std::string>(Decimal(s.kLa20Ci95->first, 2) + " … " +
                                                                   Decimal(s.kLa20Ci95->second, 2))
                                      : std::nullopt;
    const auto percent = s.kLa20Cv ? std::optional<double>(*s.kLa20Cv * 100) : std::nullopt;
    const std::vector<std::vector<std::string>> summary = {
        {"Sonden mit Ergebnis", std::to_string(s.probes), ""},
        {"α·kLa20 Mittel", Decimal(s.kLa20Mean, 2), "1/h"},
        {"Standardabweichung", Decimal(s.kLa20Sd, 2), "1/h"},
        {"Variationskoeffizient", Decimal(percent, 1), "%"},
        {"Kleinster Wert", Decimal(s.kLa20Min, 2), "1/h"},
        {"Größter Wert", Decimal(s.kLa20Max, 2), "1/h"},
        {"95-%-Vertrauensbereich", interval.value_or("-"), "1/h"},
        {"C* Mittel", Decimal(s.cxMean, 2), "mg/l"},
        {"α·SOTR", Decimal(s.SOTR, 1), "kg/h"},
        {"α·SSOTR", Decimal(s.SSOTR, 2), "g/(m³*m)"},
        {"α·SSOTE", Decimal(s.SSOTE, 2), "%/m"},
        {"α·SAE", Decimal(s.SAE, 2), "kg/kWh"},
        {"α·SOTR (1000 mg/l)", Decimal(s.SOTR1000, 1), "kg/h"},
        {"α·SSOTR (1000 mg/l)", Decimal(s.SSOTR1000, 2), "g/(m³*m)"},
        {"α·SSOTE (1000 mg/l)", Decimal(s.SSOTE1000, 2), "%/m"},
        {"α·SAE (1000 mg/l)", Decimal(s.SAE1000, 2), "kg/kWh"}};
    out << "\nVersuch\n" << Columns(summary, {false, true, false}) << "\n";
    if (s.notes.empty()) {
        out << "Hinweise: keine\n";
    } else {
        out << "Hinweise\n";
        for (const std::string& note : s.notes)
            out << "  " << TerminalText(note) << "\n";
    }
    return out.str();
}

bool PrintTestFile(const std::string& file, const EvalOptions& options, bool& first, std::ostream& out,
                   std::ostream& err) {
    const TestFileEvaluation e = EvaluateTestFile(file, options.range);
    if (options.json) {
        out << TestJsonLine(e) << '\n';
    } else if (e.readable()) {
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
        if (!optionsEnded && a == "--combine") {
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
            options.output = a.substr(10);
        } else if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            return CombineParse::NotCombine;  // the usage says it all
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            if (other.empty()) other = a;
        } else {
            rest.push_back(a);
        }
    }
    if (!combine) return CombineParse::NotCombine;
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
    if (fs::exists(output, ec)) {
        // OUT would be replaced: never a measurement file, least of all one being combined.
        for (const std::string& file : options.files) {
            if (fs::equivalent(output, PathFromUtf8(file), ec)) {
                err << "vyr-eval: " << TerminalText(options.output)
                    << " ist zugleich eine der Messdateien.\n";
                return 2;
            }
        }
        if (!IsReplaceableTestFile(options.output)) {
            err << "vyr-eval: " << TerminalText(options.output)
                << " ist keine Versuchsdatei und wird nicht überschrieben.\n";
            return 2;
        }
    }
    const CombinedTest combined = TestFromVyrFiles(options.files);
    if (!combined.test) {
        err << "vyr-eval: " << TerminalText(combined.error) << "\n";
        return 1;
    }
    if (const Outcome<void> written = WriteTestFile(*combined.test, options.output); !written) {
        err << "vyr-eval: " << TerminalText(options.output) << ": "
            << TerminalText(MessageText(written.error())) << "\n";
        return 1;
    }
    out << TerminalText(options.output) << ": Versuch mit " << combined.test->probes.size()
        << " Sonden geschrieben.\n";
    return 0;
}
