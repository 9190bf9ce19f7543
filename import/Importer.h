#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "ImportSettings.h"
#include "ImportVocabulary.h"
#include "Message.h"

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
    std::string probe;  // the probe of a reading that was dropped alone; "" for the whole row
    Message reason;     // why, e.g. ImportDroppedErrorValue with the field "-888.88"
};

struct ImportResult {
    Outcome<void> outcome;  // done, or why nothing was imported (naming the line where there is one)
    int errorLine = 0;      // 1-based line of the failure, 0 when it belongs to no line
    bool ok() const { return outcome.ok(); }
    const Message& error() const { return outcome.error(); }  // only when !ok()

    bool shapeFound = false;  // the detection got as far as the table's shape
    ImportDetection detection;
    // What the detection itself chose for each setting, also where a setting overrides it (each
    // as if that setting alone were left open): what "automatisch" stands for. The encoding, the
    // delimiter, the header line and the decimal separator once the shape is found
    // (automaticShapeFound); the columns and the time format once they are planned (columns not
    // empty).
    ImportDetection automatic;
    bool automaticShapeFound = false;
    std::vector<ImportedProbe> probes;    // in the order of their first reading in the file
    std::optional<double> temperature;    // °C: mean over the kept readings that have one, to 1e-9
    std::string date;                     // "dd.mm.yyyy" of the first reading; "" without dates
    std::string plant;                    // the file's base name without its extension (ImportFile)
    std::vector<DroppedReading> dropped;  // in file order
    std::vector<Message> notes;           // remarks on conversions
};

// Largest file that is imported: 2 GiB.
inline constexpr std::uintmax_t MaxImportFileSize = 2147483648ULL;

// Longest line that is imported, in bytes of its UTF-8 text: 64 KiB. A meter's or logger's line
// holds a time and a few dozen readings with their units, a few hundred bytes; a line a hundred
// times longer is no export. Refusing it before its fields are split bounds what one line costs.
inline constexpr std::size_t MaxImportLineLength = 64 * 1024;

// Columns that the detection looks at: far more than any meter writes (32 probes with a value,
// a unit and a state each). Fields past them, and empty fields past the table's own columns,
// are never copied, so that a line of delimiters costs no memory per field.
inline constexpr std::size_t MaxImportColumns = 1000;

// Plausible water temperature of a test, °C, and plausible dissolved oxygen, mg/l (after the
// conversion from % saturation). A row whose temperature lies outside, or a reading outside, is
// dropped with its reason: such a value is a meter's fault or a misread column, and it would move
// every result without a word. The wording of the reasons (ImportDroppedImplausibleTemperature,
// ImportDroppedImplausibleOxygen) names these bounds.
inline constexpr double MinPlausibleTemperature = -5;
inline constexpr double MaxPlausibleTemperature = 50;
inline constexpr double MinPlausibleOxygen = -1;
inline constexpr double MaxPlausibleOxygen = 100;

// Imports the readings of a meter's or logger's text export (the file's bytes, or a clipboard
// text as UTF-8). Never throws; never reads outside `bytes`. A stop requested through `stop`
// ends the import early with MessageCode::ImportStopped. Every time, value and temperature of a result
// is finite.
ImportResult ImportText(std::string_view bytes, const ImportSettings& settings = {},
                        std::stop_token stop = {});

// Imports a file (UTF-8 path). A file over MaxImportFileSize is refused before it is read.
ImportResult ImportFile(const std::string& utf8Path, const ImportSettings& settings = {});

// Done when every time, value and interval and the temperature of an import are finite, else the
// message of the first that is not, naming the probe and the line. The writers of the test file
// and the .vyr file take only finite numbers.
Outcome<void> CheckFiniteValues(const ImportResult& result);
