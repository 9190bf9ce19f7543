#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Message.h"

// How the bytes of a file are read as text.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// The name of an encoding as the settings write it: "utf-8", "utf-16le", "utf-16be", "windows-1252".
std::string TextEncodingName(TextEncoding e);

// A delimiter as settings and presets name it: "tab", "blank" or the character itself.
std::string DelimiterName(char d);

// How a time column is read.
enum class TimeKind {
    None,            // no time: the readings need an interval
    DateTime,        // date and time of day in one column
    DateAndTime,     // a date column and a time-of-day column
    TimeOfDay,       // time of day only ("HH:MM[:SS]"), a day is added where it runs past midnight
    ElapsedSeconds,  // a number of seconds
    ElapsedMinutes,  // a number of minutes
    ElapsedHours,    // a number of hours
    DayFraction,     // a number of days (day fraction)
};

// Order of day, month and year in a date.
enum class DateOrder { DayMonthYear, YearMonthDay, MonthDayYear };

// How times are written: the kind, and for dates the order of their parts.
struct TimeFormat {
    TimeKind kind = TimeKind::None;
    DateOrder order = DateOrder::DayMonthYear;

    bool operator==(const TimeFormat&) const = default;
};

// A column named in the settings: its 1-based number ("3") or its header text ("ODO mg/L",
// compared without regard to case and surrounding blanks).
using ColumnName = std::string;

// Choices of the import that override the detection; an empty value leaves the choice to it.
struct ImportSettings {
    std::optional<TextEncoding> encoding;
    std::optional<char> delimiter;          // '\t', ';', ',' or ' ' (runs of blanks)
    std::optional<char> decimal;            // '.' or ','
    std::optional<int> headerLine;          // 1-based line of the header; 0: the file has none
    std::vector<ColumnName> time;           // the time column, or a date column and a time column
    std::vector<ColumnName> oxygen;         // one or more DO columns (one probe each)
    std::optional<ColumnName> temperature;  // "-": no temperature column
    std::optional<ColumnName> sensor;       // "-": no sensor column
    std::optional<TimeFormat> timeFormat;   // how the time column is written
    std::optional<double> interval;         // s: readings at index × interval, any time column ignored

    bool operator==(const ImportSettings&) const = default;
};

// A named set of settings.
struct ImportPreset {
    std::string name;
    ImportSettings settings;
};

// `over` laid over `base`: every choice that `over` makes wins.
ImportSettings MergeSettings(const ImportSettings& base, const ImportSettings& over);

// Sets one choice from its key and text, as the command line and the preset file write them:
// encoding (utf-8, utf-16le, utf-16be, windows-1252), delimiter (";", ",", tab, blank),
// decimal ("." or ","), header-line (N, 0 = none), time, do (column; adds one on each call),
// temp, sensor (column or "-"), date-format (see ParseTimeFormat), interval (seconds > 0).
// Done, or the message for an unknown key or a bad value (which leaves `s` as it was).
Outcome<void> SetImportSetting(ImportSettings& s, std::string_view key, std::string_view value);

// The choices of `s` as key and text, in a fixed order; SetImportSetting reads them back.
std::vector<std::pair<std::string, std::string>> ImportSettingValues(const ImportSettings& s);

// A date or time format: "dd.mm.yyyy", "yyyy-mm-dd", "mm/dd/yyyy", "dd/mm/yyyy" (with "yy" for
// two-digit years alike; a time of day may follow in the same column), "hh:mm:ss" (time of day
// only), "seconds", "minutes", "hours", "days" (day fraction).
std::optional<TimeFormat> ParseTimeFormat(std::string_view text);
std::string TimeFormatName(const TimeFormat& f);

// Presets that come with the program, for the kinds of files that meters and loggers write.
const std::vector<ImportPreset>& BuiltInImportPresets();

// Preset file: "[NAME]" sections with "key=value" lines (keys of SetImportSetting; a key may
// repeat for do and time). Lines starting with "#" or ";" are comments.
std::string FormatPresetFile(const std::vector<ImportPreset>& presets);
// The presets, or a message naming the line for a line that is no section, key or comment, or
// for a bad value.
Outcome<std::vector<ImportPreset>> ParsePresetFile(std::string_view text);

// The preset of that name (compared without regard to case) among `presets`, else nullptr.
const ImportPreset* FindPreset(const std::vector<ImportPreset>& presets, std::string_view name);
