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
    TestFileOpenFailedBecause,       // the cause, as the safe replace words it (ReplaceFileMessage)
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
