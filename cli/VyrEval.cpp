/*
 * Runs vyr-eval on single measurement files. ParseArguments fills EvalOptions with the output kind
 * (JSON or table), an optional range and the files; EvaluateFile evaluates one file with that
 * range; JsonLine or TextReport then renders the result. Texts from the file are converted from
 * code page 1252 to UTF-8, then escaped for JSON or cleaned by TerminalText for the terminal.
 * Numbers take the decimal comma throughout, and Panel gives the result panel its fixed widths.
 * UsageText and VersionText return the help and version texts.
 */
#include "VyrEval.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <sstream>
#include <string_view>

#include "Codepage.h"
#include "Json.h"
#include "MessageText.h"
#include "PlausibilityNotes.h"
#include "Quantities.h"
#include "QuantityJson.h"
#include "TestKeys.h"
#include "Thinning.h"
#include "Utf8.h"
#include "VyrFile.h"
#include "VyrVersion.h"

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
    "  --version        Name und Version\n"
    "\n"
    "Rückgabewert: 0 wenn jede Datei gelesen (bzw. die Versuchsdatei geschrieben) wurde,\n"
    "1 sonst, 2 bei falschen Argumenten.\n";

// Whole number ≥ 0 of at most nine digits.
std::optional<int> ParseCount(std::string_view s) {
    // Nine digits always fit in an int, so from_chars cannot overflow. An empty text, more digits,
    // other characters or a negative number give nothing: "05" gives 5, while "+5" and "5a" give
    // nothing.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// A number as the result panel shows it ("%W.Df"), with the decimal comma of the German
// settings.
std::string Panel(double value, int width, int decimals) {
    // Formats like the test table's Decimal, then pads on the left to the width. 3.14159 with
    // width 8 and 2 decimals gives "    3,14", and width 0 adds no padding.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("-");
    std::replace(text.begin(), text.end(), '.', ',');
    if (text.size() < static_cast<std::size_t>(width)) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string Panel(const std::optional<double>& value, int width, int decimals) {
    // A missing value is a "-" right-aligned in the same width, so a column of numbers keeps its
    // right edge.
    if (!value) return std::string(static_cast<std::size_t>(width - 1), ' ') + "-";
    return Panel(*value, width, decimals);
}

// Characters (code points) of UTF-8 text, for aligning columns.
std::size_t DisplayWidth(std::string_view utf8) {
    // Counts the bytes that do not continue a UTF-8 sequence, so "Güte" is 5 bytes but 4 wide.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Text wider than `width` is kept whole.
std::string PadRight(std::string_view utf8, std::size_t width) {
    std::string s(utf8);
    const std::size_t w = DisplayWidth(utf8);
    if (w < width) s.append(width - w, ' ');
    return s;
}

// A test value with its file format; the missing value −1 reads "keine Angabe".
std::string TestValue(double value, int decimals, std::string_view unit) {
    // The file writes −1 for an unknown value, so exactly −1 is spelled out. Other values get no
    // padding (width 0), and a unit only when one is given.
    if (value == -1) return "keine Angabe";
    std::string s = Panel(value, 0, decimals);
    if (!unit.empty()) s += " " + std::string(unit);
    return s;
}

// The probe's result of an evaluated file, for reading its quantities.
const ProbeEvaluation& ProbeOf(const FileEvaluation& e) {
    // Binds the evaluation as its ProbeEvaluation part, so the quantity functions can read the
    // file's one probe the way they read a probe of a test.
    return e;
}

// The group "Güte der Anpassung" of the table.
std::string QualityGroup(const ProbeEvaluation& probe) {
    // The fit quality is dereferenced without a check, so callers use this only when probe.quality
    // is set, as TextReport does.
    const FitQuality& f = *probe.quality;
    std::ostringstream out;
    const auto row = [&out](std::string_view label, const std::string& value) {
        out << "  " << PadRight(label, 15) << value << "\n";
    };
    out << "Güte der Anpassung\n";
    row("Punkte", std::to_string(f.n) + " (" + std::to_string(f.dof) + " Freiheitsgrade)");
    row("Iterationen", std::to_string(f.iterations) + ", " + MessageText(StopReason(f.stop)));
    out << "  95 %-Bereiche\n";
    for (const Quantity q : IntervalQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        const std::optional<double> value = ValueOf(info, probe);
        const std::optional<Uncertainty> u = UncertaintyOf(info, probe);
        std::string text = Panel(value, ResultValueWidth, info.tableDecimals);
        // The "±" part appears only when there is a value; a missing half width then reads "± -".
        if (value) text += " ± " + (u ? Panel(u->halfWidth, 0, info.tableDecimals) : std::string("-"));
        out << "    " << PadRight(info.caption, 14) << text << "  " << info.unit << "\n";
    }
    // Shape values follow the intervals, in the result panel's width.
    for (const Quantity q : QualityGroupShapeQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        row(info.caption, Panel(ValueOf(info, probe), ResultValueWidth, info.tableDecimals));
    }
    return out.str();
}

}  // namespace

std::string UsageText() {
    return std::string(kUsage);
}

std::string VersionText() {
    return VersionLine("vyr-eval");
}

std::optional<RangeArgument> ParseRange(const std::string& text) {
    // Splits at the first '-', and each side must be a whole count on its own. "5-40" gives 5 and
    // 40, while "-5", "5-" and "5-40-3" give nothing. Nothing here requires from to be at most to.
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
        // Files are: an empty argument, a lone "-", anything that does not start with '-', and
        // everything after "--".
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            options.files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            // Help and version end parsing at once, so bad arguments after them are not reported.
            return ParseOutcome::Help;
        } else if (a == "--version") {
            return ParseOutcome::Version;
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
                // Takes what follows the 8 characters of "--range=".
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
    // Options without any file are a usage error.
    if (options.files.empty()) {
        message = "keine Datei angegeben.";
        return ParseOutcome::Usage;
    }
    return ParseOutcome::Run;
}

FileEvaluation EvaluateFile(const std::string& file, const std::optional<RangeArgument>& range) {
    FileEvaluation e;
    std::optional<ValueRange> given;
    // The range is passed on uncorrected, as the range that EvaluateMeasurementFile is to
    // evaluate.
    if (range) given = ValueRange{range->from, range->to};
    // Fills the MeasurementEvaluation part from EvaluateMeasurementFile; the path is set
    // afterwards.
    static_cast<MeasurementEvaluation&>(e) = EvaluateMeasurementFile(file, given);
    e.file = file;
    return e;
}

std::string JsonLine(const FileEvaluation& e) {
    std::string s = "{\"file\": " + JsonString(e.file);
    // An unreadable file still gives one line, holding only "file" and "error".
    if (!e.readable()) return s + ", \"error\": " + JsonString(MessageText(*e.error)) + "}";

    const TDaten& d = e.d;
    const auto key = [&s](std::string_view name, const std::string& value) {
        s += ", \"";
        s += name;
        s += "\": ";
        s += value;
    };
    // The record's texts are code page 1252 bytes and become UTF-8 before JSON escaping.
    const auto text = [](const std::string& bytes) { return JsonString(Cp1252ToUtf8(bytes)); };

    key("header", text(e.load.header));
    key("values", std::to_string(d.AnzWert));
    key("stored_values", std::to_string(e.load.nMax));
    key("thinned", e.load.thinned ? "true" : "false");
    // "damaged" holds the message text when the file is damaged and false otherwise.
    key("damaged", e.load.damaged ? JsonString(MessageText(Message(MessageCode::DamagedFile))) : "false");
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
    const ProbeEvaluation& probe = ProbeOf(e);
    for (const Quantity q : FileJsonQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        // Without a valid result every quantity is null; the notes and the fit group follow in any
        // case.
        key(info.jsonKey, e.valid ? QuantityJson(info, ValueOf(info, probe)) : std::string("null"));
    }
    key("notes", JsonNoteTexts(e.notes));
    key("note_codes", JsonNoteCodes(e.notes));
    // Whether "fit" is an object depends on a fit quality being present, not on `valid`.
    key("fit", probe.quality ? FitJson(probe) : "null");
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
    if (e.load.damaged) row("Achtung", MessageText(Message(MessageCode::DamagedFile)));
    row("Kopfzeile", text(e.load.header));
    // The test data that the record holds, the probe's name after the texts.
    for (const TestKey* k : TableTestKeys(false))
        if (k->recordText) row(k->tableCaption, text(k->recordText(d)));
    row("Bezeichn.", text(d.SondBez.str()));
    for (const TestKey* k : TableTestKeys(true)) {
        if (!k->recordValue) continue;
        const double v = d.*k->recordValue;
        // A key with a tableNotAboveZero text shows that text instead of a value of zero or below,
        // which includes the −1 of an unknown value.
        row(k->tableCaption, k->tableNotAboveZero.empty() || v > 0 ? TestValue(v, k->tableDecimals, k->unit)
                                                                   : std::string(k->tableNotAboveZero));
    }
    row("Intervall", TestValue(d.Interv, 0, "Sek."));
    std::string count = std::to_string(d.AnzWert);
    if (e.load.thinned) {
        // Runs only when the file held more values than were kept; the step from ThinningStep says
        // which stored values were taken.
        const int step = ThinningStep(e.load.nMax);
        count += " (die Datei enthält " + std::to_string(e.load.nMax) + ", jeder " + std::to_string(step) +
                 ". Wert übernommen)";
    }
    row("Messwerte", count);
    row("Bereich", "von " + std::to_string(d.E.Anf) + " bis " + std::to_string(d.E.Ende));
    out << "\n";

    if (!e.valid) {
        // A range holds Ende − Anf + 1 values, so a difference below 5 means fewer than six
        // values, e.g. 10 … 14 holds five. Any other invalid result is reported as a fit without a
        // solution.
        if (d.E.Ende - d.E.Anf < 5) {
            out << "Kein Ergebnis: der Bereich umfasst weniger als sechs Werte.\n";
        } else {
            out << "Kein Ergebnis: die Ausgleichsrechnung ergab keine Lösung.\n";
        }
        return out.str();
    }

    out << "Ergebnis\n";
    const ProbeEvaluation& probe = ProbeOf(e);
    // Each result quantity takes one line: the caption padded to 15, the value in
    // ResultValueWidth, then the unit.
    for (const Quantity q : ResultPanelQuantities()) {
        const QuantityInfo& info = InfoOf(q);
        out << "  " << PadRight(info.caption, 15)
            << Panel(ValueOf(info, probe), ResultValueWidth, info.tableDecimals) << "  " << info.unit << "\n";
    }
    out << "\n";
    if (probe.quality) out << QualityGroup(probe) << "\n";
    // Quality notes follow the evaluation's notes under one heading; with no notes at all the
    // report says "Hinweise: keine".
    std::vector<std::string> notes = MessageTexts(e.notes);
    for (const std::string& note : MessageTexts(e.qualityNotes))
        notes.push_back(note);
    if (notes.empty()) {
        out << "Hinweise: keine\n";
    } else {
        out << "Hinweise\n";
        for (const std::string& note : notes)
            out << "  " << note << "\n";
    }
    return out.str();
}
