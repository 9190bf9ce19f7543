#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ImportSettings.h"

// What a column of the table was taken for.
enum class ColumnRole {
    None,
    RunningNumber,    // "#", "Nr.": a count of the rows
    Time,             // the time (date and time, time of day, or elapsed time)
    Date,             // the date beside a time-of-day column
    SecondFraction,   // fractions of a second beside a time-of-day column
    Oxygen,           // dissolved oxygen, one probe per column
    OxygenUnit,       // the unit of the oxygen value in each row
    Temperature,      // water temperature
    TemperatureUnit,  // the unit of the temperature in each row
    Sensor,           // the probe's name or serial: one probe per value
    RecordType,       // readings vs calibration records
};
// The role's name in --print: "time", "do", "temperature", …; "" for None.
std::string ColumnRoleName(ColumnRole r);

enum class OxygenUnit { MgPerL, PercentSaturation };
enum class TemperatureUnit { Celsius, Fahrenheit, Kelvin };

struct DetectedColumn {
    int number = 0;      // 1-based
    std::string header;  // the header field, "" without a header line
    ColumnRole role = ColumnRole::None;
};

// The choices the detection made (or the settings fixed).
struct ImportDetection {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;
    bool sepLine = false;   // a first line "sep=X" gave the delimiter
    char delimiter = ';';   // '\t', ';', ',', ' ' (runs of blanks), '\0' (a bare column)
    char decimal = '.';     // decimal separator of the numbers
    int headerLine = 0;     // 1-based; 0: no header line
    int firstDataLine = 0;  // 1-based line where the rows begin
    int lineCount = 0;      // lines of the file
    std::vector<DetectedColumn> columns;
    TimeFormat time;  // how the times are written (kind None: no time column)
    OxygenUnit oxygenUnit = OxygenUnit::MgPerL;
    bool hasTemperature = false;
    TemperatureUnit temperatureUnit = TemperatureUnit::Celsius;
};

// The readings of one probe.
struct ImportedProbe {
    std::string name;                // UTF-8, 1 … 20 characters
    std::vector<double> times;       // s from the probe's first reading, rounded to 1 ms
    std::vector<double> values;      // mg/l: the numbers as written (or converted from % saturation)
    std::vector<int> lines;          // the file line of each reading
    std::optional<double> interval;  // s (a whole number of ms): every reading lies within 0.5 ms
                                     // of its index (from 0) × interval; else explicit times
    int from = 1;                    // range: the first reading with the lowest value (1-based)
    int to = 0;                      // range: the last reading
};

// A row, or one probe's reading in a row, that was not taken over.
struct DroppedReading {
    int line = 0;
    std::string probe;   // the probe of a reading that was dropped alone; "" for the whole row
    std::string reason;  // German, e.g. "Fehlerwert \"-888.88\""
};

struct ImportResult {
    std::string error;  // German message naming the reason and the line; empty on success
    int errorLine = 0;  // 1-based line of the error, 0 when it belongs to no line
    bool ok() const { return error.empty(); }

    bool shapeFound = false;  // the detection got as far as the table's shape
    ImportDetection detection;
    std::vector<ImportedProbe> probes;    // in the order of their first reading in the file
    std::optional<double> temperature;    // °C: mean over the kept readings that have one, to 1e-9
    std::string date;                     // "dd.mm.yyyy" of the first reading; "" without dates
    std::string plant;                    // the file's base name without its extension (ImportFile)
    std::vector<DroppedReading> dropped;  // in file order
    std::vector<std::string> notes;       // German remarks on conversions
};

// Largest file that is imported: 2 GiB.
inline constexpr std::uintmax_t MaxImportFileSize = 2147483648ULL;

// Imports the readings of a meter's or logger's text export (the file's bytes, or a clipboard
// text as UTF-8). Never throws; never reads outside `bytes`.
ImportResult ImportText(std::string_view bytes, const ImportSettings& settings = {});

// Imports a file (UTF-8 path). A file over MaxImportFileSize is refused before it is read.
ImportResult ImportFile(const std::string& utf8Path, const ImportSettings& settings = {});
