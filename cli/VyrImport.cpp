/*
 * The command-line importer: ParseImportArguments turns the arguments into ImportOptions, and
 * RunVyrImport then works in a fixed order. It refuses an output that names the input, lays the
 * given settings over a preset (the built-in presets first, then the user's own file), and can
 * save those settings as a preset. It then imports the file, optionally prints the detection as
 * JSON, and writes either a .vyrm test with all probes or a .vyr file with one probe. The preset
 * file is read in chunks through RegularFile under a size cap, and saving reads it again first so
 * that an unreadable file is not overwritten. With --print, notes go to the error stream so that
 * standard output holds only the JSON.
 */
#include "VyrImport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include <sys/stat.h>

#include "ImportedTest.h"
#include "Json.h"
#include "MeasurementFile.h"
#include "MessageText.h"
#include "RegularFile.h"
#include "ReplaceFile.h"
#include "TestFile.h"
#include "Utf8.h"
#include "VyrVersion.h"

namespace fs = std::filesystem;

namespace {

// The German usage text that ImportUsageText returns; its exit codes 0, 1 and 2 are the ones
// RunVyrImport and the Usage outcome produce.
constexpr std::string_view kUsage =
    "Aufruf: vyr-import DATEI -o AUSGABE.vyrm|AUSGABE.vyr [Optionen]\n"
    "        vyr-import DATEI --print [Optionen]\n"
    "\n"
    "Liest die Textausgabe (CSV/TXT) eines Sauerstoffmessgeräts oder Loggers und schreibt einen\n"
    "Versuch: .vyrm mit allen Sonden und allen Messwerten, .vyr mit einer Sonde (mehr als 100\n"
    "Messwerte werden wie beim Öffnen einer .vyr-Datei ausgedünnt). Was nicht angegeben ist, wird\n"
    "erkannt.\n"
    "\n"
    "  -o, --output DATEI     die Ausgabe (.vyrm oder .vyr); eine vorhandene Datei wird ersetzt\n"
    "  --print                Erkennung und verworfene Zeilen als ein JSON-Objekt ausgeben\n"
    "  --encoding KODIERUNG   utf-8, utf-16le, utf-16be oder windows-1252\n"
    "  --delimiter ZEICHEN    \";\", \",\", tab oder blank (Folgen von Leerzeichen)\n"
    "  --decimal ZEICHEN      Dezimaltrennzeichen \".\" oder \",\"\n"
    "  --header-line N        Kopfzeile N (ab 1; 0: keine Kopfzeile)\n"
    "  --time SPALTE          Zeitspalte; zweimal angegeben: Datum und Uhrzeit\n"
    "  --do SPALTE            Sauerstoffspalte; mehrmals angegeben: je Spalte eine Sonde\n"
    "  --temp SPALTE          Temperaturspalte, - für keine\n"
    "  --sensor SPALTE        Spalte mit dem Namen der Sonde, - für keine\n"
    "  --date-format FORMAT   dd.mm.yyyy, yyyy-mm-dd, mm/dd/yyyy, dd/mm/yyyy, hh:mm:ss,\n"
    "                         seconds, minutes, hours oder days (Tagesbruchteil)\n"
    "  --interval S           Messtakt in Sekunden (für Werte ohne Zeit; ersetzt die Zeitspalte)\n"
    "  --preset NAME          Einstellungen einer Vorlage (die Optionen gehen ihr vor)\n"
    "  --save-preset NAME     die angegebenen Einstellungen als Vorlage NAME speichern\n"
    "  --sensor-value NAME    die Sonde für eine .vyr-Ausgabe\n"
    "  -h, --help             diese Hilfe\n"
    "  --version              Name und Version\n"
    "\n"
    "SPALTE ist die Nummer (ab 1) oder der Kopftext der Spalte. Vorlagen: speicher-de, zeilen-de,\n"
    "logger-us, sonde, labor-tage, labor-sekunden und die eigenen in\n"
    "~/.config/KQ/vyr-import-presets.ini.\n"
    "\n"
    "Rückgabewert: 0 geschrieben, 1 die Datei lässt sich nicht einlesen oder die Ausgabe nicht\n"
    "schreiben, 2 falsche Argumente.\n";

// Lowercases ASCII letters only and does not depend on the locale; every other byte, including
// each byte of a UTF-8 sequence, is kept, so "ÄB" becomes "Äb". Name and extension comparisons are
// therefore case-insensitive for ASCII alone.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return s;
}

// The size test comes first so the offset given to compare cannot wrap; for example, "a.vy"
// against ".vyrm" returns false without comparing.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The names used for the "time" key of the JSON; the return after the switch covers values outside
// the listed enumerators.
std::string TimeKindName(TimeKind k) {
    switch (k) {
        case TimeKind::None:
            return "none";
        case TimeKind::DateTime:
            return "date_time";
        case TimeKind::DateAndTime:
            return "date_and_time";
        case TimeKind::TimeOfDay:
            return "time_of_day";
        case TimeKind::ElapsedSeconds:
            return "seconds";
        case TimeKind::ElapsedMinutes:
            return "minutes";
        case TimeKind::ElapsedHours:
            return "hours";
        case TimeKind::DayFraction:
            return "days";
    }
    return "none";
}

// Builds the path from a u8string so the bytes are taken as UTF-8, whatever the narrow encoding of
// the platform is.
fs::path PathOf(const std::string& utf8Path) {
    return fs::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

// The user's presets from their file: none when there is no file; false with a message naming
// the file when it is there but no regular file that can be read (a FIFO, a device, a folder, a
// file without read permission), larger than MaxPresetFileSize or not in the preset format.
// Nothing about it can block: the file is read through RegularFile.
bool ReadPresetFile(const std::string& file, std::vector<ImportPreset>& own, std::string& message) {
    // Cleared first, so a missing or rejected file leaves no presets behind.
    own.clear();
    RegularFile in(PathOf(file));
    // A file that is not there is not an error: the user simply has no presets of their own.
    if (in.status() == OpenStatus::NotFound) return true;
    const auto fail = [&](const std::string& why) {
        message = TerminalText(file) + ": " + why;
        return false;
    };
    if (in.status() != OpenStatus::Ok) return fail(MessageText(Message(MessageCode::FileOpenFailed)));
    std::string text;
    char chunk[16 * 1024];
    for (;;) {
        const auto n = in.sgetn(chunk, sizeof chunk);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        // Checked after each chunk, so at most MaxPresetFileSize plus one 16 KiB chunk is held
        // before reading stops; an endless source therefore ends after about 1 MiB.
        if (text.size() > MaxPresetFileSize)
            return fail("die Datei ist größer als " + std::to_string(MaxPresetFileSize / 1024) +
                        " KiB und keine Datei von Vorlagen.");
    }
    // A short read ends the loop above just as the end of the file does; readFailed tells the two
    // apart.
    if (in.readFailed()) return fail(MessageText(Message(MessageCode::FileReadFailed)));
    Outcome<std::vector<ImportPreset>> parsed = ParsePresetFile(text);
    if (!parsed) return fail(MessageText(parsed.error()));
    own = std::move(*parsed);
    return true;
}

// The presets that come with the program, then the user's (which win on a name both use; of one
// name in the file, the last). Linear in the number of presets.
bool LoadPresets(const std::string& file, std::vector<ImportPreset>& presets, std::string& message) {
    presets = BuiltInImportPresets();
    if (file.empty()) return true;
    std::vector<ImportPreset> own;
    if (!ReadPresetFile(file, own, message)) return false;
    // Maps each lowercased name to the index of its last entry; for own = [A, a, B], this gives
    // {a: 1, b: 2}.
    std::unordered_map<std::string, std::size_t> lastOfName;
    for (std::size_t i = 0; i < own.size(); ++i)
        lastOfName[Lower(own[i].name)] = i;
    // Drops every built-in preset that an own preset names, ignoring the case of ASCII letters.
    std::erase_if(presets, [&](const ImportPreset& p) { return lastOfName.count(Lower(p.name)) > 0; });
    // Appends only the last entry of each name, in file order; in the example, own[1] and own[2]
    // are added.
    for (std::size_t i = 0; i < own.size(); ++i)
        if (lastOfName[Lower(own[i].name)] == i) presets.push_back(std::move(own[i]));
    return true;
}

bool SavePreset(const std::string& file, const std::string& name, const ImportSettings& settings,
                std::string& message) {
    // A file that is there but cannot be read is never replaced: its presets would be lost.
    std::vector<ImportPreset> own;
    // A missing file gives an empty list, so the first save creates a file holding this one
    // preset.
    if (!ReadPresetFile(file, own, message)) return false;
    // A preset of the same name (ignoring ASCII case) is replaced, and the new one goes to the
    // end.
    std::erase_if(own, [&name](const ImportPreset& p) { return Lower(p.name) == Lower(name); });
    own.push_back({name, settings});
    const fs::path path(std::u8string(file.begin(), file.end()));
    std::error_code ec;
    // A failure here is kept in ec and not checked; whether the preset was saved is decided by the
    // outcome of ReplaceFile below.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const std::string out = FormatPresetFile(own);
    // The writer returns the stream state, so a failed write becomes a failed outcome rather than
    // a success.
    const Outcome<void> saved = ReplaceFile(path, [&out](std::ostream& s) {
        s.write(out.data(), static_cast<std::streamsize>(out.size()));
        return static_cast<bool>(s);
    });
    if (!saved) {
        message = TerminalText(file) + ": " + MessageText(saved.error());
        return false;
    }
    return true;
}

// Whether a value needs more than the two decimals that a .vyr file keeps.
bool FinerThanHundredths(double v) {
    // Scales to hundredths and measures the distance to the nearest whole number: 7.25 gives 725
    // (false), while 7.255 gives 725.5 (true). The 1e-6 tolerance absorbs binary rounding, as in
    // 0.07 * 100 = 7.000000000000001.
    const double scaled = v * 100;
    return std::abs(scaled - std::round(scaled)) > 1e-6;
}

// Whether two names are one file: the same device and inode (a hard link, a link, another
// spelling of the path), or the same canonical path.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    // When both names exist, the device and inode decide the result, which covers hard links and
    // links.
    if (::stat(PathOf(a).c_str(), &sa) == 0 && ::stat(PathOf(b).c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // This is reached when either stat fails, for example for an output that does not exist yet;
    // weakly_canonical resolves the part that exists, and an error on either side counts as "not
    // the same".
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(PathOf(a), ea);
    const fs::path cb = fs::weakly_canonical(PathOf(b), eb);
    return !ea && !eb && ca == cb;
}

// What the test-file writer would refuse in an import, named by the input and the probe: a test
// that the file cannot hold (too many probes or readings, say). Numbers that are not finite never
// get this far: the import refuses them.
std::optional<Message> ImportContentProblem(const ImportResult& r, bool testFile) {
    // A .vyr output is not checked here; only the .vyrm test goes through ValidateTest.
    if (!testFile) return std::nullopt;
    const Outcome<void> valid = ValidateTest(ImportedTest(r));
    if (valid) return std::nullopt;
    Message problem = valid.error();
    // "Sonde 2: …" counts the probes; the import knows them by name.
    if (NamesTestFilePlace(problem.code) && !problem.args.empty()) {
        // The first argument is a probe number counted from 1; when it is in range it is replaced
        // by the name at index number − 1 (for example, "Sonde 2" names r.probes[1]). Out-of-range
        // numbers stay as they are.
        const auto* number = std::get_if<long long>(&problem.args[0]);
        if (number && *number >= 1 && *number <= static_cast<long long>(r.probes.size()))
            problem.args[0] = r.probes[static_cast<std::size_t>(*number - 1)].name;
    }
    return problem;
}

int WriteVyrOutput(const ImportOptions& options, const ImportResult& r, std::ostream& info,
                   std::ostream& err) {
    const ImportedProbe* probe = nullptr;
    if (options.sensorValue) {
        // The loop does not stop at a match, so if several probes share the name, the last one is
        // taken; the comparison is exact and case-sensitive.
        for (const ImportedProbe& p : r.probes)
            if (p.name == *options.sensorValue) probe = &p;
        if (!probe) {
            std::string names;
            for (const ImportedProbe& p : r.probes)
                names += (names.empty() ? "" : ", ") + p.name;
            err << "vyr-import: " << TerminalText(options.file) << ": keine Sonde \""
                << TerminalText(*options.sensorValue) << "\" (die Datei enthält: " << TerminalText(names)
                << ").\n";
            return 1;
        }
    } else if (r.probes.size() > 1) {
        std::string names;
        for (const ImportedProbe& p : r.probes)
            names += (names.empty() ? "" : ", ") + p.name;
        err << "vyr-import: " << TerminalText(options.file) << ": die Datei enthält " << r.probes.size()
            << " Sonden (" << TerminalText(names)
            << "); eine .vyr-Datei nimmt eine auf: --sensor-value NAME wählt sie, oder AUSGABE.vyrm "
               "schreiben.\n";
        return 1;
    } else {
        // This is reached with at most one probe; front() requires that the import yielded at
        // least one.
        probe = &r.probes.front();
    }
    // The record may be thinned; step is the stride kept, so a step above 1 means readings were
    // dropped for the .vyr file.
    const ProbeRecord record = ImportedProbeRecord(r, *probe);
    if (const Outcome<void> saved = SaveToFile(options.output, record.d); !saved) {
        err << "vyr-import: " << TerminalText(options.output) << ": " << MessageText(saved.error()) << "\n";
        return 1;
    }
    if (record.step > 1)
        info << "Die Reihe hat " << record.readings << " Messwerte und wurde für die .vyr-Datei auf "
             << record.d.AnzWert << " ausgedünnt (jeder " << record.step << ". Wert).\n";
    // Checks the probe's imported values, not the thinned record, for precision that the two
    // decimals of a .vyr file would lose.
    const bool fineValues = std::any_of(probe->values.begin(), probe->values.end(), FinerThanHundredths);
    if (!record.wholeSeconds || fineValues)
        info << "Hinweis: die .vyr-Datei speichert Zeiten in ganzen Sekunden und Werte mit zwei "
                "Nachkommastellen.\n";
    return 0;
}

}  // namespace

std::string ImportUsageText() {
    return std::string(kUsage);
}

std::string ImportVersionText() {
    return VersionLine("vyr-import");
}

std::string DefaultPresetFile() {
    // A non-empty XDG_CONFIG_HOME takes precedence over HOME; an empty result means there is no
    // preset file, which LoadPresets treats as built-ins only and a save reports as having no
    // settings folder.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/KQ/vyr-import-presets.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/KQ/vyr-import-presets.ini";
    return {};
}

ImportParseOutcome ParseImportArguments(const std::vector<std::string>& args, ImportOptions& options,
                                        std::string& message) {
    bool optionsEnded = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Empty arguments, "-", anything not starting with '-', and everything after "--" are
        // input files.
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version return at once; arguments after them are not checked.
        if (a == "-h" || a == "--help") return ImportParseOutcome::Help;
        if (a == "--version") return ImportParseOutcome::Version;
        if (a == "--print") {
            options.print = true;
            continue;
        }
        // Options with a value: "--name VALUE" or "--name=VALUE".
        std::string name = a;
        std::optional<std::string> value;
        // "=" splits only arguments starting with "--": "--do=3" gives the name "--do" and the
        // value "3", but "-o=x" stays whole and is reported as unknown.
        if (const std::size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        }
        static const std::vector<std::string> settingOptions = {
            "--encoding", "--delimiter", "--decimal", "--header-line", "--time",
            "--do",       "--temp",      "--sensor",  "--date-format", "--interval"};
        const bool setting =
            std::find(settingOptions.begin(), settingOptions.end(), name) != settingOptions.end();
        if (!setting && name != "-o" && name != "--output" && name != "--preset" && name != "--save-preset" &&
            name != "--sensor-value") {
            message = "unbekannte Option \"" + a + "\".";
            return ImportParseOutcome::Usage;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                message = name + " braucht einen Wert.";
                return ImportParseOutcome::Usage;
            }
            // The next argument is taken as it is, even when it starts with '-', so "--temp -"
            // sets "-" (no column).
            value = args[++i];
        }
        if (setting) {
            // substr(2) drops the leading "--", so "--header-line" is passed on as "header-line".
            if (const Outcome<void> set = SetImportSetting(options.settings, name.substr(2), *value); !set) {
                message = MessageText(set.error());
                return ImportParseOutcome::Usage;
            }
        } else if (name == "-o" || name == "--output") {
            options.output = *value;
        } else if (name == "--preset") {
            options.preset = *value;
        } else if (name == "--save-preset") {
            // Empty names and names with brackets or line ends are refused here, before any preset
            // file is touched.
            if (value->empty() || value->find_first_of("[]\r\n") != std::string::npos) {
                message = "ungültiger Name der Vorlage \"" + *value + "\".";
                return ImportParseOutcome::Usage;
            }
            options.savePreset = *value;
        } else {
            options.sensorValue = *value;
        }
    }
    // More than one input is an error, and so is none, except in the case below.
    if (files.size() > 1) {
        message = "nur eine Eingabedatei (die Ausgabe folgt auf -o).";
        return ImportParseOutcome::Usage;
    }
    if (files.empty()) {
        // A bare --save-preset NAME, with no input, output or --print, is a complete run;
        // RunVyrImport saves and returns 0.
        if (options.savePreset && options.output.empty() && !options.print) return ImportParseOutcome::Run;
        message = "keine Eingabedatei.";
        return ImportParseOutcome::Usage;
    }
    options.file = files.front();
    if (options.output.empty() && !options.print) {
        message = "keine Ausgabe: -o AUSGABE.vyrm, -o AUSGABE.vyr oder --print.";
        return ImportParseOutcome::Usage;
    }
    if (!options.output.empty()) {
        // The extension is checked case-insensitively, so "OUT.VYRM" is accepted.
        const std::string lower = Lower(options.output);
        if (!EndsWith(lower, ".vyr") && !EndsWith(lower, ".vyrm")) {
            message = "die Ausgabe \"" + options.output + "\" endet nicht auf .vyr oder .vyrm.";
            return ImportParseOutcome::Usage;
        }
    }
    // With --print and no output, the empty name does not end in .vyr, so --sensor-value is
    // refused there too.
    if (options.sensorValue && !EndsWith(Lower(options.output), ".vyr")) {
        message = "--sensor-value gilt nur für eine .vyr-Ausgabe.";
        return ImportParseOutcome::Usage;
    }
    return ImportParseOutcome::Run;
}

// Builds the single JSON line by concatenation in a fixed key order: error fields only when the
// import failed, the shape only when one was found, time and units only when there are columns,
// plant/probes/notes only on success, and "dropped" always.
std::string ImportJson(const std::string& file, const ImportResult& r) {
    const ImportDetection& d = r.detection;
    std::string j = "{\"file\": " + JsonString(file);
    if (!r.ok()) {
        j += ", \"error\": " + JsonString(MessageText(r.error())) + ", \"line\": ";
        j += r.errorLine > 0 ? std::to_string(r.errorLine) : "null";
    }
    // Line numbers count from 1; a value of 0 or less becomes null.
    const auto line = [](int n) { return n > 0 ? std::to_string(n) : std::string("null"); };
    j += ", \"encoding\": " + JsonString(TextEncodingName(d.encoding));
    j += ", \"byte_order_mark\": " + std::string(d.byteOrderMark ? "true" : "false");
    if (r.shapeFound) {
        j += ", \"sep_line\": " + std::string(d.sepLine ? "true" : "false");
        j += ", \"delimiter\": " +
             (d.delimiter ? JsonString(DelimiterName(d.delimiter)) : std::string("null"));
        j += ", \"decimal\": " + JsonString(std::string(1, d.decimal));
        j += ", \"header_line\": " + line(d.headerLine);
        j += ", \"first_data_line\": " + line(d.firstDataLine);
        j += ", \"lines\": " + std::to_string(d.lineCount);
        j += ", \"columns\": [";
        for (std::size_t c = 0; c < d.columns.size(); ++c) {
            const DetectedColumn& col = d.columns[c];
            if (c) j += ", ";
            j += "{\"column\": " + std::to_string(col.number) + ", \"header\": " + JsonString(col.header) +
                 ", \"role\": " +
                 (col.role == ColumnRole::None ? "null" : JsonString(ColumnRoleName(col.role))) + "}";
        }
        j += "]";
        if (!d.columns.empty()) {
            j += ", \"time\": " + JsonString(TimeKindName(d.time.kind));
            j += ", \"date_format\": " +
                 (d.time.kind == TimeKind::None ? std::string("null") : JsonString(TimeFormatName(d.time)));
            j += ", \"do_unit\": " + JsonString(d.oxygenUnit == OxygenUnit::MgPerL ? "mg/l" : "% Sättigung");
            j += ", \"temperature_unit\": ";
            if (!d.hasTemperature)
                j += "null";
            else
                j += JsonString(d.temperatureUnit == TemperatureUnit::Celsius
                                    ? "°C"
                                    : (d.temperatureUnit == TemperatureUnit::Fahrenheit ? "°F" : "K"));
        }
    }
    if (r.ok()) {
        j += ", \"plant\": " + JsonString(r.plant) + ", \"date\": " + JsonString(r.date);
        j += ", \"temperature\": " + JsonNumber(r.temperature);
        j += ", \"probes\": [";
        for (std::size_t k = 0; k < r.probes.size(); ++k) {
            const ImportedProbe& p = r.probes[k];
            if (k) j += ", ";
            j += "{\"name\": " + JsonString(p.name) + ", \"readings\": " + std::to_string(p.values.size()) +
                 ", \"first_line\": " + std::to_string(p.lines.front()) +
                 ", \"interval\": " + JsonNumber(p.interval) + ", \"from\": " + std::to_string(p.from) +
                 ", \"to\": " + std::to_string(p.to) + "}";
        }
        j += "], \"notes\": [";
        for (std::size_t k = 0; k < r.notes.size(); ++k)
            j += (k ? ", " : "") + JsonString(MessageText(r.notes[k]));
        j += "]";
    }
    j += ", \"dropped\": [";
    for (std::size_t k = 0; k < r.dropped.size(); ++k) {
        const DroppedReading& x = r.dropped[k];
        if (k) j += ", ";
        j += "{\"line\": " + std::to_string(x.line) +
             ", \"probe\": " + (x.probe.empty() ? std::string("null") : JsonString(x.probe)) +
             ", \"reason\": " + JsonString(MessageText(x.reason)) + "}";
    }
    j += "]}";
    return j;
}

int RunVyrImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
    // The output replaces its file: never the export that is read.
    if (!options.file.empty() && !options.output.empty() && SameFile(options.file, options.output)) {
        err << "vyr-import: " << TerminalText(options.output)
            << ": die Ausgabe ist die Eingabedatei; sie wird nicht ersetzt.\n";
        return 2;
    }
    // The given options start as the settings; a preset only fills in what they leave open.
    ImportSettings settings = options.settings;
    if (options.preset) {
        std::vector<ImportPreset> presets;
        std::string message;
        // A bad or unreadable preset file counts as a bad argument (status 2), unlike a failed
        // save (status 1).
        if (!LoadPresets(options.presetFile, presets, message)) {
            err << "vyr-import: " << message << "\n";
            return 2;
        }
        const ImportPreset* p = FindPreset(presets, *options.preset);
        if (!p) {
            std::string names;
            for (const ImportPreset& q : presets)
                names += (names.empty() ? "" : ", ") + q.name;
            err << "vyr-import: keine Vorlage \"" << TerminalText(*options.preset)
                << "\" (vorhanden: " << TerminalText(names) << ").\n";
            return 2;
        }
        // The preset's settings form the base, and the options given on the command line override
        // them.
        settings = MergeSettings(p->settings, options.settings);
    }
    if (options.savePreset) {
        std::string message;
        // An empty preset file name leaves message empty, so the fallback text about the missing
        // settings folder is shown.
        if (options.presetFile.empty() ||
            !SavePreset(options.presetFile, *options.savePreset, settings, message)) {
            err << "vyr-import: die Vorlage lässt sich nicht speichern: "
                << (message.empty() ? "kein Ordner für Einstellungen." : message) << "\n";
            return 1;
        }
        // Saving a preset without an input file ends the run here with status 0.
        if (options.file.empty()) return 0;
    }

    const ImportResult r = ImportFile(options.file, settings);
    // The JSON is printed even for a failed import, before the error line, so --print still shows
    // what was detected.
    if (options.print) out << ImportJson(options.file, r) << "\n";
    // With --print the standard output holds the JSON object alone.
    std::ostream& info = options.print ? err : out;
    if (!r.ok()) {
        err << "vyr-import: " << TerminalText(options.file) << ": " << TerminalText(MessageText(r.error()))
            << "\n";
        return 1;
    }
    // With --print and no -o, nothing is written and the run succeeds.
    if (options.output.empty()) return 0;

    // The parser allows only .vyr or .vyrm, so anything not ending in .vyr is a .vyrm test.
    const bool testFile = !EndsWith(Lower(options.output), ".vyr");
    // The check happens before writing, so a test that the file cannot hold leaves no output
    // behind.
    if (const std::optional<Message> problem = ImportContentProblem(r, testFile)) {
        err << "vyr-import: " << TerminalText(options.file) << ": " << TerminalText(MessageText(*problem))
            << "\n";
        return 1;
    }
    if (!testFile) return WriteVyrOutput(options, r, info, err);
    if (const Outcome<void> written = WriteImportedTest(r, options.output); !written) {
        err << "vyr-import: " << TerminalText(options.output) << ": " << MessageText(written.error()) << "\n";
        return 1;
    }
    // Totals the readings of all probes for the summary; probes of 120 and 80 readings give "2
    // Sonden, 200 Messwerte".
    std::size_t readings = 0;
    for (const ImportedProbe& p : r.probes)
        readings += p.values.size();
    info << TerminalText(options.output) << ": " << r.probes.size()
         << (r.probes.size() == 1 ? " Sonde, " : " Sonden, ") << readings << " Messwerte";
    if (!r.dropped.empty()) info << ", " << r.dropped.size() << " verworfen (--print zeigt sie)";
    info << ".\n";
    return 0;
}
