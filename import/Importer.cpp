// The importer: from the bytes of a meter's or logger's export to one series per probe.
#include "Importer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <unordered_map>

#include "CellParsing.h"
#include "ColumnDetection.h"
#include "DelimitedText.h"
#include "MessageText.h"
#include "RegularFile.h"
#include "Saturation.h"
#include "TextDecoding.h"

namespace fs = std::filesystem;

namespace {

// Rows read for the detection of the columns and the decimal separator.
constexpr std::size_t SampleRows = 200;

// Longest probe name, in characters.
constexpr std::size_t MaxProbeName = 20;

// Only spaces and tabs are stripped, from both ends; a line of blanks becomes empty, which is how
// blank lines are recognized and skipped throughout the import.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A line or a count of lines as a message names it: the number without digit groups.
std::string LineText(int line) {
    return std::to_string(line);
}

// The first `n` characters (code points) of UTF-8 text.
std::string FirstCharacters(std::string_view utf8, std::size_t n) {
    // Only lead bytes are counted, because a continuation byte (10xxxxxx) never starts a
    // character, so the cut never splits one. With n = 3, "Größe" gives "Grö" (four bytes), cut at
    // the lead byte of "ß"; shorter text is returned whole.
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (count == n) return std::string(utf8.substr(0, i));
        ++count;
    }
    return std::string(utf8);
}

// A field for a message: cut to 40 characters, "…" where it was cut.
std::string Shown(std::string_view field) {
    // The sizes compared are bytes, so "…" is added exactly when FirstCharacters left bytes out; a
    // 50-character field shows as its first 40 and "…".
    std::string s = FirstCharacters(field, 40);
    if (s.size() < field.size()) s += "…";
    return s;
}

// A size in bytes as a message's whole number.
long long Bytes(std::uintmax_t n) {
    return static_cast<long long>(n);
}

// A NUL delimiter stands for a table of one column: the whole trimmed line is its single field.
// Callers pass the same `fields` and `scratch` for every row, so their storage is reused.
void SplitRow(std::string_view line, char delimiter, std::vector<std::string_view>& fields,
              std::string& scratch) {
    if (delimiter == '\0') {
        fields.assign(1, TrimBlanks(line));
        return;
    }
    SplitFields(line, delimiter, fields, scratch);
}

// The fields of a row that the detection looks at, as copies: those up to the table's own
// `columns` and up to the last filled one, at most MaxImportColumns. Empty fields past them are
// not copied.
std::vector<std::string> DetectionFields(const std::vector<std::string_view>& fields, std::size_t columns) {
    // Empty fields are dropped only past the table's column count: with columns = 3, "a;b;c;;"
    // keeps three fields and "a;;" keeps all three, empty ones included, so no row loses a column
    // of the table.
    std::size_t n = fields.size();
    while (n > columns && fields[n - 1].empty())
        --n;
    n = std::min(n, MaxImportColumns);
    return std::vector<std::string>(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n));
}

// Times beyond this many milliseconds from 1970 (some 31,700 years) are no measurement: a larger
// number could overflow when the series' times are taken from their first one.
constexpr double kLargestTimeMs = 1e15;

// Whether header fields are units alone ("s", "mg/l", "°C", "[%]"), at least half of those filled.
bool IsUnitsRow(const std::vector<std::string>& header) {
    // One enclosing bracket pair is removed before the time units are compared, so "[s]" counts
    // like "s", while ClassifyUnit sees the field as written. "s;min;h" is a units row; "s;Name"
    // is not, since at least two units are needed.
    int filled = 0, units = 0;
    for (const std::string& h : header) {
        if (h.empty()) continue;
        ++filled;
        std::string u = LowerAscii(h);
        if (u.size() >= 2 && (u.front() == '[' || u.front() == '(')) u = u.substr(1, u.size() - 2);
        if (ClassifyUnit(h) != UnitToken::None || u == "s" || u == "sec" || u == "min" || u == "h" ||
            u == "d" || u == "hh:mm:ss")
            ++units;
    }
    return filled > 0 && units * 2 >= filled && units >= 2;
}

// A comma delimiter rules out a decimal comma, so '.' is taken at once. Otherwise a comma wins
// only with a strict majority of fields; a tie, or a sample without decimals, gives '.'.
char DetectDecimal(const std::vector<std::vector<std::string>>& sample, char delimiter) {
    if (delimiter == ',') return '.';
    int commas = 0, points = 0;
    for (const auto& row : sample)
        for (const std::string& f : row) {
            if (HasDecimalComma(f)) ++commas;
            if (HasDecimalPoint(f)) ++points;
        }
    return commas > points ? ',' : '.';
}

// Milliseconds per unit of a time column's numbers.
double MillisecondsPerUnit(TimeKind k) {
    switch (k) {
        case TimeKind::ElapsedSeconds:
            return 1000;
        case TimeKind::ElapsedMinutes:
            return 60000;
        case TimeKind::ElapsedHours:
            return 3600000;
        case TimeKind::DayFraction:
            return 86400000;
        default:
            return 1;  // dates and times of day are read as milliseconds
    }
}

// Only these kinds count days from 1970, so only they can give the test its date.
bool CarriesDate(TimeKind k) {
    return k == TimeKind::DateTime || k == TimeKind::DateAndTime;
}

// Fahrenheit 68 gives (68 − 32) × 5 / 9 = 20, and Kelvin 293.15 gives 20.
double ToCelsius(double v, TemperatureUnit u) {
    switch (u) {
        case TemperatureUnit::Fahrenheit:
            return (v - 32) * 5 / 9;
        case TemperatureUnit::Kelvin:
            return v - 273.15;
        case TemperatureUnit::Celsius:
            break;
    }
    return v;
}

// One kept reading of one probe, before its time is scaled; `line` is the 1-based file line used
// in messages and for the order of the probes.
struct Reading {
    double time = 0;  // as the time column gives it (ms for dates and times of day, else its unit); NaN: none
    double value = 0;
    double temperature = std::numeric_limits<double>::quiet_NaN();  // °C; NaN: none
    int line = 0;
};

struct ProbeRows {
    std::string name;
    int source = 0;  // oxygen column index, for the order of probes that begin on the same line
    std::vector<Reading> readings;
};

}  // namespace

// Runs the whole import on bytes in memory: decoding, table shape and header, decimal separator,
// column plan, then the rows into per-probe readings, then times, intervals and ranges.
// `detection` holds what was used; `automatic` holds what the detection alone would choose, so
// both can be shown.
ImportResult ImportText(std::string_view bytes, const ImportSettings& settings, std::stop_token stop) {
    ImportResult r;
    ImportDetection& det = r.detection;
    // `line`: the line the message names first (0: none).
    const auto fail = [&r](int line, Message message) {
        r.outcome = std::move(message);
        r.errorLine = line;
        r.probes.clear();
        return r;
    };
    const auto at = [](int line, MessageCode code, const std::vector<MessageArgument>& args = {}) {
        std::vector<MessageArgument> all{MessageArgument(LineText(line))};
        all.insert(all.end(), args.begin(), args.end());
        return Message(code, std::move(all));
    };
    if (bytes.empty()) return fail(0, Message(MessageCode::ImportFileEmpty));

    // When a setting gives the encoding, it is detected once more on its own for `automatic`;
    // otherwise the decoded encoding already is the detected one.
    const DecodedText text = DecodeText(bytes, settings.encoding);
    det.encoding = text.encoding;
    det.byteOrderMark = text.byteOrderMark;
    ImportDetection& automatic = r.automatic;
    automatic.encoding = settings.encoding ? DetectEncoding(bytes) : det.encoding;
    automatic.byteOrderMark = HasByteOrderMark(bytes, automatic.encoding);
    // Binary content is refused before the text is split, naming the first line where it appears.
    if (const auto binary = FirstBinaryLine(text.utf8))
        return fail(*binary, at(*binary, MessageCode::ImportBinaryData));

    if (stop.stop_requested()) return fail(0, Message(MessageCode::ImportStopped));
    const std::vector<std::string_view> lines = SplitLines(text.utf8);
    det.lineCount = static_cast<int>(lines.size());
    // The first line longer than MaxImportLineLength bytes ends the import; its message gives the
    // line's size and the limit.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > MaxImportLineLength)
            return fail(static_cast<int>(i) + 1, at(static_cast<int>(i) + 1, MessageCode::ImportLineTooLong,
                                                    {Bytes(lines[i].size()), Bytes(MaxImportLineLength)}));
    if (std::all_of(lines.begin(), lines.end(), [](std::string_view l) { return TrimBlanks(l).empty(); }))
        return fail(0, Message(MessageCode::ImportFileEmpty));

    std::optional<int> headerIndex;
    // A header line past the end fails before any detection. Otherwise header-line = 3 becomes
    // index 2, and 0 becomes -2 for a file without a header, while an unset index leaves the
    // header to the detection.
    if (settings.headerLine) {
        if (*settings.headerLine > det.lineCount)
            return fail(0, Message(MessageCode::ImportHeaderLineMissing,
                                   {LineText(*settings.headerLine), LineText(det.lineCount)}));
        headerIndex = *settings.headerLine == 0 ? -2 : *settings.headerLine - 1;
    }
    // `shape` follows every setting and drives the import. The two detections below serve only
    // `automatic`, and each is rerun only for a choice that a setting made.
    const std::optional<TableShape> shape = DetectTableShape(lines, settings.delimiter, headerIndex);
    // The delimiter and the header line that the detection finds where a setting gives them.
    const std::optional<TableShape> ownDelimiter =
        settings.delimiter ? DetectTableShape(lines, std::nullopt, headerIndex) : shape;
    std::optional<TableShape> ownHeader =
        settings.headerLine ? DetectTableShape(lines, settings.delimiter, std::nullopt) : shape;
    // A given delimiter that splits nothing: the header line of the detection's own delimiter.
    if (!ownHeader && !settings.headerLine) ownHeader = ownDelimiter;
    // `automatic` gets a delimiter and a header line only when both runs found a table, and
    // `automaticShapeFound` records whether they did.
    if (ownDelimiter && ownHeader) {
        r.automaticShapeFound = true;
        automatic.delimiter = ownDelimiter->delimiter;
        automatic.sepLine = ownDelimiter->sepLine;
        automatic.headerLine = ownHeader->headerIndex + 1;
    }
    // This failure comes after `automatic` was filled, so the shape that the detection alone finds
    // can still be offered.
    if (!shape) return fail(1, at(1, MessageCode::ImportNoTable, {LineText(det.lineCount)}));
    r.shapeFound = true;
    det.delimiter = shape->delimiter;
    det.sepLine = shape->sepLine;
    det.headerLine = shape->headerIndex + 1;
    // With a header, the data start on the line after it; without one, they start at the block the
    // shape found. `det` line numbers are 1-based, so index 4 gives firstDataLine 5.
    const int dataStart = shape->headerIndex >= 0 ? shape->headerIndex + 1 : shape->blockStart;
    det.firstDataLine = dataStart + 1;

    std::vector<std::string_view> fields;
    std::string scratch;
    std::vector<std::string> header;
    const auto tableColumns = static_cast<std::size_t>(std::max(shape->fieldCount, 1));
    if (shape->headerIndex >= 0) {
        SplitRow(lines[shape->headerIndex], shape->delimiter, fields, scratch);
        header = DetectionFields(fields, tableColumns);
        // A line of units under the names ("s;mg/l;°C"): the names come from the line above.
        if (!settings.headerLine && IsUnitsRow(header)) {
            for (int i = shape->headerIndex - 1; i >= (shape->sepLine ? 1 : 0); --i) {
                if (TrimBlanks(lines[i]).empty()) continue;
                SplitRow(lines[i], shape->delimiter, fields, scratch);
                const std::vector<std::string> names = DetectionFields(fields, tableColumns);
                if (names.size() == header.size()) {
                    for (std::size_t c = 0; c < header.size(); ++c)
                        header[c] = names[c] + (header[c].empty() ? "" : " [" + header[c] + "]");
                }
                break;
            }
        }
    }
    // Up to SampleRows non-blank rows from the block's start, copied, because `fields` is replaced
    // at the next split.
    std::vector<std::vector<std::string>> sample;
    for (int i = shape->blockStart; i < det.lineCount && sample.size() < SampleRows; ++i) {
        if (TrimBlanks(lines[i]).empty()) continue;
        SplitRow(lines[i], shape->delimiter, fields, scratch);
        sample.push_back(DetectionFields(fields, tableColumns));
    }
    automatic.decimal = DetectDecimal(sample, shape->delimiter);
    det.decimal = settings.decimal.value_or(automatic.decimal);

    const int planLine = det.headerLine > 0 ? det.headerLine : det.firstDataLine;
    Outcome<ColumnPlan> planned = PlanColumns(header, sample, det.decimal, settings, planLine);
    // The columns and the time format that the detection chooses where settings name them.
    ImportSettings ownColumns = settings;
    ownColumns.time.clear();
    ownColumns.oxygen.clear();
    ownColumns.temperature.reset();
    ownColumns.sensor.reset();
    ownColumns.timeFormat.reset();
    const Outcome<ColumnPlan> ownPlan =
        ownColumns == settings ? planned : PlanColumns(header, sample, det.decimal, ownColumns, planLine);
    if (ownPlan) {
        for (std::size_t c = 0; c < ownPlan->roles.size(); ++c)
            automatic.columns.push_back(
                {static_cast<int>(c) + 1, c < header.size() ? header[c] : std::string(), ownPlan->roles[c]});
        automatic.time = ownPlan->time;
    }
    // The import fails on its own plan only after `automatic` has taken what the detection alone
    // would do.
    if (!planned) return fail(planLine, planned.error());
    const ColumnPlan& plan = *planned;
    for (std::size_t c = 0; c < plan.roles.size(); ++c)
        det.columns.push_back(
            {static_cast<int>(c) + 1, c < header.size() ? header[c] : std::string(), plan.roles[c]});
    det.time = plan.time;
    det.oxygenUnit = plan.oxygen.front().unit;
    det.hasTemperature = plan.temperatureColumn >= 0;
    det.temperatureUnit = plan.temperatureUnit;
    // An interval gives the times from the order of the readings, so a time column is needed only
    // without one.
    const bool byInterval = settings.interval.has_value();
    if (plan.time.kind == TimeKind::None && !byInterval)
        return fail(det.firstDataLine, at(det.firstDataLine, MessageCode::ImportNoTimeColumn));

    // ---- The rows ----
    std::vector<ProbeRows> probes;
    // With a sensor column, `probeByKey` maps each sensor key to its probe, and
    // `lastKey`/`lastProbe` skip the map when a row repeats the previous key. The starting key
    // differs from the empty text, so a first row with an empty sensor cell still goes through the
    // map.
    std::unordered_map<std::string, int> probeByKey;
    std::string lastKey = "\x01";  // the key of the previous reading, which most rows repeat
    int lastProbe = -1;
    const std::size_t sources = plan.oxygen.size();
    // Without a sensor column, `columnProbe[k]` is the probe of oxygen column k, -1 until its
    // first kept reading creates it.
    std::vector<int> columnProbe(sources, -1);
    // A negative or missing column reads as an empty cell, so short rows and unplanned roles (-1)
    // need no checks of their own.
    const auto cell = [&fields](int c) -> std::string_view {
        return c >= 0 && c < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(c)]
                                                             : std::string_view();
    };
    // An empty probe label stands for the whole row; otherwise the label names one oxygen column.
    const auto drop = [&r](int line, std::string probe, MessageCode reason,
                           std::vector<MessageArgument> args = {}) {
        r.dropped.push_back({line, std::move(probe), Message(reason, std::move(args))});
    };
    const auto sourceName = [&](std::size_t k) { return "S" + std::to_string(k + 1); };
    double dayOffset = 0;
    double lastTimeOfDay = -std::numeric_limits<double>::infinity();
    bool crossedMidnight = false;
    bool convertedPercent = false;
    std::vector<std::string_view> oxygenCells(sources);

    for (int i = dataStart; i < det.lineCount; ++i) {
        // The check runs when the line index is a multiple of 4096, to keep it cheap.
        if (i % 4096 == 0 && stop.stop_requested()) return fail(0, Message(MessageCode::ImportStopped));
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (TrimBlanks(line).empty()) continue;
        const int lineNo = i + 1;
        SplitRow(line, shape->delimiter, fields, scratch);

        // Calibration records are dropped before any other cell of the row is read.
        if (plan.recordTypeColumn >= 0 && IsCalibrationMark(cell(plan.recordTypeColumn))) {
            drop(lineNo, "", MessageCode::ImportDroppedCalibration, {Shown(cell(plan.recordTypeColumn))});
            continue;
        }
        bool anyOxygen = false;
        for (std::size_t k = 0; k < sources; ++k) {
            oxygenCells[k] = cell(plan.oxygen[k].column);
            anyOxygen = anyOxygen || !oxygenCells[k].empty();
        }
        // A row with no oxygen cell at all is dropped whole. It counts as an event row when a
        // column without a role holds non-numeric text, such as a note.
        if (!anyOxygen) {
            bool event = false;
            for (std::size_t c = 0; c < fields.size() && c < plan.roles.size(); ++c)
                if (plan.roles[c] == ColumnRole::None && !fields[c].empty() && !LooksNumeric(fields[c]))
                    event = true;
            drop(lineNo, "",
                 event ? MessageCode::ImportDroppedEventOnly : MessageCode::ImportDroppedNoOxygen);
            continue;
        }

        // The time as the column gives it.
        double time = std::numeric_limits<double>::quiet_NaN();
        bool timeRead = true;
        // The time stays in the column's own unit: milliseconds for dates and times of day, the
        // plain number for elapsed kinds. A date column and a time column combine as days ×
        // 86400000 + the time of day in ms.
        switch (plan.time.kind) {
            case TimeKind::None:
                break;
            case TimeKind::DateTime:
                timeRead = ParseDateTime(cell(plan.timeColumn), plan.time.order, time);
                break;
            case TimeKind::DateAndTime: {
                DateParts p;
                int64_t days = 0;
                double ms = 0;
                timeRead = SplitDate(cell(plan.dateColumn), p) && DateDays(p, plan.time.order, days) &&
                           ParseTimeOfDay(cell(plan.timeColumn), ms);
                time = static_cast<double>(days) * 86400000.0 + ms;
                break;
            }
            case TimeKind::TimeOfDay:
                timeRead = ParseTimeOfDay(cell(plan.timeColumn), time);
                break;
            default: {
                timeRead = ParseDecimalNumber(cell(plan.timeColumn), det.decimal, time);
                break;
            }
        }
        // A fraction is added only when it reads as a number from 0 up to below 1: 0.25 adds 250
        // ms. Any other value is ignored and the row is kept.
        if (timeRead && plan.fractionColumn >= 0) {
            double fraction = 0;
            if (ParseDecimalNumber(cell(plan.fractionColumn), det.decimal, fraction) && fraction >= 0 &&
                fraction < 1)
                time += fraction * 1000;
        }
        // A time too large for the series is read as none.
        if (timeRead && !(std::abs(time * MillisecondsPerUnit(plan.time.kind)) <= kLargestTimeMs))
            timeRead = false;
        // Without an interval, the row is dropped, showing the date cell if there is one, else the
        // time cell. With an interval, the time is not needed and stays NaN.
        if (!timeRead) {
            if (!byInterval) {
                const std::string_view shown = cell(plan.dateColumn >= 0 ? plan.dateColumn : plan.timeColumn);
                drop(lineNo, "", MessageCode::ImportDroppedInvalidTime, {Shown(shown)});
                continue;
            }
            time = std::numeric_limits<double>::quiet_NaN();
        }
        if (timeRead && plan.time.kind == TimeKind::TimeOfDay) {
            // Times of day without a date run on past midnight.
            if (time + dayOffset < lastTimeOfDay - 43200000.0) {
                dayOffset += 86400000.0;
                crossedMidnight = true;
            }
            time += dayOffset;
            lastTimeOfDay = time;
        }

        double temperature = std::numeric_limits<double>::quiet_NaN();
        // A temperature that is not a number, or is an error number, leaves the row without one
        // (NaN) rather than dropping it. A unit cell overrides the plan's unit only when it names
        // °F, K or °C.
        if (plan.temperatureColumn >= 0) {
            double t = 0;
            if (ParseDecimalNumber(cell(plan.temperatureColumn), det.decimal, t) && !IsErrorNumber(t)) {
                TemperatureUnit unit = plan.temperatureUnit;
                if (plan.temperatureUnitColumn >= 0) {
                    const UnitToken u = ClassifyUnit(cell(plan.temperatureUnitColumn));
                    if (u == UnitToken::Fahrenheit) unit = TemperatureUnit::Fahrenheit;
                    if (u == UnitToken::Kelvin) unit = TemperatureUnit::Kelvin;
                    if (u == UnitToken::Celsius) unit = TemperatureUnit::Celsius;
                }
                temperature = ToCelsius(t, unit);
                // An implausible temperature drops the whole row, for every oxygen column, since
                // all of them share it.
                if (!(temperature >= MinPlausibleTemperature && temperature <= MaxPlausibleTemperature)) {
                    drop(lineNo, "", MessageCode::ImportDroppedImplausibleTemperature,
                         {Shown(cell(plan.temperatureColumn))});
                    continue;
                }
            }
        }

        std::string_view sensor;
        if (plan.sensorColumn >= 0) sensor = cell(plan.sensorColumn);

        // Each oxygen column is judged on its own, in this order: empty, error value, wrong unit,
        // not a number, percent without temperature, implausible. A drop leaves the row's other
        // columns in.
        for (std::size_t k = 0; k < sources; ++k) {
            const OxygenSource& source = plan.oxygen[k];
            const std::string_view v = oxygenCells[k];
            const std::string probeLabel = sources > 1 ? sourceName(k) : std::string();
            if (v.empty()) {
                drop(lineNo, probeLabel, MessageCode::ImportDroppedNoOxygen);
                continue;
            }
            double value = 0;
            const bool number = ParseDecimalNumber(v, det.decimal, value);
            if ((number && IsErrorNumber(value)) || (!number && IsErrorMark(v))) {
                drop(lineNo, probeLabel, MessageCode::ImportDroppedErrorValue, {Shown(v)});
                continue;
            }
            // Because the unit is checked before the number, a mismatching unit cell is the reason
            // given even when the value is no number.
            if (source.unitColumn >= 0) {
                const std::string_view unitText = cell(source.unitColumn);
                const UnitToken u = ClassifyUnit(unitText);
                const UnitToken wanted =
                    source.unit == OxygenUnit::MgPerL ? UnitToken::MgPerL : UnitToken::Percent;
                if (u != wanted) {
                    drop(lineNo, probeLabel,
                         source.unit == OxygenUnit::MgPerL ? MessageCode::ImportDroppedUnitNotMgPerL
                                                           : MessageCode::ImportDroppedUnitNotPercent,
                         {Shown(unitText)});
                    continue;
                }
            }
            if (!number) {
                drop(lineNo, probeLabel, MessageCode::ImportDroppedNotANumber, {Shown(v)});
                continue;
            }
            if (source.unit == OxygenUnit::PercentSaturation) {
                // A percent value needs this row's temperature. If SaturationCsPT gave 9.092 mg/l,
                // 80 % would become 7.2736, stored as 7.274.
                if (std::isnan(temperature)) {
                    drop(lineNo, probeLabel, MessageCode::ImportDroppedNoTemperatureForPercent);
                    continue;
                }
                // Saturation at the row's temperature and standard pressure, to 0.001 mg/l.
                value = std::round(value / 100 * SaturationCsPT(temperature, 1013.25, 0, 0) * 1000) / 1000;
                convertedPercent = true;
            }
            // The range is checked after conversion, so percent values are judged in mg/l.
            if (!(value >= MinPlausibleOxygen && value <= MaxPlausibleOxygen)) {
                drop(lineNo, probeLabel, MessageCode::ImportDroppedImplausibleOxygen, {Shown(v)});
                continue;
            }

            // The probe of the reading.
            int index = -1;
            // Each oxygen column becomes one probe named "S1", "S2" and so on, even when there is
            // only one column.
            if (plan.sensorColumn < 0) {
                if (columnProbe[k] < 0) {
                    columnProbe[k] = static_cast<int>(probes.size());
                    probes.push_back({sourceName(k), static_cast<int>(k), {}});
                }
                index = columnProbe[k];
            } else {
                // With several oxygen columns, the column name joins the sensor text, so "A7" in
                // column 2 gives the key "A7/S2". A new key becomes a probe named by its first
                // MaxProbeName characters; an empty key takes a fixed name.
                std::string key(sensor);
                if (sources > 1) key += "/" + sourceName(k);
                if (key == lastKey) {
                    index = lastProbe;
                } else {
                    const auto [it, added] = probeByKey.try_emplace(key, static_cast<int>(probes.size()));
                    if (added) {
                        std::string name =
                            key.empty() ? std::string("ohne Sensor") : FirstCharacters(key, MaxProbeName);
                        probes.push_back({std::move(name), static_cast<int>(k), {}});
                    }
                    index = it->second;
                    lastKey = std::move(key);
                    lastProbe = index;
                }
            }
            probes[static_cast<std::size_t>(index)].readings.push_back({time, value, temperature, lineNo});
        }
    }

    // Rows were dropped in file order, so the front of `dropped` is the earliest one, and its
    // reason explains why nothing was kept.
    if (probes.empty()) {
        const std::string firstLine = LineText(det.firstDataLine);
        if (r.dropped.empty())
            return fail(det.firstDataLine, at(det.firstDataLine, MessageCode::ImportNoReadings, {firstLine}));
        // The first dropped row tells why, in the wording of the message around it.
        const DroppedReading& first = r.dropped.front();
        return fail(det.firstDataLine, at(det.firstDataLine, MessageCode::ImportNoReadingsFirstDropped,
                                          {firstLine, LineText(first.line), MessageText(first.reason)}));
    }

    // Probes in the order of their first reading, those of one row in column order.
    std::stable_sort(probes.begin(), probes.end(), [](const ProbeRows& a, const ProbeRows& b) {
        // stable_sort keeps ties in creation order, and the probes of one row were created in
        // increasing column order.
        return a.readings.front().line < b.readings.front().line;
    });

    // ---- Times, intervals and ranges ----
    const double scale = MillisecondsPerUnit(plan.time.kind);
    // Mean temperature over the kept readings; summed in extended precision, so that the order of
    // the readings does not matter.
    long double temperatureSum = 0;
    std::size_t temperatureCount = 0;
    // The probe whose first reading lies on the earliest line gives `firstTime` and with it the
    // test's date.
    int firstLine = std::numeric_limits<int>::max();
    double firstTime = std::numeric_limits<double>::quiet_NaN();
    for (ProbeRows& rows : probes) {
        ImportedProbe p;
        p.name = rows.name;
        const std::vector<Reading>& rd = rows.readings;
        std::vector<double> exactMs;  // unrounded, for the interval test
        exactMs.reserve(rd.size());
        p.times.reserve(rd.size());
        p.values.reserve(rd.size());
        p.lines.reserve(rd.size());
        double previous = 0;
        int previousLine = 0;
        for (std::size_t j = 0; j < rd.size(); ++j) {
            // Interval: reading j at j × interval; a dropped duplicate takes no index.
            const double ms = byInterval ? static_cast<double>(p.times.size()) * *settings.interval * 1000
                                         : (rd[j].time - rd.front().time) * scale;
            // Times are relative to the probe's first reading, rounded to whole ms and stored in
            // seconds. Readings at 10.0 s and 10.0004 s give 0 and 0.4 ms, both rounded to 0, so
            // the second is dropped. A time below the previous one ends the import.
            const double rounded = std::round(ms);
            if (!p.times.empty() && !byInterval) {
                if (rounded < previous)
                    return fail(rd[j].line, at(rd[j].line, MessageCode::ImportTimeGoesBack,
                                               {p.name, LineText(previousLine)}));
                if (rounded == previous) {
                    drop(rd[j].line, p.name, MessageCode::ImportDroppedSameTime, {LineText(previousLine)});
                    continue;
                }
            }
            previous = rounded;
            previousLine = rd[j].line;
            exactMs.push_back(ms);
            p.times.push_back(rounded / 1000);
            p.values.push_back(rd[j].value);
            p.lines.push_back(rd[j].line);
            if (!std::isnan(rd[j].temperature)) {
                temperatureSum += rd[j].temperature;
                ++temperatureCount;
            }
        }
        // Fewer than two kept readings in any probe fail the whole import; the message names the
        // probe only when there are several.
        if (p.values.size() < 2)
            return fail(p.lines.front(),
                        probes.size() > 1
                            ? at(p.lines.front(), MessageCode::ImportSingleReadingOfProbe, {p.name})
                            : at(p.lines.front(), MessageCode::ImportSingleReading));
        if (rd.front().line < firstLine) {
            firstLine = rd.front().line;
            firstTime = rd.front().time;
        }
        // An interval when every reading lies within 0.5 ms of its index × the first step.
        const double step = std::round(exactMs[1]);
        bool regular = step > 0;
        for (std::size_t j = 0; j < exactMs.size() && regular; ++j)
            regular = std::abs(exactMs[j] - static_cast<double>(j) * step) <= 0.5 + 1e-9;
        if (regular) p.interval = step / 1000;
        // `from` is the first position of the lowest value: 8.1, 7.5, 6.2, 6.2 give from 3 and to
        // 4.
        p.from = static_cast<int>(std::min_element(p.values.begin(), p.values.end()) - p.values.begin()) + 1;
        p.to = static_cast<int>(p.values.size());
        r.probes.push_back(std::move(p));
    }
    // Same-time drops were appended after the row drops, so the list is put back in line order,
    // with drops of one line kept in their order.
    std::stable_sort(r.dropped.begin(), r.dropped.end(),
                     [](const DroppedReading& a, const DroppedReading& b) { return a.line < b.line; });

    // The mean to 0.01 °C, finer than any probe reads: more digits would be no measurement, and they
    // would fill the test's temperature field (19,44666667). It also drops the last-digit noise of °F
    // and K conversions (19.400000000000002).
    if (temperatureCount > 0)
        r.temperature =
            std::round(static_cast<double>(temperatureSum / static_cast<long double>(temperatureCount)) *
                       100) /
            100;
    // When the earliest reading had no readable time, `firstTime` is NaN and no date is set. floor
    // keeps a time before 1970 on its own day.
    if (CarriesDate(plan.time.kind) && std::isfinite(firstTime)) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(static_cast<int64_t>(std::floor(firstTime / 86400000.0)), y, m, d);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d, m, y);
        r.date = buffer;
    }

    // The notes tell of what the import changed or assumed: percent turned into mg/l, a
    // temperature unit other than °C, times past midnight, and a time column set aside for the
    // interval.
    if (convertedPercent) r.notes.emplace_back(MessageCode::ImportConvertedPercent);
    if (det.hasTemperature && det.temperatureUnit != TemperatureUnit::Celsius)
        r.notes.emplace_back(
            MessageCode::ImportConvertedTemperature,
            std::vector<MessageArgument>{det.temperatureUnit == TemperatureUnit::Fahrenheit ? "°F" : "K"});
    if (crossedMidnight) r.notes.emplace_back(MessageCode::ImportPastMidnight);
    if (byInterval && plan.time.kind != TimeKind::None)
        r.notes.emplace_back(MessageCode::ImportTimesFromInterval);
    // The checks above keep every number finite; this one makes sure that none can reach a file.
    if (Outcome<void> finite = CheckFiniteValues(r); !finite) return fail(0, finite.error());
    return r;
}

// Returns the first non-finite number, checking the mean temperature, then for each probe its
// values, its times, and an interval that must also be above 0.
Outcome<void> CheckFiniteValues(const ImportResult& result) {
    if (result.temperature && !std::isfinite(*result.temperature))
        return Message(MessageCode::ImportMeanTemperatureNotFinite);
    for (const ImportedProbe& p : result.probes) {
        // Reading j of the probe, by its line where the probe knows it.
        const auto at = [&p](std::size_t j, MessageCode withLine, MessageCode withoutLine) {
            return j < p.lines.size() ? Message(withLine, {p.name, LineText(p.lines[j])})
                                      : Message(withoutLine, {p.name});
        };
        for (std::size_t j = 0; j < p.values.size(); ++j)
            if (!std::isfinite(p.values[j]))
                return at(j, MessageCode::ImportValueNotFinite, MessageCode::ImportValueNotFiniteOfProbe);
        for (std::size_t j = 0; j < p.times.size(); ++j)
            if (!std::isfinite(p.times[j]))
                return at(j, MessageCode::ImportTimeNotFinite, MessageCode::ImportTimeNotFiniteOfProbe);
        if (p.interval && !(std::isfinite(*p.interval) && *p.interval > 0))
            return Message(MessageCode::ImportIntervalNotFinite, {p.name});
    }
    return {};
}

// Failures before reading leave only `outcome`. The plant text, the file's base name, is set after
// ImportText whatever the outcome, since ImportText replaces the whole result.
ImportResult ImportFile(const std::string& utf8Path, const ImportSettings& settings) {
    ImportResult r;
    // Building the path from std::u8string makes std::filesystem read the name as UTF-8, whatever
    // the system code page.
    const fs::path path(std::u8string(utf8Path.begin(), utf8Path.end()));
    // A regular file only, opened without blocking: a folder, FIFO or device is refused at once.
    RegularFile file(path);
    if (utf8Path.empty() || file.status() == OpenStatus::NotFound) {
        r.outcome = Message(MessageCode::FileNotFound);
        return r;
    }
    if (file.status() != OpenStatus::Ok) {
        r.outcome = Message(MessageCode::FileOpenFailed);
        return r;
    }
    std::error_code ec;
    // A file whose size is known to exceed MaxImportFileSize is refused before reading. When
    // file_size fails, nothing is reserved and only the limit inside the loop applies.
    const std::uintmax_t size = fs::file_size(path, ec);
    const auto tooLarge = [&r](std::uintmax_t bytes) {
        r.outcome = Message(MessageCode::ImportFileTooLarge, {Bytes(bytes), Bytes(MaxImportFileSize)});
        return r;
    };
    if (!ec && size > MaxImportFileSize) return tooLarge(size);

    std::string bytes;
    bytes.reserve(ec ? 0 : static_cast<std::size_t>(size));
    // The file is read in 1 MiB chunks until one comes back short, and a negative count is taken
    // as zero bytes. The limit is checked after each full chunk, so at most one chunk past it is
    // read.
    constexpr std::size_t chunk = 1 << 20;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        const auto n = file.sgetn(bytes.data() + had, static_cast<std::streamsize>(chunk));
        bytes.resize(had + static_cast<std::size_t>(std::max<std::streamsize>(n, 0)));
        if (n < static_cast<std::streamsize>(chunk)) break;
        // A file that grows while it is read stops at the limit as well.
        if (bytes.size() > MaxImportFileSize) return tooLarge(bytes.size());
    }
    if (file.readFailed()) {
        r.outcome = Message(MessageCode::FileReadFailed);
        return r;
    }
    file.close();
    r = ImportText(bytes, settings);
    const std::u8string stem = path.stem().u8string();
    r.plant.assign(stem.begin(), stem.end());
    return r;
}
