#include "MessageText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// The wording of one code. In the German text, "{i}" stands for argument i (from 0) and
// "{i:d}" for argument i as a decimal with d decimals; a text argument is shown as it is, a
// whole number with digit groups ("1.000.000"), a decimal with a decimal comma.
struct MessageWording {
    MessageCode code;
    std::string_view name;    // the code's stable name, as `vyr-eval --json` lists it
    std::string_view german;  // UTF-8
};

// Every code once, in the order of the enumeration.
constexpr std::array kWordings{
    // Reading and writing files
    MessageWording{MessageCode::FileNotFound, "FileNotFound", "Datei nicht gefunden."},
    MessageWording{MessageCode::FileOpenFailed, "FileOpenFailed", "Fehler beim Öffnen der Datei."},
    MessageWording{MessageCode::FileReadFailed, "FileReadFailed", "Fehler beim Lesen der Datei."},
    MessageWording{MessageCode::FileWriteFailed, "FileWriteFailed", "Fehler beim Schreiben der Datei."},
    MessageWording{MessageCode::NotEnoughMemory, "NotEnoughMemory",
                   "Nicht genug Arbeitsspeicher, um die Datei zu lesen."},
    // Test files (.vyrm). "{i:place}" is the place of the message (TestFilePlace…), worded by
    // the two rows that follow; "{i:n}" a whole number without digit groups (lines, columns,
    // versions), "{i:c}" a count as the file's messages write it (digit groups from five digits
    // on: "1000", "10.000"), "{i:s}" a decimal in the shortest form that reads back ("20,5").
    MessageWording{MessageCode::TestFilePlaceOfProbe, "TestFilePlaceOfProbe", "Sonde {0:n}: "},
    MessageWording{MessageCode::TestFilePlaceOfNamedProbe, "TestFilePlaceOfNamedProbe", "Sonde {0}: "},
    MessageWording{MessageCode::TestFilePlaceOfTestData, "TestFilePlaceOfTestData", "Versuchsdaten: "},
    MessageWording{MessageCode::TestFileEmpty, "TestFileEmpty", "Die Datei ist leer."},
    MessageWording{MessageCode::TestFileUtf16, "TestFileUtf16",
                   "Die Datei ist in UTF-16 gespeichert; eine Versuchsdatei muss UTF-8 sein."},
    MessageWording{MessageCode::TestFileTwoByteOrderMarks, "TestFileTwoByteOrderMarks",
                   "Die Datei beginnt mit zwei Byte-Order-Marks (BOM); erlaubt ist höchstens eines."},
    MessageWording{MessageCode::TestFileNotJson, "TestFileNotJson", "Die Datei ist kein gültiges JSON."},
    MessageWording{MessageCode::TestFileNotJsonAt, "TestFileNotJsonAt",
                   "Die Datei ist kein gültiges JSON (Zeile {0:n}, Spalte {1:n})."},
    MessageWording{MessageCode::TestFileInvalidUtf8At, "TestFileInvalidUtf8At",
                   "Die Datei enthält ungültiges UTF-8 (Zeile {0:n}, Spalte {1:n})."},
    MessageWording{MessageCode::TestFileNumberTooLarge, "TestFileNumberTooLarge",
                   "Zeile {0:n}, Spalte {1:n}: Die Zahl {2} ist zu groß."},
    MessageWording{MessageCode::TestFileNumberNotFinite, "TestFileNumberNotFinite",
                   "Zeile {0:n}, Spalte {1:n}: {2} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileListNotObject, "TestFileListNotObject",
                   "Die Datei enthält eine JSON-Liste, kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileNoObject, "TestFileNoObject", "Die Datei enthält kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileTooDeep, "TestFileTooDeep",
                   "Die Datei ist tiefer als {0:n} Ebenen verschachtelt."},
    MessageWording{MessageCode::TestFileTooLarge, "TestFileTooLarge",
                   "Die Datei ist mit {0:c} Bytes zu groß für eine Versuchsdatei; höchstens {1:c} Bytes sind "
                   "möglich."},
    MessageWording{MessageCode::TestFileTooManyEntries, "TestFileTooManyEntries",
                   "Zeile {0:n}: Außerhalb der Messwerte sind höchstens {1:c} Einträge möglich."},
    MessageWording{MessageCode::TestFileTextsTooLong, "TestFileTextsTooLong",
                   "Zeile {0:n}: Alle Texte zusammen dürfen höchstens {1:n} MiB lang sein."},
    MessageWording{MessageCode::TestFileUnknownKeyTooManyEntries, "TestFileUnknownKeyTooManyEntries",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist zu groß (Zeile {2:n}): Außerhalb der "
                   "Messwerte sind höchstens {3:c} Einträge möglich."},
    MessageWording{MessageCode::TestFileUnknownKeyTextsTooLong, "TestFileUnknownKeyTextsTooLong",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist zu groß (Zeile {2:n}): Alle Texte zusammen "
                   "dürfen höchstens {3:n} MiB lang sein."},
    MessageWording{MessageCode::TestFileKeyTwice, "TestFileKeyTwice",
                   "{0:place}\"{1}\" steht doppelt (Zeile {2:n})."},
    MessageWording{MessageCode::TestFileFormatMissing, "TestFileFormatMissing",
                   "Datei ist keine Versuchsdatei: \"format\" fehlt."},
    MessageWording{MessageCode::TestFileFormatOther, "TestFileFormatOther",
                   "Datei ist keine Versuchsdatei: \"format\" ist \"{0}\", nicht \"{1}\"."},
    MessageWording{MessageCode::TestFileVersionTooNew, "TestFileVersionTooNew",
                   "Die Datei hat Version {0:n}; gelesen werden Dateien bis Version {1:n}."},
    MessageWording{MessageCode::TestFileVersionTooOld, "TestFileVersionTooOld",
                   "\"version\" muss mindestens 1 sein, nicht {0:n}."},
    MessageWording{MessageCode::TestFileKeyMissing, "TestFileKeyMissing", "{0:place}\"{1}\" fehlt."},
    MessageWording{MessageCode::TestFileKeyNotText, "TestFileKeyNotText",
                   "{0:place}\"{1}\" muss ein Text sein."},
    MessageWording{MessageCode::TestFileKeyNotNumber, "TestFileKeyNotNumber",
                   "{0:place}\"{1}\" muss eine Zahl sein."},
    MessageWording{MessageCode::TestFileKeyNotNumberOrNull, "TestFileKeyNotNumberOrNull",
                   "{0:place}\"{1}\" muss eine Zahl oder null sein."},
    MessageWording{MessageCode::TestFileKeyNotTrueOrFalse, "TestFileKeyNotTrueOrFalse",
                   "{0:place}\"{1}\" muss true oder false sein."},
    MessageWording{MessageCode::TestFileKeyNotWholeNumber, "TestFileKeyNotWholeNumber",
                   "{0:place}\"{1}\" muss eine ganze Zahl sein."},
    MessageWording{MessageCode::TestFileKeyTooLarge, "TestFileKeyTooLarge", "{0:place}\"{1}\" ist zu groß."},
    MessageWording{MessageCode::TestFileKeyNotList, "TestFileKeyNotList",
                   "{0:place}\"{1}\" muss eine Liste sein."},
    MessageWording{MessageCode::TestFileKeyNotObject, "TestFileKeyNotObject",
                   "{0:place}\"{1}\" muss ein Objekt sein."},
    MessageWording{MessageCode::TestFileKeyNotNumberList, "TestFileKeyNotNumberList",
                   "{0:place}\"{1}\" muss eine Liste von Zahlen sein."},
    MessageWording{MessageCode::TestFileKeyNotFinite, "TestFileKeyNotFinite",
                   "{0:place}\"{1}\" ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileProbeNotObject, "TestFileProbeNotObject",
                   "{0:place}Die Sonde ist kein JSON-Objekt."},
    MessageWording{MessageCode::TestFileNoProbe, "TestFileNoProbe", "Die Datei enthält keine Sonde."},
    MessageWording{MessageCode::TestFileTooManyProbes, "TestFileTooManyProbes",
                   "Die Datei enthält {0:n} Sonden; höchstens {1:n} sind möglich."},
    MessageWording{MessageCode::TestFileNameEmpty, "TestFileNameEmpty", "{0:place}Der Name ist leer."},
    MessageWording{MessageCode::TestFileNameTooLong, "TestFileNameTooLong",
                   "{0:place}Der Name \"{1}\" ist länger als {2:n} Zeichen."},
    MessageWording{MessageCode::TestFileIntervalAndTimes, "TestFileIntervalAndTimes",
                   "{0:place}\"interval\" und \"times\" schließen einander aus."},
    MessageWording{MessageCode::TestFileIntervalOrTimesMissing, "TestFileIntervalOrTimesMissing",
                   "{0:place}\"interval\" oder \"times\" fehlt."},
    MessageWording{MessageCode::TestFileIntervalNotPositive, "TestFileIntervalNotPositive",
                   "{0:place}\"interval\" muss größer als 0 sein, nicht {1:s}."},
    MessageWording{MessageCode::TestFileTimeNotNumber, "TestFileTimeNotNumber",
                   "{0:place}Zeit {1:c} ist keine Zahl."},
    MessageWording{MessageCode::TestFileTimeNotFinite, "TestFileTimeNotFinite",
                   "{0:place}Zeit {1:c} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileFirstTimeNotZero, "TestFileFirstTimeNotZero",
                   "{0:place}Die erste Zeit muss 0 sein, nicht {1:s}."},
    MessageWording{MessageCode::TestFileTimeNotIncreasing, "TestFileTimeNotIncreasing",
                   "{0:place}Zeit {1:c} ({2:s}) ist nicht größer als Zeit {3:c} ({4:s})."},
    MessageWording{MessageCode::TestFileNoValues, "TestFileNoValues", "{0:place}Die Sonde hat keine Werte."},
    MessageWording{MessageCode::TestFileTooManyValues, "TestFileTooManyValues",
                   "{0:place}{1:c} Werte; höchstens {2:c} sind möglich."},
    MessageWording{MessageCode::TestFileValueNotNumber, "TestFileValueNotNumber",
                   "{0:place}Wert {1:c} ist keine Zahl."},
    MessageWording{MessageCode::TestFileValueNotFinite, "TestFileValueNotFinite",
                   "{0:place}Wert {1:c} ist keine endliche Zahl."},
    MessageWording{MessageCode::TestFileCountsDiffer, "TestFileCountsDiffer",
                   "{0:place}{1:c} Zeiten, aber {2:c} Werte."},
    MessageWording{MessageCode::TestFileRangeOutside, "TestFileRangeOutside",
                   "{0:place}Bereich {1:c} … {2:c} liegt außerhalb der {3:c} Werte."},
    MessageWording{MessageCode::TestFileRangeEmpty, "TestFileRangeEmpty",
                   "{0:place}Bereich {1:c} … {2:c} ist leer: Der Anfang liegt hinter dem Ende."},
    MessageWording{MessageCode::TestFileUnknownKeyKnown, "TestFileUnknownKeyKnown",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" ist ein bekannter."},
    MessageWording{MessageCode::TestFileUnknownKeyNotJson, "TestFileUnknownKeyNotJson",
                   "{0:place}Der unbekannte Schlüssel \"{1}\" hat kein gültiges JSON."},
    MessageWording{MessageCode::TestFileOpenFailedBecause, "TestFileOpenFailedBecause",
                   "Fehler beim Öffnen der Datei.{0}"},
};

const MessageWording* WordingOf(MessageCode code) {
    for (const MessageWording& w : kWordings)
        if (w.code == code) return &w;
    return nullptr;
}

std::string GroupedDigits(long long n) {
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) grouped += '.';
        grouped += digits[k];
    }
    return n < 0 ? "-" + grouped : grouped;
}

std::string DecimalComma(double v, int decimals) {
    char buf[64];
    if (decimals >= 0)
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    else
        std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Argument i as text; decimals < 0: a decimal in its shortest form.
std::string Argument(const Message& m, std::size_t i, int decimals) {
    if (i >= m.args.size()) return {};
    const MessageArgument& a = m.args[i];
    if (const auto* text = std::get_if<std::string>(&a)) return *text;
    if (const auto* whole = std::get_if<long long>(&a)) return GroupedDigits(*whole);
    return DecimalComma(std::get<double>(a), decimals);
}

// ---- Test files (.vyrm) --------------------------------------------------------------------

bool IsTestFileFormat(std::string_view format) {
    return format == "place" || format == "n" || format == "c" || format == "s";
}

// A count as the test file's messages write it: digit groups from five digits on.
std::string TestFileCount(long long n) {
    return n > -10000 && n < 10000 ? std::to_string(n) : GroupedDigits(n);
}

// The shortest decimal that reads back as the same double, with a decimal comma.
std::string ShortestDecimal(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

long long WholeArgument(const Message& m, std::size_t i) {
    if (i >= m.args.size()) return 0;
    if (const auto* whole = std::get_if<long long>(&m.args[i])) return *whole;
    if (const auto* decimal = std::get_if<double>(&m.args[i])) return static_cast<long long>(*decimal);
    return 0;
}

std::string TestFileArgument(const Message& m, std::size_t i, std::string_view format) {
    if (i >= m.args.size()) return {};
    if (format != "place")
        if (const auto* text = std::get_if<std::string>(&m.args[i])) return *text;
    if (format == "s") {
        const auto* decimal = std::get_if<double>(&m.args[i]);
        return ShortestDecimal(decimal ? *decimal : static_cast<double>(WholeArgument(m, i)));
    }
    const long long n = WholeArgument(m, i);
    if (format == "n") return std::to_string(n);
    if (format == "c") return TestFileCount(n);
    // The place: a probe by its name or number, the test data, or none for the file's own keys.
    if (const auto* name = std::get_if<std::string>(&m.args[i]))
        return MessageText(Message(MessageCode::TestFilePlaceOfNamedProbe, {*name}));
    if (n == TestFilePlaceTestData) return MessageText(Message(MessageCode::TestFilePlaceOfTestData));
    if (n >= 1) return MessageText(Message(MessageCode::TestFilePlaceOfProbe, {n}));
    return {};
}

// The text with its placeholders filled in.
std::string Fill(std::string_view text, const Message& m) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '{') {
            const std::size_t close = text.find('}', k);
            if (close != std::string_view::npos) {
                const std::string_view spec = text.substr(k + 1, close - k - 1);
                const std::size_t colon = spec.find(':');
                const std::string index(spec.substr(0, colon));
                if (colon != std::string_view::npos && IsTestFileFormat(spec.substr(colon + 1))) {
                    out += TestFileArgument(m, static_cast<std::size_t>(std::stoul(index)),
                                            spec.substr(colon + 1));
                    k = close;
                    continue;
                }
                const int decimals =
                    colon == std::string_view::npos ? -1 : std::stoi(std::string(spec.substr(colon + 1)));
                out += Argument(m, static_cast<std::size_t>(std::stoul(index)), decimals);
                k = close;
                continue;
            }
        }
        out += text[k];
    }
    return out;
}

}  // namespace

std::string MessageText(const Message& m) {
    const MessageWording* w = WordingOf(m.code);
    return w ? Fill(w->german, m) : std::string();
}

std::vector<std::string> MessageTexts(const std::vector<Message>& messages) {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const Message& m : messages)
        texts.push_back(MessageText(m));
    return texts;
}

std::string MessageCodeName(MessageCode code) {
    const MessageWording* w = WordingOf(code);
    return w ? std::string(w->name) : std::string();
}

bool NamesTestFilePlace(MessageCode code) {
    const MessageWording* w = WordingOf(code);
    return w && w->german.starts_with("{0:place}");
}
