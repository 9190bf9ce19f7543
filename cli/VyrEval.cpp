#include "VyrEval.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>

#include "Codepage.h"
#include "Json.h"
#include "MessageText.h"
#include "PlausibilityNotes.h"
#include "ResultRows.h"
#include "TestEval.h"
#include "TestKeys.h"
#include "Thinning.h"
#include "Utf8.h"
#include "VyrFile.h"

namespace {

constexpr std::string_view kUsage =
    "Aufruf: vyr-eval [--json] [--range VON-BIS] DATEI...\n"
    "        vyr-eval --combine AUSGABE.vyrm MESSDATEI...\n"
    "\n"
    "Liest jede Messdatei (.vyr) wie das Programm beim Öffnen, wertet den gespeicherten\n"
    "Bereich (oder VON-BIS) neu aus und gibt Versuchsdaten, Ergebnisse und Hinweise aus.\n"
    "Eine Versuchsdatei mit mehreren Sonden (.vyrm, am Inhalt erkannt) wird je Sonde\n"
    "ausgewertet und über die Sonden gemittelt.\n"
    "\n"
    "  --json           je Datei ein JSON-Objekt in einer Zeile\n"
    "  --range VON-BIS  dieser Bereich (Werte nach dem Ausdünnen, ab 1) statt des gespeicherten,\n"
    "                   bei einer Versuchsdatei für jede Sonde\n"
    "  --combine AUSGABE.vyrm\n"
    "                   schreibt aus Messdateien mit je einer Sonde eine Versuchsdatei: alle\n"
    "                   Messwerte und der gespeicherte Bereich jeder Datei, die Versuchsdaten\n"
    "                   der ersten\n"
    "  -h, --help       diese Hilfe\n"
    "\n"
    "Rückgabewert: 0 wenn jede Datei gelesen (bzw. die Versuchsdatei geschrieben) wurde,\n"
    "1 sonst, 2 bei falschen Argumenten.\n";

// Whole number ≥ 0 of at most nine digits.
std::optional<int> ParseCount(std::string_view s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// A number as the result panel shows it ("%W.Df"), with the decimal comma of the German
// settings.
std::string Panel(double value, int width, int decimals) {
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("-");
    std::replace(text.begin(), text.end(), '.', ',');
    if (text.size() < static_cast<std::size_t>(width)) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Panel(const std::optional<double>& value, int width, int decimals) {
    if (!value) return std::string(static_cast<std::size_t>(width - 1), ' ') + "-";
    return Panel(*value, width, decimals);
}

// Characters (code points) of UTF-8 text, for aligning columns.
std::size_t DisplayWidth(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string PadRight(std::string_view utf8, std::size_t width) {
    std::string s(utf8);
    const std::size_t w = DisplayWidth(utf8);
    if (w < width) s.append(width - w, ' ');
    return s;
}

// A test value with its file format; the missing value −1 reads "keine Angabe".
std::string TestValue(double value, int decimals, std::string_view unit) {
    if (value == -1) return "keine Angabe";
    std::string s = Panel(value, 0, decimals);
    if (!unit.empty()) s += " " + std::string(unit);
    return s;
}

// ["a", "b"]
std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string s = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) s += ", ";
        s += JsonString(texts[i]);
    }
    return s + "]";
}

std::string_view StopKey(FitStop stop) {
    switch (stop) {
        case FitStop::ParameterTest:
            return "parameters";
        case FitStop::SumTest:
            return "sum";
        case FitStop::IterationCap:
            break;
    }
    return "cap";
}

// The five quantities with a 95 % interval: their JSON key, value and uncertainty.
struct IntervalQuantity {
    std::string_view key;
    std::optional<double> value;
    std::optional<Uncertainty> u;
};

std::array<IntervalQuantity, 5> IntervalQuantities(const DerivedQuantities& q, const ResultUncertainties& u) {
    return {{{"C0", q.C0, u.C0},
             {"CX", q.CX, u.CX},
             {"KLA", q.kLa, u.KLA},
             {"KLA20", q.kLa20, u.KLA20},
             {"SOTR", q.SOTR, u.SOTR}}};
}

// The result rows that the quality group shows with their 95 % intervals, in the group's order,
// matching IntervalQuantities: C0, C*, α·kLa, α·kLa20, α·SOTR.
constexpr std::array<int, 5> kIntervalRows{3, 4, 1, 2, 7};

// The group "Güte der Anpassung" of the table.
std::string QualityGroup(const FitQuality& f, const DerivedQuantities& q, const ResultUncertainties& u) {
    std::ostringstream out;
    const auto row = [&out](std::string_view label, const std::string& value) {
        out << "  " << PadRight(label, 15) << value << "\n";
    };
    out << "Güte der Anpassung\n";
    row("Punkte", std::to_string(f.n) + " (" + std::to_string(f.dof) + " Freiheitsgrade)");
    row("Iterationen", std::to_string(f.iterations) + ", " + std::string(StopReasonText(f.stop)));
    out << "  95 %-Bereiche\n";
    const auto quantities = IntervalQuantities(q, u);
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const ResultRow& r = ResultRows()[kIntervalRows[i]];
        const IntervalQuantity& iq = quantities[i];
        std::string value = Panel(iq.value, ResultValueWidth, r.decimals);
        if (iq.value) value += " ± " + (iq.u ? Panel(iq.u->halfWidth, 0, r.decimals) : std::string("-"));
        out << "    " << PadRight(r.caption, 14) << value << "  " << r.unit << "\n";
    }
    row("Korr. kLa/C*", Panel(f.corrKLaCX, ResultValueWidth, 3));
    row("Runs-Test z", Panel(f.runsZ, ResultValueWidth, 2));
    return out.str();
}

}  // namespace

std::string FitJson(const FitQuality& f, const DerivedQuantities& q, const ResultUncertainties& u,
                    const std::vector<std::string>& warnings) {
    std::string se = "{";
    std::string ci = "{";
    for (const IntervalQuantity& iq : IntervalQuantities(q, u)) {
        if (se.size() > 1) {
            se += ", ";
            ci += ", ";
        }
        const bool known = iq.value && iq.u;
        se += JsonString(iq.key) + ": " + (known ? JsonNumber(iq.u->se) : "null");
        ci += JsonString(iq.key) + ": ";
        ci += known ? "[" + JsonNumber(*iq.value - iq.u->halfWidth) + ", " +
                          JsonNumber(*iq.value + iq.u->halfWidth) + "]"
                    : "null";
    }
    se += "}";
    ci += "}";
    return "{\"n\": " + std::to_string(f.n) + ", \"dof\": " + std::to_string(f.dof) +
           ", \"iterations\": " + std::to_string(f.iterations) +
           ", \"stop\": " + JsonString(StopKey(f.stop)) +
           ", \"converged\": " + (f.converged ? "true" : "false") + ", \"se\": " + se + ", \"ci95\": " + ci +
           ", \"corr_KLA_CX\": " + JsonNumber(f.corrKLaCX) + ", \"runs_z\": " + JsonNumber(f.runsZ) +
           ", \"start_fraction\": " + JsonNumber(f.startFraction) +
           ", \"end_fraction\": " + JsonNumber(f.endFraction) + ", \"warnings\": " + JsonStrings(warnings) +
           "}";
}

std::string UsageText() {
    return std::string(kUsage);
}

std::optional<RangeArgument> ParseRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto from = ParseCount(std::string_view(text).substr(0, dash));
    const auto to = ParseCount(std::string_view(text).substr(dash + 1));
    if (!from || !to) return std::nullopt;
    return RangeArgument{*from, *to};
}

ParseOutcome ParseArguments(const std::vector<std::string>& args, EvalOptions& options,
                            std::string& message) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            options.files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            return ParseOutcome::Help;
        } else if (a == "--json") {
            options.json = true;
        } else if (a == "--range" || a.rfind("--range=", 0) == 0) {
            std::string value;
            if (a == "--range") {
                if (i + 1 >= args.size()) {
                    message = "--range braucht einen Bereich VON-BIS.";
                    return ParseOutcome::Usage;
                }
                value = args[++i];
            } else {
                value = a.substr(8);
            }
            options.range = ParseRange(value);
            if (!options.range) {
                message = "ungültiger Bereich \"" + value + "\" (erwartet VON-BIS, z. B. 5-40).";
                return ParseOutcome::Usage;
            }
        } else {
            message = "unbekannte Option \"" + a + "\".";
            return ParseOutcome::Usage;
        }
    }
    if (options.files.empty()) {
        message = "keine Datei angegeben.";
        return ParseOutcome::Usage;
    }
    return ParseOutcome::Run;
}

FileEvaluation EvaluateFile(const std::string& file, const std::optional<RangeArgument>& range) {
    FileEvaluation e;
    e.file = file;
    e.load = LoadFromFile(file, e.d);
    if (!e.readable()) return e;
    if (range) {
        e.d.E.Anf = range->from;
        e.d.E.Ende = range->to;
    }
    CorrectRange(e.d);
    const EvaluationResult r = Evaluate(e.d);
    e.outcome = r.outcome;
    e.valid = e.outcome == EvaluationOutcome::Valid;
    if (e.valid) {
        UpdateStandardOTR(e.d);
        e.q = DeriveQuantities(e.d);
        e.notes = PlausibilityNotes(e.d, e.q);
        e.quality = AssessFit(*r.fit, e.d);
        e.uncertainties = UncertaintiesOf(*e.quality, e.q);
        e.qualityNotes = QualityNotes(*e.quality, ConditionsOf(e.d));
    }
    return e;
}

std::string JsonLine(const FileEvaluation& e) {
    std::string s = "{\"file\": " + JsonString(e.file);
    if (!e.readable()) return s + ", \"error\": " + JsonString(FileErrorMessage(e.load.error)) + "}";

    const TDaten& d = e.d;
    const auto key = [&s](std::string_view name, const std::string& value) {
        s += ", \"";
        s += name;
        s += "\": ";
        s += value;
    };
    const auto text = [](const std::string& bytes) { return JsonString(Cp1252ToUtf8(bytes)); };
    const auto result = [&e](double v) { return e.valid ? JsonNumber(v) : std::string("null"); };
    const auto optional = [&e](const std::optional<double>& v) {
        return e.valid ? JsonNumber(v) : std::string("null");
    };

    key("header", text(e.load.header));
    key("values", std::to_string(d.AnzWert));
    key("stored_values", std::to_string(e.load.nMax));
    key("thinned", e.load.thinned ? "true" : "false");
    key("damaged", e.load.damaged ? JsonString(DamagedFileNotice) : "false");
    key("interval", JsonNumber(d.Interv));
    key("from", std::to_string(d.E.Anf));
    key("to", std::to_string(d.E.Ende));
    key("valid", e.valid ? "true" : "false");
    // The test data in the order of the file's lines, the probe's name after the texts.
    for (const TestKey* k : RecordTestKeys(false))
        key(k->key, text(k->recordText(d)));
    key("MESSP", text(d.SondBez.str()));
    for (const TestKey* k : RecordTestKeys(true))
        key(k->key, JsonNumber(d.*k->recordValue));
    key("C0", result(e.q.C0));
    key("CX", result(e.q.CX));
    key("KLA", result(e.q.kLa));
    key("KLA20", optional(e.q.kLa20));
    key("EE", result(e.q.EE));
    key("CS20", result(e.q.CS20));
    key("SOTR", optional(e.q.SOTR));
    key("SOTR1000", optional(e.q.SOTR1000));
    key("SSOTR", optional(e.q.SSOTR));
    key("SSOTE", optional(e.q.SSOTE));
    key("SSOTR1000", optional(e.q.SSOTR1000));
    key("SSOTE1000", optional(e.q.SSOTE1000));
    key("SAE", optional(e.q.SAE));
    key("SAE1000", optional(e.q.SAE1000));
    key("TAT90", optional(e.q.tAt90Report));
    key("notes", JsonStrings(e.notes));
    key("fit", e.quality ? FitJson(*e.quality, e.q, e.uncertainties, e.qualityNotes) : "null");
    return s + "}";
}

std::string TextReport(const FileEvaluation& e) {
    std::ostringstream out;
    const auto row = [&out](std::string_view label, const std::string& value) {
        out << PadRight(label, 17) << value << "\n";
    };
    const TDaten& d = e.d;
    // Texts from the file and the file's name may hold control characters: none reaches the terminal.
    const auto text = [](const std::string& bytes) { return TerminalText(Cp1252ToUtf8(bytes)); };

    row("Datei", TerminalText(e.file));
    if (e.load.damaged) row("Achtung", std::string(DamagedFileNotice));
    row("Kopfzeile", text(e.load.header));
    // The test data that the record holds, the probe's name after the texts.
    for (const TestKey* k : TableTestKeys(false))
        if (k->recordText) row(k->tableCaption, text(k->recordText(d)));
    row("Bezeichn.", text(d.SondBez.str()));
    for (const TestKey* k : TableTestKeys(true)) {
        if (!k->recordValue) continue;
        const double v = d.*k->recordValue;
        row(k->tableCaption, k->tableNotAboveZero.empty() || v > 0 ? TestValue(v, k->tableDecimals, k->unit)
                                                                   : std::string(k->tableNotAboveZero));
    }
    row("Intervall", TestValue(d.Interv, 0, "Sek."));
    std::string count = std::to_string(d.AnzWert);
    if (e.load.thinned) {
        const int step = ThinningStep(e.load.nMax);
        count += " (die Datei enthält " + std::to_string(e.load.nMax) + ", jeder " + std::to_string(step) +
                 ". Wert übernommen)";
    }
    row("Messwerte", count);
    row("Bereich", "von " + std::to_string(d.E.Anf) + " bis " + std::to_string(d.E.Ende));
    out << "\n";

    if (!e.valid) {
        if (d.E.Ende - d.E.Anf < 5) {
            out << "Kein Ergebnis: der Bereich umfasst weniger als sechs Werte.\n";
        } else {
            out << "Kein Ergebnis: die Ausgleichsrechnung ergab keine Lösung.\n";
        }
        return out.str();
    }

    out << "Ergebnis\n";
    for (const ResultRow& row : ResultRows()) {
        out << "  " << PadRight(row.caption, 15) << Panel(row.value(e.q), ResultValueWidth, row.decimals)
            << "  " << row.unit << "\n";
    }
    out << "\n";
    if (e.quality) out << QualityGroup(*e.quality, e.q, e.uncertainties) << "\n";
    std::vector<std::string> notes = e.notes;
    notes.insert(notes.end(), e.qualityNotes.begin(), e.qualityNotes.end());
    if (notes.empty()) {
        out << "Hinweise: keine\n";
    } else {
        out << "Hinweise\n";
        for (const std::string& note : notes)
            out << "  " << note << "\n";
    }
    return out.str();
}

int RunVyrEval(const EvalOptions& options, std::ostream& out, std::ostream& err) {
    int status = 0;
    bool first = true;
    for (const std::string& file : options.files) {
        // A file that needs more memory than there is fails alone; the others are evaluated.
        try {
            if (IsTestFile(file)) {
                if (!PrintTestFile(file, options, first, out, err)) status = 1;
                continue;
            }
            const FileEvaluation e = EvaluateFile(file, options.range);
            if (!e.readable()) status = 1;
            if (options.json) {
                out << JsonLine(e) << '\n';
            } else if (e.readable()) {
                if (!first) out << "\n";
                out << TextReport(e);
                first = false;
            } else {
                err << "vyr-eval: " << TerminalText(file) << ": " << FileErrorMessage(e.load.error) << "\n";
            }
        } catch (const std::bad_alloc&) {
            status = 1;
            if (options.json) {
                out << "{\"file\": " << JsonString(file)
                    << ", \"error\": " << JsonString(MessageText(Message(MessageCode::NotEnoughMemory)))
                    << "}\n";
            } else {
                err << "vyr-eval: " << TerminalText(file) << ": "
                    << MessageText(Message(MessageCode::NotEnoughMemory)) << "\n";
            }
        }
    }
    return status;
}
