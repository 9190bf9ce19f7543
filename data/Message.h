#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// What the core has to tell: a note on a result or the reason something failed, as a code and
// the arguments its wording names (a file, a probe, a line, a field, a number). The core never
// words a message itself; MessageText does, in one place, so that a second language adds
// wording and no code path.
//
// Codes are grouped by the part of the core that reports them. A new message gets a code here
// and one row in the wording table of MessageText.cpp (its name and its German text), nothing
// else.
enum class MessageCode {
    // Reading and writing files
    FileNotFound,     // "Datei nicht gefunden."
    FileOpenFailed,   // "Fehler beim Öffnen der Datei."
    FileReadFailed,   // "Fehler beim Lesen der Datei."
    FileWriteFailed,  // "Fehler beim Schreiben der Datei."
    NotEnoughMemory,  // "Nicht genug Arbeitsspeicher, um die Datei zu lesen."

    // Notes on a result (engine/PlausibilityNotes, engine/FitQuality, engine/Evaluate)
    TimeRatioBelow150Percent,   // "tA/t90 < 150% !"
    FewerThan30Values,          // "Weniger als 30 Werte !"
    ConcentrationSpanTooSmall,  // "Konzentrationsspanne zu gering !"
    FitNotConverged,            // "Anpassung nicht konvergiert !"
    KLaUncertain,               // "kLa unsicher (95 %-Bereich über ±10 %) !"
    ResidualsNotRandom,         // "Residuen nicht zufällig (Runs-Test) !"
    RangeStartAbove20Percent,   // "Bereichsanfang über 20 % von C* !"
    RangeEndBelow98Percent,     // "Bereichsende unter 98 % von C* !"
    TemperatureMissing,         // "Temperatur fehlt !"
    VolumeMissing,              // "Volumen fehlt !"
    RangeReversed,              // "Bereich ungültig: "von" liegt hinter "bis" !"
    RangeTooShort,              // "Kein Ergebnis: der Bereich braucht mindestens 6 Werte !"
    FitFailed,                  // "Kein Ergebnis: die Anpassung ist gescheitert !"
    StoppedByParameterTest,     // "konvergiert (Parameteränderung unter 0,001 %)"
    StoppedBySumTest,           // "konvergiert (Änderung der Fehlerquadratsumme unter 0,0001 %)"
    StoppedByIterationCap,      // "nicht konvergiert (Iterationsgrenze erreicht)"

    // Notes on a test of several probes (engine/TestEvaluation)
    FewerThan3Probes,         // "Weniger als 3 Sonden ausgewertet !"
    ProbeDeviatesFromMean,    // probe name, deviation in whole percent (a decimal)
    ProbeExcluded,            // probe name
    ProbeExcludedWithReason,  // probe name, reason
    ProbeWithoutResult,       // probe name
    // Notes on the evaluation of a test by ASCE/EWRI 2-06 (engine/AsceEvaluation)
    AsceTemperatureOutsideRange,  // "Temperatur außerhalb 10 … 30 °C !"
    AscePressureFromElevation,    // "Luftdruck aus der Höhe geschätzt"
    AscePressureAssumed,          // "Luftdruck nicht gegeben: 1013,25 hPa angenommen"
    AsceDeepTank,                 // "Einblastiefe über 6 m: Ω ohne Tiefenkorrektur"
    // Importing meters' and loggers' exports (import/). Lines and columns are texts (as the
    // file counts them, without digit groups), names and fields are texts as written, sizes in
    // bytes are whole numbers.
    ImportFileEmpty,                       // "Die Datei ist leer."
    ImportStopped,                         // "Das Einlesen wurde abgebrochen."
    ImportBinaryData,                      // line
    ImportLineTooLong,                     // line, its bytes, most bytes
    ImportHeaderLineMissing,               // the header line given, the file's lines
    ImportNoTable,                         // line, the file's lines
    ImportColumnMissing,                   // line, the column as given, the table's columns
    ImportColumnMissingByHeader,           // the same, for a table with a header line
    ImportOxygenColumnOnlyErrors,          // line, column number, its header, its first error mark
    ImportNoOxygenColumn,                  // line
    ImportNoOxygenColumnInHeader,          // line, the header's fields joined by " | "
    ImportNoTimeColumn,                    // line
    ImportNoReadings,                      // line, first data line
    ImportNoReadingsFirstDropped,          // line, first data line, first dropped line, its reason worded
    ImportTimeGoesBack,                    // line, probe, line of the later time
    ImportSingleReading,                   // line
    ImportSingleReadingOfProbe,            // line, probe
    ImportFileTooLarge,                    // bytes of the file, most bytes
    ImportMeanTemperatureNotFinite,        // "Die mittlere Temperatur ist keine endliche Zahl."
    ImportValueNotFinite,                  // probe, line
    ImportValueNotFiniteOfProbe,           // probe
    ImportTimeNotFinite,                   // probe, line
    ImportTimeNotFiniteOfProbe,            // probe
    ImportIntervalNotFinite,               // probe
    ImportDroppedCalibration,              // the record-type field
    ImportDroppedEventOnly,                // "nur Ereignis"
    ImportDroppedNoOxygen,                 // "kein Sauerstoffwert"
    ImportDroppedInvalidTime,              // the time field
    ImportDroppedImplausibleTemperature,   // the temperature field
    ImportDroppedErrorValue,               // the oxygen field
    ImportDroppedUnitNotMgPerL,            // the unit field
    ImportDroppedUnitNotPercent,           // the unit field
    ImportDroppedNotANumber,               // the oxygen field
    ImportDroppedNoTemperatureForPercent,  // "keine Temperatur für die Umrechnung von % Sättigung"
    ImportDroppedImplausibleOxygen,        // the oxygen field
    ImportDroppedSameTime,                 // line of the same time
    ImportConvertedPercent,                // note: % saturation converted to mg/l
    ImportConvertedTemperature,            // note: the unit converted to °C ("°F", "K")
    ImportPastMidnight,                    // note: times of day past midnight
    ImportTimesFromInterval,               // note: the given interval replaced the time column
    ImportSettingEncodingInvalid,          // value, key
    ImportSettingDelimiterInvalid,         // value, key
    ImportSettingDecimalInvalid,           // value, key
    ImportSettingHeaderLineInvalid,        // value, key
    ImportSettingColumnInvalid,            // value, key
    ImportSettingColumnOrNoneInvalid,      // value, key
    ImportSettingDateFormatInvalid,        // value, key
    ImportSettingIntervalInvalid,          // value, key
    ImportSettingTooManyTimeColumns,       // "höchstens zwei Zeitspalten (Datum und Uhrzeit)."
    ImportSettingUnknown,                  // key
    ImportPresetSectionIncomplete,         // line
    ImportPresetLineNotSectionOrKey,       // line
    ImportPresetSettingBeforeSection,      // line
    ImportPresetSettingInvalid,            // line, the setting's message worded

    // Single-probe files (engine/MeasurementFile)
    NotVyrFile,   // "Datei ist keine VYR-Datei."
    DamagedFile,  // what the outputs say beside the results of a file that reads but is damaged

    // Saving a file (data/ReplaceFile): why a file could not be created, where the user can mend it
    FileNameTooLong,      // the name's bytes, the most the folder takes (decimals without digit groups)
    PathTooLong,          // the path's bytes, the most the system takes
    FolderReadOnly,       // "Fehler beim Öffnen der Datei. Der Ordner ist schreibgeschützt."
    TargetIsForeignLink,  // the end of a sentence that starts with the target's name
    TargetIsFolder,       // the same
    TargetIsSpecialFile,  // the same

    // Combining single-probe files into a test (engine/TestFromVyrFiles); the first argument is
    // the file as given, numbers of places and counts are decimals shown without digit groups
    NoFileGiven,                      // "Keine Datei angegeben."
    TooManyFilesToCombine,            // the most files
    CombinedFileNotFound,             // file
    CombinedFileOpenFailed,           // file
    CombinedNotVyrFile,               // file
    CombinedFileReadFailed,           // file
    FileGivenTwice,                   // file, its earlier place
    FileGivenTwiceAs,                 // file, its earlier place, its earlier name
    FileWithoutReadings,              // file
    TimesNotIncreasing,               // file, the value's number
    TemperatureDiffersFromFirstFile,  // file, its value, the first file, the first file's value
    VolumeDiffersFromFirstFile,       // the same
    SubmergenceDiffersFromFirstFile,  // the same
    TemperatureDiffersFromTest,       // file, its value, the test's value
    VolumeDiffersFromTest,            // the same
    SubmergenceDiffersFromTest,       // the same
    TooManyProbes,                    // the most probes, the files added, the probes they would make
    // Test files (.vyrm). A message that names a place in the file has the place as its first
    // argument (TestFilePlace): the file's own keys, the test data or a probe.
    TestFilePlaceOfProbe,       // "Sonde 3: ", the probe's number
    TestFilePlaceOfNamedProbe,  // "Sonde S2: ", the probe's name
    TestFilePlaceOfTestData,    // "Versuchsdaten: "
    TestFileEmpty,
    TestFileUtf16,
    TestFileTwoByteOrderMarks,
    TestFileNotJson,
    TestFileNotJsonAt,        // line, column
    TestFileInvalidUtf8At,    // line, column
    TestFileNumberTooLarge,   // line, column, the number as written
    TestFileNumberNotFinite,  // line, column, the word as written ("NaN")
    TestFileListNotObject,
    TestFileNoObject,
    TestFileTooDeep,                   // deepest nesting
    TestFileTooLarge,                  // bytes of the file, largest size
    TestFileTooManyEntries,            // line, most entries
    TestFileTextsTooLong,              // line, most MiB
    TestFileUnknownKeyTooManyEntries,  // place, key, line, most entries
    TestFileUnknownKeyTextsTooLong,    // place, key, line, most MiB
    TestFileKeyTwice,                  // place, key, line
    TestFileFormatMissing,
    TestFileFormatOther,         // the file's format, the test file's
    TestFileVersionTooNew,       // the file's version, the newest read
    TestFileVersionTooOld,       // the file's version
    TestFileKeyMissing,          // place, key
    TestFileKeyNotText,          // place, key
    TestFileKeyNotNumber,        // place, key
    TestFileKeyNotNumberOrNull,  // place, key
    TestFileKeyNotTrueOrFalse,   // place, key
    TestFileKeyNotWholeNumber,   // place, key
    TestFileKeyTooLarge,         // place, key
    TestFileKeyNotList,          // place, key
    TestFileKeyNotObject,        // place, key
    TestFileKeyNotNumberList,    // place, key
    TestFileKeyNotFinite,        // place, key
    TestFileProbeNotObject,      // place
    TestFileNoProbe,
    TestFileTooManyProbes,           // probes, most probes
    TestFileNameEmpty,               // place
    TestFileNameTooLong,             // place, name, most characters
    TestFileIntervalAndTimes,        // place
    TestFileIntervalOrTimesMissing,  // place
    TestFileIntervalNotPositive,     // place, interval
    TestFileTimeNotNumber,           // place, reading (from 1)
    TestFileTimeNotFinite,           // place, reading
    TestFileFirstTimeNotZero,        // place, first time
    TestFileTimeNotIncreasing,       // place, reading, its time, reading before, its time
    TestFileNoValues,                // place
    TestFileTooManyValues,           // place, values, most values
    TestFileValueNotNumber,          // place, reading
    TestFileValueNotFinite,          // place, reading
    TestFileCountsDiffer,            // place, times, values
    TestFileRangeOutside,            // place, from, to, values
    TestFileRangeEmpty,              // place, from, to
    TestFileUnknownKeyKnown,         // place, key
    TestFileUnknownKeyNotJson,       // place, key
};

// The place of a test file message, its first argument: the file's own keys (no place named),
// the test data, or probe n (n ≥ 1); a text in its place is a probe's name.
inline constexpr long long TestFilePlaceFile = 0;
inline constexpr long long TestFilePlaceTestData = -1;
inline constexpr long long TestFilePlaceProbe(std::size_t index) {
    return static_cast<long long>(index) + 1;
}

// One argument of a message. A text is shown as it is; a whole number or a decimal is worded
// in the language's format by MessageText.
using MessageArgument = std::variant<std::string, long long, double>;

struct Message {
    MessageCode code{};
    std::vector<MessageArgument> args;

    Message() = default;
    explicit Message(MessageCode c, std::vector<MessageArgument> a = {}) : code(c), args(std::move(a)) {}

    bool operator==(const Message&) const = default;
};

// The one way the core reports a failure: a value, or the message that says why there is none.
template <class T>
class Outcome {
  public:
    Outcome(T value) : value_(std::move(value)) {}        // NOLINT(google-explicit-constructor)
    Outcome(Message error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // The message of a failure; only when !ok().
    const Message& error() const { return *error_; }

  private:
    std::optional<T> value_;
    std::optional<Message> error_;
};

// The outcome of an operation that gives no value: done, or the message of its failure.
template <>
class Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Message error) : error_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Message& error() const { return *error_; }

  private:
    std::optional<Message> error_;
};
