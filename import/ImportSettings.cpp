/*
 * Reads, writes and combines import settings given as key=value text, and the named presets built
 * from them. SetImportSetting is the one place where a key and its text become a field of
 * ImportSettings: the built-in presets and ParsePresetFile both go through it. ImportSettingValues
 * and FormatPresetFile turn settings back into the same keys and words. MergeSettings lays one set
 * of settings over another, and FindPreset picks a preset by name.
 */
#include "ImportSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "MessageText.h"

namespace {

// ASCII only: any byte outside A–Z, such as a Windows-1252 or UTF-8 letter, passes through
// unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Also drops CR, so a value read from a CR LF line loses its line end.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Nine digits at most, so 999999999 still fits an int. The whole text must be digits: "12" gives
// 12, while "12a" and "" give nullopt, and a negative result is refused.
std::optional<int> ParseWholeNumber(std::string_view s) {
    int v = 0;
    if (s.empty() || s.size() > 9) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// Commas become points before reading, so "1,5" reads as 1.5. Trailing text, zero, negatives,
// infinities and NaN give nullopt.
std::optional<double> ParsePositive(std::string_view s) {
    std::string text(s);
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// Shortest text that reads back to the same double, e.g. 0.5 gives "0.5". If the conversion fails
// the result is an empty string.
std::string FormatNumber(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

// Tab and blank get names because a lone tab or blank written raw would be lost to trimming when
// read back. Any other character stands for itself.
std::string DelimiterName(char d) {
    switch (d) {
        case '\t':
            return "tab";
        case ' ':
            return "blank";
        default:
            return std::string(1, d);
    }
}

std::string TextEncodingName(TextEncoding e) {
    switch (e) {
        case TextEncoding::Utf8:
            return "utf-8";
        case TextEncoding::Utf16LE:
            return "utf-16le";
        case TextEncoding::Utf16BE:
            return "utf-16be";
        case TextEncoding::Windows1252:
            return "windows-1252";
    }
    // Reached only for a value outside the enum's named cases.
    return "utf-8";
}

// Each field set in `over` replaces the one in `base`, and unset fields keep base's value. The
// time and oxygen lists are replaced whole, not appended to. For example, base delimiter ';' with
// over's delimiter unset stays ';'.
ImportSettings MergeSettings(const ImportSettings& base, const ImportSettings& over) {
    ImportSettings s = base;
    if (over.encoding) s.encoding = over.encoding;
    if (over.delimiter) s.delimiter = over.delimiter;
    if (over.decimal) s.decimal = over.decimal;
    if (over.headerLine) s.headerLine = over.headerLine;
    if (!over.time.empty()) s.time = over.time;
    if (!over.oxygen.empty()) s.oxygen = over.oxygen;
    if (over.temperature) s.temperature = over.temperature;
    if (over.sensor) s.sensor = over.sensor;
    if (over.timeFormat) s.timeFormat = over.timeFormat;
    if (over.interval) s.interval = over.interval;
    return s;
}

// Only the part before the first blank is matched as a date, so "DD.MM.YYYY hh:mm" gives DateTime
// with DayMonthYear. Forms without a date carry DayMonthYear as their order. Unknown text gives
// nullopt.
std::optional<TimeFormat> ParseTimeFormat(std::string_view text) {
    const std::string t = Lower(Trim(text));
    // The date part alone decides; a time of day may follow it.
    const std::string date = t.substr(0, t.find(' '));
    if (date == "dd.mm.yyyy" || date == "dd.mm.yy")
        return TimeFormat{TimeKind::DateTime, DateOrder::DayMonthYear};
    if (date == "yyyy-mm-dd") return TimeFormat{TimeKind::DateTime, DateOrder::YearMonthDay};
    if (date == "mm/dd/yyyy" || date == "mm/dd/yy")
        return TimeFormat{TimeKind::DateTime, DateOrder::MonthDayYear};
    if (date == "dd/mm/yyyy" || date == "dd/mm/yy")
        return TimeFormat{TimeKind::DateTime, DateOrder::DayMonthYear};
    if (t == "hh:mm:ss" || t == "hh:mm") return TimeFormat{TimeKind::TimeOfDay, DateOrder::DayMonthYear};
    if (t == "seconds" || t == "s") return TimeFormat{TimeKind::ElapsedSeconds, DateOrder::DayMonthYear};
    if (t == "minutes" || t == "min") return TimeFormat{TimeKind::ElapsedMinutes, DateOrder::DayMonthYear};
    if (t == "hours" || t == "h") return TimeFormat{TimeKind::ElapsedHours, DateOrder::DayMonthYear};
    if (t == "days" || t == "d") return TimeFormat{TimeKind::DayFraction, DateOrder::DayMonthYear};
    return std::nullopt;
}

// The inverse is not exact: DateAndTime gets the same word as DateTime, two-digit years come out
// as "yyyy", and "dd/mm/yyyy" comes out as "dd.mm.yyyy". Reading the word back therefore gives
// DateTime with the same order.
std::string TimeFormatName(const TimeFormat& f) {
    const auto date = [&f] {
        switch (f.order) {
            case DateOrder::DayMonthYear:
                return "dd.mm.yyyy";
            case DateOrder::YearMonthDay:
                return "yyyy-mm-dd";
            case DateOrder::MonthDayYear:
                return "mm/dd/yyyy";
        }
        return "dd.mm.yyyy";
    };
    switch (f.kind) {
        case TimeKind::None:
            return "";
        case TimeKind::DateTime:
        case TimeKind::DateAndTime:
            return date();
        case TimeKind::TimeOfDay:
            return "hh:mm:ss";
        case TimeKind::ElapsedSeconds:
            return "seconds";
        case TimeKind::ElapsedMinutes:
            return "minutes";
        case TimeKind::ElapsedHours:
            return "hours";
        case TimeKind::DayFraction:
            return "days";
    }
    return "";
}

// The key is matched exactly, with no trimming or case folding. The value is trimmed and lowered
// for matching, but column names are stored as typed. On a bad value `s` is left unchanged and the
// message holds the value and the key.
Outcome<void> SetImportSetting(ImportSettings& s, std::string_view key, std::string_view rawValue) {
    const std::string_view value = Trim(rawValue);
    const std::string v = Lower(value);
    const std::string k(key);
    // `expected` words what the key takes.
    const auto bad = [&](MessageCode expected) { return Message(expected, {std::string(value), k}); };
    if (k == "encoding") {
        if (v == "utf-8" || v == "utf8")
            s.encoding = TextEncoding::Utf8;
        else if (v == "utf-16le" || v == "utf16le")
            s.encoding = TextEncoding::Utf16LE;
        else if (v == "utf-16be" || v == "utf16be")
            s.encoding = TextEncoding::Utf16BE;
        else if (v == "windows-1252" || v == "cp1252" || v == "latin1" || v == "iso-8859-1")
            s.encoding = TextEncoding::Windows1252;
        else
            return bad(MessageCode::ImportSettingEncodingInvalid);
    } else if (k == "delimiter") {
        // A lone tab or blank is lost to trimming; their names stand for them.
        if (rawValue == "\t" || v == "tab" || v == "\\t")
            s.delimiter = '\t';
        else if (rawValue == " " || v == "blank" || v == "leer" || v == "space")
            s.delimiter = ' ';
        else if (v == ";" || v == "semicolon")
            s.delimiter = ';';
        else if (v == "," || v == "comma")
            s.delimiter = ',';
        else
            return bad(MessageCode::ImportSettingDelimiterInvalid);
    } else if (k == "decimal") {
        if (v == "." || v == "point")
            s.decimal = '.';
        else if (v == "," || v == "comma")
            s.decimal = ',';
        else
            return bad(MessageCode::ImportSettingDecimalInvalid);
    } else if (k == "header-line") {
        // At most nine digits and not negative; 0 is accepted, as the "zeilen-de" preset uses it.
        const auto n = ParseWholeNumber(value);
        if (!n) return bad(MessageCode::ImportSettingHeaderLineInvalid);
        s.headerLine = *n;
    } else if (k == "time") {
        if (value.empty()) return bad(MessageCode::ImportSettingColumnInvalid);
        // A third time column is refused with its own message, leaving the two already stored.
        if (s.time.size() >= 2) return Message(MessageCode::ImportSettingTooManyTimeColumns);
        s.time.emplace_back(value);
    } else if (k == "do") {
        // Each call appends one more oxygen column; "-" is refused here.
        if (value.empty() || value == "-") return bad(MessageCode::ImportSettingColumnInvalid);
        s.oxygen.emplace_back(value);
    } else if (k == "temp") {
        // Any non-empty text is kept for temp and sensor.
        if (value.empty()) return bad(MessageCode::ImportSettingColumnOrNoneInvalid);
        s.temperature = std::string(value);
    } else if (k == "sensor") {
        if (value.empty()) return bad(MessageCode::ImportSettingColumnOrNoneInvalid);
        s.sensor = std::string(value);
    } else if (k == "date-format") {
        const auto f = ParseTimeFormat(value);
        if (!f) return bad(MessageCode::ImportSettingDateFormatInvalid);
        s.timeFormat = f;
    } else if (k == "interval") {
        const auto x = ParsePositive(value);
        if (!x) return bad(MessageCode::ImportSettingIntervalInvalid);
        s.interval = x;
    } else {
        // Unknown keys name themselves in the message.
        return Message(MessageCode::ImportSettingUnknown, {k});
    }
    return {};
}

// Yields one pair for each set field, in a fixed key order, and one pair per time and oxygen
// column, so those keys may repeat. Values use the words SetImportSetting accepts, except that a
// delimiter it does not know is written as the character itself.
std::vector<std::pair<std::string, std::string>> ImportSettingValues(const ImportSettings& s) {
    std::vector<std::pair<std::string, std::string>> out;
    if (s.encoding) out.emplace_back("encoding", TextEncodingName(*s.encoding));
    if (s.delimiter) out.emplace_back("delimiter", DelimiterName(*s.delimiter));
    if (s.decimal) out.emplace_back("decimal", std::string(1, *s.decimal));
    if (s.headerLine) out.emplace_back("header-line", std::to_string(*s.headerLine));
    for (const ColumnName& c : s.time)
        out.emplace_back("time", c);
    for (const ColumnName& c : s.oxygen)
        out.emplace_back("do", c);
    if (s.temperature) out.emplace_back("temp", *s.temperature);
    if (s.sensor) out.emplace_back("sensor", *s.sensor);
    if (s.timeFormat) out.emplace_back("date-format", TimeFormatName(*s.timeFormat));
    if (s.interval) out.emplace_back("interval", FormatNumber(*s.interval));
    return out;
}

const std::vector<ImportPreset>& BuiltInImportPresets() {
    // Built once, on the first call, from key and value texts passed through the same parser as a
    // preset file.
    static const std::vector<ImportPreset> presets = [] {
        const auto make = [](std::string name,
                             std::initializer_list<std::pair<const char*, const char*>> values) {
            ImportPreset p{std::move(name), {}};
            for (const auto& [k, v] : values)
                SetImportSetting(p.settings, k, v);
            return p;
        };
        return std::vector<ImportPreset>{
            // Logger memory export of German multi-parameter meters.
            make("speicher-de", {{"encoding", "windows-1252"},
                                 {"delimiter", ";"},
                                 {"decimal", ","},
                                 {"date-format", "dd.mm.yyyy"}}),
            // The same meters' line per reading, without a header.
            make("zeilen-de", {{"delimiter", ";"}, {"decimal", "."}, {"header-line", "0"}}),
            // Stand-alone DO loggers: comma, US dates with AM/PM.
            make("logger-us", {{"delimiter", ","}, {"decimal", "."}, {"date-format", "mm/dd/yy"}}),
            // Sonde exports: comma, separate US date and time columns.
            make("sonde", {{"delimiter", ","}, {"decimal", "."}, {"date-format", "mm/dd/yyyy"}}),
            // Laboratory data acquisition: tab, time as day fraction or in seconds.
            make("labor-tage", {{"delimiter", "tab"}, {"decimal", "."}, {"date-format", "days"}}),
            make("labor-sekunden", {{"delimiter", "tab"}, {"decimal", "."}, {"date-format", "seconds"}}),
        };
    }();
    return presets;
}

// Writes one "[name]" section per preset, with key=value lines below it and an empty line between
// sections.
std::string FormatPresetFile(const std::vector<ImportPreset>& presets) {
    std::string out;
    for (const ImportPreset& p : presets) {
        if (!out.empty()) out += "\n";
        out += "[" + p.name + "]\n";
        for (const auto& [k, v] : ImportSettingValues(p.settings))
            out += k + "=" + v + "\n";
    }
    return out;
}

// Lines are counted from 1, blank and comment lines included, so messages name the line as it is
// in the file. Each "[name]" opens a new preset, and duplicate names are all kept. A key line
// before any section is refused.
Outcome<std::vector<ImportPreset>> ParsePresetFile(std::string_view text) {
    std::vector<ImportPreset> read;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view rawLine = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        const std::string_view line = Trim(rawLine);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        const std::string lineText = std::to_string(lineNumber);
        if (line.front() == '[') {
            // Refuses "[x" (no closing bracket) and "[]" (too short to hold a name).
            if (line.back() != ']' || line.size() < 3)
                return Message(MessageCode::ImportPresetSectionIncomplete, {lineText});
            read.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return Message(MessageCode::ImportPresetLineNotSectionOrKey, {lineText});
        if (read.empty()) return Message(MessageCode::ImportPresetSettingBeforeSection, {lineText});
        // The value keeps its blanks: a lone blank is a delimiter.
        std::string_view value = rawLine.substr(rawLine.find('=') + 1);
        // A CR LF file leaves a CR here, because lines are split only at LF.
        if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        // The setting's own message, worded inside the one that names the line.
        if (const Outcome<void> set = SetImportSetting(read.back().settings, Trim(line.substr(0, eq)), value);
            !set)
            return Message(MessageCode::ImportPresetSettingInvalid, {lineText, MessageText(set.error())});
    }
    return read;
}

// Case-insensitive (ASCII) match of the trimmed name, where the first match wins. The pointer
// points into `presets` and stays valid only while that vector is unchanged; nullptr when no
// preset matches.
const ImportPreset* FindPreset(const std::vector<ImportPreset>& presets, std::string_view name) {
    const std::string wanted = Lower(Trim(name));
    for (const ImportPreset& p : presets)
        if (Lower(p.name) == wanted) return &p;
    return nullptr;
}
