/*
 * Assigns each column of an imported table a role: time (one date-time column, a date plus
 * time-of-day pair, a time of day, or elapsed time), second fraction, temperature and its unit
 * field, one or more oxygen readings with their unit fields, record type, sensor and running
 * number. PlanColumns reads each header through AnalyzeHeader into word flags and each sampled
 * column through Analyze into counts, then claims columns in a fixed order: running numbers, time,
 * temperature, oxygen, record type, sensor. Every claim is written to plan.roles, and later steps
 * skip columns that are no longer free, so earlier steps win ties. The result is the plan, or a
 * Message when a column named in the settings does not resolve or no oxygen column is found.
 */
#include "ColumnDetection.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "CellParsing.h"

namespace {

// ---- Header words ---------------------------------------------------------------------------

struct HeaderWords {
    // Set by words such as "do", "o2" or "oxygen" and by numbered forms such as "do2"; at the end
    // it clears temperature, time, date, sensor and serial.
    bool oxygen = false;
    bool mgPerL = false;
    bool percent = false;
    bool temperature = false;
    // Stays Celsius unless a Fahrenheit or Kelvin word is seen; a lone "k" counts only when it is
    // not the header's first token.
    TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
    bool time = false;
    bool date = false;
    // Read by ElapsedKind to pick the unit of an elapsed-time column.
    bool minutes = false, hours = false, days = false;
    // A "fract…" word together with a seconds word anywhere in the header; such a column is never
    // taken as the time, only as SecondFraction.
    bool secondFraction = false;
    bool sensor = false;  // names a probe, sensor or channel
    bool serial = false;  // a serial number
    bool meter = false;   // belongs to the meter or logger, not to a probe
    bool recordType = false;
    bool runningNumber = false;
    bool unit = false;
    bool numberedProbe = false;  // "S1", "Sonde 2", "Kanal 3", "4"
    // Set when the header spells a date pattern such as "dd.mm" or "mm/dd"; orderOf then prefers
    // dateOrder to what the contents suggest.
    bool dateOrderHint = false;
    DateOrder dateOrder = DateOrder::DayMonthYear;
};

// Splits a lowercased header into runs of ASCII letters, digits and bytes of 0x80 and above, so
// multibyte UTF-8 letters stay inside a word. Every other byte ends a word, and "%" also becomes a
// token of its own: "DO (mg/l)" gives "do", "mg", "l".
std::vector<std::string> Tokens(const std::string& lower) {
    std::vector<std::string> tokens;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) tokens.push_back(current);
        current.clear();
    };
    for (const char ch : lower) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c >= 0x80) {
            current += ch;
        } else {
            flush();
            if (ch == '%') tokens.emplace_back("%");
        }
    }
    flush();
    return tokens;
}

// substr clamps at the end, so a prefix longer than s compares unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

// False on an empty string, so "do" and "ch" alone do not pass the "word plus digits" tests below.
bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Contains(std::string_view s, std::string_view p) {
    return s.find(p) != std::string_view::npos;
}

// Works on three forms of the header: the lowercase text, a compact copy without blanks for
// patterns such as "mg / l", and the token list for word tests. Per-token rules run first,
// whole-header rules after, then the clearing rules at the end.
HeaderWords AnalyzeHeader(std::string_view header) {
    HeaderWords w;
    const std::string lower = LowerAscii(header);
    std::string compact;
    for (const char c : lower)
        if (c != ' ') compact += c;
    const std::vector<std::string> tokens = Tokens(lower);
    const auto has = [&](std::string_view t) {
        return std::find(tokens.begin(), tokens.end(), t) != tokens.end();
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Lets "Sonde 2" or "Kanal 3" mark a numbered probe while "Sonde" alone does not.
        const bool numberFollows = i + 1 < tokens.size() && AllDigits(tokens[i + 1]);
        if (t == "do" || t == "odo" || t == "ldo" || t == "o2" || t == "ox" || t == "oxi" ||
            StartsWith(t, "oxygen") || StartsWith(t, "sauerstoff") || t == "dissolved" ||
            (StartsWith(t, "do") && AllDigits(t.substr(2))) ||
            (StartsWith(t, "o2") && AllDigits(t.substr(2))))
            w.oxygen = true;
        if (t == "%" || t == "sat" || StartsWith(t, "s\xC3\xA4tt") || StartsWith(t, "saturation") ||
            t == "sat%")
            w.percent = true;
        if (StartsWith(t, "temp") || Contains(t, "temperatur") ||
            t == "\xC2\xB0"
                 "c" ||
            t == "\xC2\xB0"
                 "f" ||
            t == "\xE2\x84\x83")
            w.temperature = true;
        if (t == "\xC2\xB0"
                 "f" ||
            t == "degf" || t == "fahrenheit")
            w.temperatureUnit = TemperatureUnit::Fahrenheit;
        // Requiring i > 0 keeps a header that is just "K" from being read as Kelvin, while "Temp
        // K" is.
        if (t == "kelvin" || (t == "k" && i > 0)) w.temperatureUnit = TemperatureUnit::Kelvin;
        if (t == "time" || StartsWith(t, "zeit") || t == "uhrzeit" || t == "timestamp" || t == "datetime" ||
            t == "elapsed" || t == "dauer" || t == "t" || Contains(t, "zeit"))
            w.time = true;
        if (t == "date" || StartsWith(t, "datum")) w.date = true;
        // Units of elapsed time name a time column by themselves ("Day fraction since midnight").
        if (t == "fraction" || t == "seconds" || t == "sekunden" || t == "minutes" || t == "minuten" ||
            t == "hours" || t == "stunden" || t == "days" || t == "tage" || t == "day")
            w.time = true;
        if (t == "min" || t == "minutes" || t == "minute" || t == "minuten") w.minutes = true;
        if (t == "h" || t == "hours" || t == "hour" || t == "stunden" || t == "std") w.hours = true;
        if (t == "day" || t == "days" || t == "tag" || t == "tage" || t == "fraction" || t == "d")
            w.days = true;
        // has() searches the whole header, so the seconds word may stand before or after the
        // fraction word.
        if (StartsWith(t, "fract") && (has("sec") || has("second") || has("sek"))) w.secondFraction = true;
        if (t == "sensor" || t == "sonde" || t == "probe" || t == "kanal" || t == "channel" || t == "port" ||
            t == "messstelle" || t == "messpunkt" || StartsWith(t, "sensor") || StartsWith(t, "sonden") ||
            t == "ch")
            w.sensor = true;
        if (t == "serial" || StartsWith(t, "serien") || t == "sn" || t == "sernr") w.serial = true;
        if (t == "meter" || StartsWith(t, "ger\xC3\xA4t") || t == "geraet" || t == "instrument" ||
            t == "logger" || t == "lgr" || t == "messger\xC3\xA4t")
            w.meter = true;
        if (t == "type" || t == "typ" || t == "record" || StartsWith(t, "datensatz") || t == "satzart" ||
            t == "art" || t == "recordtype" || t == "kind")
            w.recordType = true;
        if (t == "unit" || t == "units" || t == "einheit" || t == "einh") w.unit = true;
        if ((t == "s" || t == "sonde" || t == "probe" || t == "kanal" || t == "channel" || t == "ch" ||
             t == "p") &&
            numberFollows)
            w.numberedProbe = true;
        // "s1" or "p12" name numbered probes; the size test keeps a bare "s" or "p" out.
        if (t.size() >= 2 && (t[0] == 's' || t[0] == 'p') && AllDigits(t.substr(1))) w.numberedProbe = true;
        if (StartsWith(t, "ch") && AllDigits(t.substr(2))) w.numberedProbe = true;
    }
    // Uses the compact text, so "mg / l" and "mg/l" both match.
    if (Contains(compact, "mg/l") || has("mgl") || Contains(compact, "mg/dm") || has("ppm")) w.mgPerL = true;
    if (Contains(compact, "s/n")) w.serial = true;
    // A header of digits only, such as "4", names a numbered probe.
    if (AllDigits(compact)) w.numberedProbe = true;
    // Matches only when the whole compact header equals one of these words, so "DO Nr. 2" is not a
    // running number.
    static constexpr std::string_view numbers[] = {"#",      "nr",    "nr.",     "no",     "no.",
                                                   "index",  "lfd",   "lfd.nr.", "lfd.nr", "nummer",
                                                   "number", "zeile", "line",    "id"};
    for (const auto n : numbers)
        if (compact == n) w.runningNumber = true;
    // The checks run in this order, so a header holding several patterns ends with the last one
    // that matched.
    if (Contains(compact, "mm/dd")) w.dateOrderHint = true, w.dateOrder = DateOrder::MonthDayYear;
    if (Contains(compact, "dd/mm") || Contains(compact, "dd.mm") || Contains(compact, "tt.mm"))
        w.dateOrderHint = true, w.dateOrder = DateOrder::DayMonthYear;
    if (Contains(compact, "yyyy-mm") || Contains(compact, "jjjj-mm"))
        w.dateOrderHint = true, w.dateOrder = DateOrder::YearMonthDay;
    // A temperature that names "°C" is no time, an oxygen column no temperature.
    if (w.oxygen) w.temperature = false;
    // Oxygen is cleared last of all only in the sense that it clears temperature first; both then
    // suppress time, date, sensor and serial, so "Sensor 1 DO" counts only as oxygen.
    if (w.temperature || w.oxygen) w.time = w.date = false;
    if (w.oxygen || w.temperature) w.sensor = w.serial = false;
    return w;
}

// ---- Column contents ------------------------------------------------------------------------

struct ColumnStats {
    // Rows where the column exists and its field is not empty; the denominator of every ratio
    // below.
    int nonEmpty = 0;
    // Includes error numbers, which are also counted in errorMarks.
    int numbers = 0;
    int withSeparator = 0;  // numbers with decimals
    int dateTimes = 0, dates = 0, times = 0;
    int texts = 0;
    // Error texts and numbers that IsErrorNumber accepts; such numbers never reach values.
    int errorMarks = 0;
    int unitMg = 0, unitPercent = 0, unitCelsius = 0, unitFahrenheit = 0, unitKelvin = 0, unitOther = 0;
    int calibration = 0;
    // Capped at 8 entries, so varies and isFewValues see only the first 8 distinct fields.
    std::vector<std::string> distinct;  // up to 8 values
    std::vector<double> values;         // the numbers in row order
    // Taken from the first date that splits; replaced by DayMonthYear when dayFirstSeen.
    std::optional<DateOrder> dateOrder;
    bool dayFirstSeen = false;  // a "/" date whose first part exceeds 12

    int units() const { return unitMg + unitPercent + unitCelsius + unitFahrenheit + unitKelvin + unitOther; }
    // At least 90%: 9 of 10 fields pass, 8 of 10 do not (80 < 90).
    bool mostly(int count) const { return nonEmpty > 0 && count * 10 >= nonEmpty * 9; }
    // At least 80% of the non-empty fields are unit tokens.
    bool isUnitColumn() const { return nonEmpty > 0 && units() * 10 >= nonEmpty * 8; }
    bool isNumeric() const {
        // Error marks count toward the 80%, but at least one field must parse as a number: 7
        // numbers and 1 "ERR" of 10 fields give 80 ≥ 80.
        return nonEmpty > 0 && (numbers + errorMarks) * 10 >= nonEmpty * 8 && numbers > 0;
    }
    bool varies() const { return distinct.size() > 1; }
    // Few distinct values that repeat, as probe names do (a count or a time never repeats).
    bool isFewValues(std::size_t rows) const { return distinct.size() < 8 && distinct.size() * 2 <= rows; }
    // Strictly rising; fewer than two values give false.
    bool increasing() const {
        if (values.size() < 2) return false;
        for (std::size_t i = 1; i < values.size(); ++i)
            if (!(values[i] > values[i - 1])) return false;
        return true;
    }
    // Each step may differ from the first step by 2% of it: 0, 10, 20.1 pass (0.1 ≤ 0.2).
    // increasing() guarantees a positive step.
    bool equalSteps() const {
        if (values.size() < 3 || !increasing()) return false;
        const double step = values[1] - values[0];
        for (std::size_t i = 2; i < values.size(); ++i)
            if (std::abs(values[i] - values[i - 1] - step) > 0.02 * step) return false;
        return true;
    }
    // Whole numbers only (no field with a decimal separator), each exactly one above the last: 1,
    // 2, 3.
    bool countsByOne() const {
        if (values.size() < 2 || withSeparator > 0) return false;
        for (std::size_t i = 1; i < values.size(); ++i)
            if (values[i] != values[i - 1] + 1) return false;
        return true;
    }
};

// Each non-empty field lands in one bucket, tested in this order: number (or error number), error
// mark, unit token, then the cell kind. Calibration marks and distinct values are counted for
// every non-empty field besides. A row too short for the column counts as empty.
ColumnStats Analyze(const std::vector<std::vector<std::string>>& sample, std::size_t column, char decimal) {
    ColumnStats s;
    for (const auto& row : sample) {
        if (column >= row.size() || row[column].empty()) continue;
        const std::string& f = row[column];
        ++s.nonEmpty;
        if (s.distinct.size() < 8 && std::find(s.distinct.begin(), s.distinct.end(), f) == s.distinct.end())
            s.distinct.push_back(f);
        if (IsCalibrationMark(f)) ++s.calibration;
        double v = 0;
        if (ParseDecimalNumber(f, decimal, v)) {
            ++s.numbers;
            // Counts fields that contain the decimal character itself, such as "8,74" with ','.
            if (f.find(decimal) != std::string::npos) ++s.withSeparator;
            if (IsErrorNumber(v))
                ++s.errorMarks;
            else
                s.values.push_back(v);
            continue;
        }
        // Reached only for fields that are not numbers, so numeric error values were counted
        // above.
        if (IsErrorMark(f)) {
            ++s.errorMarks;
            continue;
        }
        switch (ClassifyUnit(f)) {
            case UnitToken::MgPerL:
                ++s.unitMg;
                continue;
            case UnitToken::Percent:
                ++s.unitPercent;
                continue;
            case UnitToken::Celsius:
                ++s.unitCelsius;
                continue;
            case UnitToken::Fahrenheit:
                ++s.unitFahrenheit;
                continue;
            case UnitToken::Kelvin:
                ++s.unitKelvin;
                continue;
            case UnitToken::Other:
                ++s.unitOther;
                continue;
            case UnitToken::None:
                break;
        }
        DateParts p;
        switch (ClassifyCell(f)) {
            case CellKind::DateTime:
                ++s.dateTimes;
                if (SplitDateOfDateTime(f, p)) {
                    if (!s.dateOrder) s.dateOrder = GuessDateOrder(p);
                    if (p.separator == '/' && p.firstDigits != 4 && p.first > 12) s.dayFirstSeen = true;
                }
                break;
            case CellKind::Date:
                ++s.dates;
                if (SplitDate(f, p)) {
                    if (!s.dateOrder) s.dateOrder = GuessDateOrder(p);
                    if (p.separator == '/' && p.firstDigits != 4 && p.first > 12) s.dayFirstSeen = true;
                }
                break;
            case CellKind::TimeOfDay:
                ++s.times;
                break;
            default:
                ++s.texts;
        }
    }
    if (s.dayFirstSeen) s.dateOrder = DateOrder::DayMonthYear;
    return s;
}

// Whether two rows of the sample hold the same time (date and time together).
bool TimesRepeat(const std::vector<std::vector<std::string>>& sample, int timeColumn, int dateColumn) {
    // Returns an empty string for an index out of range or −1, so with no date column only the
    // time fields are compared. Only neighbouring rows are compared, and empty times never count
    // as repeats.
    const auto at = [](const std::vector<std::string>& row, int c) {
        return c >= 0 && c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : std::string();
    };
    for (std::size_t i = 1; i < sample.size(); ++i)
        if (!at(sample[i], timeColumn).empty() &&
            at(sample[i], timeColumn) == at(sample[i - 1], timeColumn) &&
            at(sample[i], dateColumn) == at(sample[i - 1], dateColumn))
            return true;
    return false;
}

// Strips spaces and tabs only.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// A column named in the settings: its 1-based number or its header text; −1 with `message` (naming
// `line`) when there is no such column.
int ResolveColumn(const std::string& name, const std::vector<std::string>& header, int columns, int line,
                  std::optional<Message>& message) {
    // A number is tried first: with 5 columns "2" gives index 1, while "12" falls back to matching
    // a header text. The length limit keeps stoi within int.
    const std::string n = Trimmed(name);
    if (AllDigits(n) && n.size() <= 6) {
        const int k = std::stoi(n);
        if (k >= 1 && k <= columns) return k - 1;
    }
    const std::string wanted = LowerAscii(n);
    for (std::size_t i = 0; i < header.size(); ++i)
        if (LowerAscii(Trimmed(header[i])) == wanted) return static_cast<int>(i);
    // The message reports the line, the name as written in the settings and the column count; the
    // code depends on whether the table has a header.
    message =
        Message(header.empty() ? MessageCode::ImportColumnMissing : MessageCode::ImportColumnMissingByHeader,
                {std::to_string(line), name, std::to_string(columns)});
    return -1;
}

// Days win over hours over minutes; a header with none of them means seconds: "Time [h]" gives
// ElapsedHours.
TimeKind ElapsedKind(const HeaderWords& w) {
    if (w.days) return TimeKind::DayFraction;
    if (w.hours) return TimeKind::ElapsedHours;
    if (w.minutes) return TimeKind::ElapsedMinutes;
    return TimeKind::ElapsedSeconds;
}

}  // namespace

// Compared after trimming and lowercasing, so " CAL " matches.
bool IsCalibrationMark(std::string_view field) {
    const std::string f = LowerAscii(Trimmed(field));
    return f == "cl" || f == "cal" || f == "cal." || StartsWith(f, "calibrat") || f == "kal" ||
           StartsWith(f, "kalibrier");
}

// The column count is the larger of the header and the widest sample row, so headerless and ragged
// tables get a role for every column.
Outcome<ColumnPlan> PlanColumns(const std::vector<std::string>& header,
                                const std::vector<std::vector<std::string>>& sample, char decimal,
                                const ImportSettings& settings, int line) {
    int columns = static_cast<int>(header.size());
    for (const auto& row : sample)
        columns = std::max(columns, static_cast<int>(row.size()));
    ColumnPlan plan;
    std::optional<Message> message;  // why a column named in the settings is not there
    // Every column starts as None; free() tests exactly this.
    plan.roles.assign(static_cast<std::size_t>(columns), ColumnRole::None);
    const bool hasHeader = !header.empty();

    std::vector<HeaderWords> words(static_cast<std::size_t>(columns));
    std::vector<ColumnStats> stats(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        // Columns past the header keep a default HeaderWords with every flag false.
        if (c < static_cast<int>(header.size())) words[c] = AnalyzeHeader(header[c]);
        stats[c] = Analyze(sample, static_cast<std::size_t>(c), decimal);
    }
    // An index out of range is never free, so the c + 1 tests at the last column are false.
    const auto free = [&](int c) { return c >= 0 && c < columns && plan.roles[c] == ColumnRole::None; };
    // Overwrites without testing free(); callers test it first except for columns named in the
    // settings.
    const auto assign = [&](int c, ColumnRole r) {
        if (c >= 0 && c < columns) plan.roles[c] = r;
    };
    // A unit column by contents (80% unit tokens) or by a header word such as "Einheit".
    const auto isUnit = [&](int c) {
        return c >= 0 && c < columns && (stats[c].isUnitColumn() || words[c].unit);
    };

    // Columns named in the settings.
    std::vector<int> namedTime, namedOxygen;
    // The first name that does not resolve ends the plan with its message.
    for (const ColumnName& n : settings.time) {
        const int c = ResolveColumn(n, header, columns, line, message);
        if (c < 0) return *message;
        namedTime.push_back(c);
    }
    for (const ColumnName& n : settings.oxygen) {
        const int c = ResolveColumn(n, header, columns, line, message);
        if (c < 0) return *message;
        namedOxygen.push_back(c);
    }
    // −2 lets detection run; −1 ("-" in the settings) means the table has no such column and
    // detection is skipped.
    int namedTemperature = -2, namedSensor = -2;  // −2: not named, −1: none
    if (settings.temperature) {
        namedTemperature = *settings.temperature == "-"
                               ? -1
                               : ResolveColumn(*settings.temperature, header, columns, line, message);
        // ResolveColumn's −1 is an error only when the setting was not "-".
        if (namedTemperature == -1 && *settings.temperature != "-") return *message;
    }
    if (settings.sensor) {
        namedSensor =
            *settings.sensor == "-" ? -1 : ResolveColumn(*settings.sensor, header, columns, line, message);
        if (namedSensor == -1 && *settings.sensor != "-") return *message;
    }

    // Running numbers are no time and no reading.
    for (int c = 0; c < columns; ++c)
        if (words[c].runningNumber && stats[c].isNumeric()) assign(c, ColumnRole::RunningNumber);

    // ---- Time ----
    const auto dateTimeColumn = [&](int c) { return stats[c].mostly(stats[c].dateTimes); };
    const auto dateColumn = [&](int c) { return stats[c].mostly(stats[c].dates); };
    const auto timeOfDayColumn = [&](int c) { return stats[c].mostly(stats[c].times); };
    // A date pattern in the header wins, then the order guessed from the contents, else day first.
    const auto orderOf = [&](int c) {
        if (words[c].dateOrderHint) return words[c].dateOrder;
        return stats[c].dateOrder.value_or(DateOrder::DayMonthYear);
    };
    // The kind follows the contents: mostly date-times, else mostly times of day, else elapsed
    // time in the header's unit.
    const auto takeTimeColumn = [&](int c) {
        plan.timeColumn = c;
        assign(c, ColumnRole::Time);
        if (dateTimeColumn(c)) {
            plan.time = {TimeKind::DateTime, orderOf(c)};
        } else if (timeOfDayColumn(c)) {
            plan.time = {TimeKind::TimeOfDay, DateOrder::DayMonthYear};
        } else {
            TimeKind kind = ElapsedKind(words[c]);
            // A day fraction without a header that says so: small non-whole numbers in small steps.
            const ColumnStats& s = stats[c];
            // Example: values 0.5 and 0.5007 with decimals, step 0.0007 < 0.001 and last value
            // below 2, give DayFraction.
            if (!hasHeader && s.values.size() >= 2 && s.values.back() < 2 && s.withSeparator > 0 &&
                s.values[1] - s.values[0] < 0.001)
                kind = TimeKind::DayFraction;
            plan.time = {kind, DateOrder::DayMonthYear};
        }
    };
    // Two names mean date then time; any other count uses the first name only.
    if (!namedTime.empty()) {
        if (namedTime.size() == 2) {
            plan.dateColumn = namedTime[0];
            plan.timeColumn = namedTime[1];
            assign(plan.dateColumn, ColumnRole::Date);
            assign(plan.timeColumn, ColumnRole::Time);
            plan.time = {TimeKind::DateAndTime, orderOf(plan.dateColumn)};
        } else {
            takeTimeColumn(namedTime[0]);
        }
    } else {
        int found = -1, date = -1, timeOfDay = -1;
        // By the header's words first, then by the contents.
        for (int pass = 0; pass < 2 && found < 0 && (date < 0 || timeOfDay < 0); ++pass) {
            for (int c = 0; c < columns && found < 0; ++c) {
                if (!free(c) || (pass == 0 && !words[c].time && !words[c].date)) continue;
                if (words[c].secondFraction) continue;
                if (dateTimeColumn(c)) found = c;
            }
            for (int c = 0; c < columns && found < 0; ++c) {
                if (!free(c) || (pass == 0 && !words[c].time && !words[c].date) || words[c].secondFraction)
                    continue;
                if (date < 0 && dateColumn(c)) date = c;
                if (timeOfDay < 0 && timeOfDayColumn(c)) timeOfDay = c;
            }
        }
        // Preference: one date-time column, then a date with a time of day, then a time of day
        // alone; a date without a time is not used.
        if (found >= 0) {
            takeTimeColumn(found);
        } else if (date >= 0 && timeOfDay >= 0) {
            plan.dateColumn = date;
            plan.timeColumn = timeOfDay;
            assign(date, ColumnRole::Date);
            assign(timeOfDay, ColumnRole::Time);
            plan.time = {TimeKind::DateAndTime, orderOf(date)};
        } else if (timeOfDay >= 0) {
            takeTimeColumn(timeOfDay);
        } else {
            // Elapsed time: a numeric column whose header says time, or in a table without
            // header the first numeric column that climbs in equal steps or climbs from 0.
            for (int c = 0; c < columns && plan.timeColumn < 0; ++c)
                if (free(c) && words[c].time && !words[c].secondFraction && stats[c].isNumeric())
                    takeTimeColumn(c);
            // Headerless: a number followed by a unit field is left for readings; 0, 1, 2, 3 or 0,
            // 0.5, 1.7 qualify.
            if (!hasHeader && plan.timeColumn < 0) {
                for (int c = 0; c < columns && plan.timeColumn < 0; ++c)
                    if (free(c) && stats[c].isNumeric() && !isUnit(c + 1) &&
                        (stats[c].equalSteps() || (stats[c].increasing() && stats[c].values.front() == 0)))
                        takeTimeColumn(c);
            }
        }
    }
    // A format from the settings overrides the detected kind; a DateTime format over a separate
    // date column becomes DateAndTime.
    if (settings.timeFormat && plan.timeColumn >= 0) {
        const TimeFormat f = *settings.timeFormat;
        if (f.kind == TimeKind::DateTime)
            plan.time = {plan.dateColumn >= 0 ? TimeKind::DateAndTime : TimeKind::DateTime, f.order};
        else
            plan.time = f;
    }
    // A second fraction only refines a clock time, so it is looked for only then; the first
    // qualifying column is taken.
    if (plan.time.kind == TimeKind::TimeOfDay || plan.time.kind == TimeKind::DateAndTime) {
        for (int c = 0; c < columns; ++c)
            if (free(c) && words[c].secondFraction && stats[c].isNumeric()) {
                plan.fractionColumn = c;
                assign(c, ColumnRole::SecondFraction);
                break;
            }
    }
    // Headerless rows: a count of rows beside a date is no reading.
    if (!hasHeader && plan.time.kind != TimeKind::None)
        for (int c = 0; c < columns; ++c)
            if (free(c) && stats[c].isNumeric() && stats[c].countsByOne() && plan.timeColumn != c)
                assign(c, ColumnRole::RunningNumber);

    // ---- Temperature ----
    const auto takeTemperature = [&](int c) {
        // The unit comes from the header words; the next field becomes the unit column only if
        // free, a unit column, and holding at least one temperature unit.
        plan.temperatureColumn = c;
        assign(c, ColumnRole::Temperature);
        plan.temperatureUnit = words[c].temperatureUnit;
        if (isUnit(c + 1) && free(c + 1)) {
            const ColumnStats& u = stats[c + 1];
            if (u.unitCelsius + u.unitFahrenheit + u.unitKelvin > 0) {
                plan.temperatureUnitColumn = c + 1;
                assign(c + 1, ColumnRole::TemperatureUnit);
            }
        }
    };
    // A named column is taken as is; −1 skips detection entirely.
    if (namedTemperature >= 0) {
        takeTemperature(namedTemperature);
    } else if (namedTemperature == -2) {
        for (int c = 0; c < columns && plan.temperatureColumn < 0; ++c)
            if (free(c) && words[c].temperature && (stats[c].isNumeric() || stats[c].nonEmpty == 0))
                takeTemperature(c);
        // A number followed by a unit field "°C", "°F" or "K".
        for (int c = 0; c + 1 < columns && plan.temperatureColumn < 0; ++c) {
            const ColumnStats& u = stats[c + 1];
            // The unit field must be mostly temperature units: 6 "°C" among 10 unit fields give 6
            // > 5.
            if (free(c) && stats[c].isNumeric() && u.isUnitColumn() &&
                u.unitCelsius + u.unitFahrenheit + u.unitKelvin > u.units() / 2)
                takeTemperature(c);
        }
    }

    // ---- Oxygen ----
    const auto oxygenUnitColumn = [&](int c) -> int {
        // The next column must be a free unit column holding mg/l or %, or one whose header says
        // unit.
        if (c + 1 < columns && free(c + 1) && isUnit(c + 1)) {
            const ColumnStats& u = stats[c + 1];
            if (u.unitMg + u.unitPercent > 0 || words[c + 1].unit) return c + 1;
        }
        return -1;
    };
    // A unit column found beside the reading fixes the unit, overriding the guess passed in.
    const auto takeOxygen = [&](int c, OxygenUnit unit) {
        OxygenSource s{c, oxygenUnitColumn(c), unit};
        if (s.unitColumn >= 0) {
            const ColumnStats& u = stats[s.unitColumn];
            // The unit field decides: mg/l where any row has it.
            s.unit = u.unitMg > 0 ? OxygenUnit::MgPerL
                                  : (u.unitPercent > 0 ? OxygenUnit::PercentSaturation : unit);
            assign(s.unitColumn, ColumnRole::OxygenUnit);
        }
        assign(c, ColumnRole::Oxygen);
        plan.oxygen.push_back(s);
    };
    // Percent only when the header says % or saturation and not mg/l, so "DO mg/l %" gives mg/l.
    const auto headerUnit = [&](int c) {
        return words[c].percent && !words[c].mgPerL ? OxygenUnit::PercentSaturation : OxygenUnit::MgPerL;
    };
    const auto numericOrEmpty = [&](int c) { return stats[c].isNumeric() || stats[c].nonEmpty == 0; };
    // Named columns are taken without a numeric test; columns past the header default to mg/l.
    if (!namedOxygen.empty()) {
        for (const int c : namedOxygen)
            takeOxygen(c, c < static_cast<int>(header.size()) ? headerUnit(c) : OxygenUnit::MgPerL);
    } else {
        // Header words: mg/l preferred over % saturation.
        std::vector<int> mg, percent;
        for (int c = 0; c < columns; ++c) {
            // Header candidates must hold numbers or be empty, so a text column named "DO" is not
            // taken.
            if (!free(c) || !words[c].oxygen || !numericOrEmpty(c)) continue;
            (headerUnit(c) == OxygenUnit::MgPerL ? mg : percent).push_back(c);
        }
        // A generic value column whose unit field names mg/l or %.
        for (int c = 0; c < columns; ++c) {
            // Columns whose header says oxygen or temperature are left out here; a unit field with
            // any mg/l row puts the column under mg/l, else any % row under percent.
            if (!free(c) || words[c].oxygen || words[c].temperature || !stats[c].isNumeric()) continue;
            const int u = oxygenUnitColumn(c);
            if (u < 0) continue;
            if (stats[u].unitMg > 0)
                mg.push_back(c);
            else if (stats[u].unitPercent > 0)
                percent.push_back(c);
        }
        // The two loops above append in separate runs, so sorting restores column order.
        std::sort(mg.begin(), mg.end());
        std::sort(percent.begin(), percent.end());
        // Any mg/l column wins: then every % column is left unclaimed.
        if (!mg.empty()) {
            for (const int c : mg)
                takeOxygen(c, OxygenUnit::MgPerL);
        } else if (!percent.empty()) {
            for (const int c : percent)
                takeOxygen(c, OxygenUnit::PercentSaturation);
        } else if (hasHeader) {
            // Numbered probe columns ("S1", "Sonde 2"), else the one column in mg/l.
            for (int c = 0; c < columns; ++c)
                if (free(c) && words[c].numberedProbe && stats[c].isNumeric() && stats[c].withSeparator > 0)
                    takeOxygen(c, OxygenUnit::MgPerL);
            // Only a single mg/l column is taken; two or more stay unclaimed.
            if (plan.oxygen.empty()) {
                std::vector<int> mgColumns;
                for (int c = 0; c < columns; ++c)
                    if (free(c) && words[c].mgPerL && numericOrEmpty(c)) mgColumns.push_back(c);
                if (mgColumns.size() == 1) takeOxygen(mgColumns[0], OxygenUnit::MgPerL);
            }
        } else {
            // Without a header every remaining column of numbers is a probe.
            for (int c = 0; c < columns; ++c)
                if (free(c) && stats[c].isNumeric() && !(stats[c].withSeparator == 0 && !stats[c].varies()) &&
                    !isUnit(c + 1))
                    takeOxygen(c, OxygenUnit::MgPerL);
        }
    }
    // No oxygen column: report why, choosing the message by whether the table has a header.
    if (plan.oxygen.empty()) {
        // A column that the header names for oxygen, but that holds error marks only ("NaN").
        for (int c = 0; c < columns; ++c) {
            const ColumnStats& s = stats[c];
            // words[c].oxygen is set only for columns inside the header, so header[c] exists;
            // nonEmpty > 0 makes distinct non-empty.
            if (!free(c) || !words[c].oxygen || s.nonEmpty == 0 || s.errorMarks != s.nonEmpty) continue;
            return Message(MessageCode::ImportOxygenColumnOnlyErrors,
                           {std::to_string(line), std::to_string(c + 1), header[c], s.distinct.front()});
        }
        if (!hasHeader) return Message(MessageCode::ImportNoOxygenColumn, {std::to_string(line)});
        // The header fields are joined with " | " for the message.
        std::string fields;
        for (std::size_t c = 0; c < header.size(); ++c)
            fields += (c ? " | " : "") + header[c];
        return Message(MessageCode::ImportNoOxygenColumnInHeader, {std::to_string(line), fields});
    }

    // ---- Record type ----
    for (int c = 0; c < columns && plan.recordTypeColumn < 0; ++c)
        if (free(c) && (stats[c].calibration > 0 || (words[c].recordType && stats[c].texts > 0))) {
            // The first free column with any calibration mark, or a record-type header over text,
            // is taken.
            plan.recordTypeColumn = c;
            assign(c, ColumnRole::RecordType);
        }

    // ---- Sensor ----
    if (namedSensor >= 0) {
        // A named sensor column is taken as is; detection runs only when nothing was named and
        // exactly one oxygen column was found.
        plan.sensorColumn = namedSensor;
        assign(namedSensor, ColumnRole::Sensor);
    } else if (namedSensor == -2 && plan.oxygen.size() == 1) {
        // Candidates: text or whole numbers, not in decimals, no unit fields.
        const auto identifier = [&](int c) {
            // Candidate identifiers: non-empty, no decimals, not a unit column, and no dates or
            // times.
            const ColumnStats& s = stats[c];
            return free(c) && s.nonEmpty > 0 && s.withSeparator == 0 && !s.isUnitColumn() && s.dates == 0 &&
                   s.dateTimes == 0 && s.times == 0;
        };
        int best = -1;
        int bestScore = -1;
        // At least 90% of all sample rows filled, rows too short counting as empty.
        const auto filled = [&](int c) {
            return stats[c].nonEmpty * 10 >= static_cast<int>(sample.size()) * 9;
        };
        if (hasHeader) {
            for (int c = 0; c < columns; ++c) {
                if (!identifier(c) || !filled(c) || !(words[c].sensor || words[c].serial)) continue;
                // Example: a varying "Sensor" column not belonging to the meter scores 4 + 2 + 1 =
                // 7; a constant meter serial scores 0. Ties keep the earlier column.
                const int score =
                    (stats[c].varies() ? 4 : 0) + (words[c].sensor ? 2 : 0) + (words[c].meter ? 0 : 1);
                if (score > bestScore) best = c, bestScore = score;
            }
        } else {
            // Meter lines: a field that changes from row to row tells the probes apart; else the
            // last identifying field before the time (the serial after the meter's name).
            const auto afterUnit = [&](int c) { return c > 0 && isUnit(c - 1); };
            // The first varying identifier that is not the field after a unit.
            for (int c = 0; c < columns && best < 0; ++c)
                if (identifier(c) && !afterUnit(c) && stats[c].varies() && filled(c)) best = c;
            // With no time column timeAt is −1 and the loop finds nothing.
            const int timeAt = plan.dateColumn >= 0 ? plan.dateColumn : plan.timeColumn;
            int lastBeforeTime = -1;
            for (int c = 0; c < timeAt; ++c)
                if (identifier(c) && !afterUnit(c) && filled(c)) lastBeforeTime = c;
            if (best < 0) best = lastBeforeTime;
        }
        // Probes interleaved under a header that does not name their column: the time repeats from
        // row to row, and a column of few values that changes with it tells them apart.
        if (best < 0 && hasHeader && plan.timeColumn >= 0 &&
            TimesRepeat(sample, plan.timeColumn, plan.dateColumn)) {
            // The first identifier with few, repeating values is taken.
            for (int c = 0; c < columns && best < 0; ++c)
                if (identifier(c) && filled(c) && stats[c].varies() && stats[c].isFewValues(sample.size()))
                    best = c;
        }
        if (best >= 0) {
            plan.sensorColumn = best;
            assign(best, ColumnRole::Sensor);
        }
    }
    // Columns never claimed keep ColumnRole::None.
    return plan;
}
