#include "TestFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "RegularFile.h"
#include "ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

// Objects keep the order of their keys, so that unknown keys go back in the order they came.
using Json = nlohmann::ordered_json;

// Deeper nesting is refused: no test file comes near it, and the unknown keys are written back
// by a recursive writer.
constexpr int kMaxNesting = 512;

constexpr std::array<const char*, 4> kTopKeys = {"format", "version", "test", "probes"};
constexpr std::array<const char*, 10> kTestKeys = {"KENNUNG", "DATUM",    "VERSNR", "TEMP", "VOLUMEN",
                                                   "LEITF",   "LEISTUNG", "HE",     "QL",   "CS"};
constexpr std::array<const char*, 9> kProbeKeys = {"name", "position", "interval", "times", "values",
                                                   "from", "to",       "included", "reason"};

// ---- Message texts ------------------------------------------------------------------------

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// A number as a German text shows it: the shortest form that reads back, with a decimal comma.
std::string GermanNumber(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// A whole number, grouped by thousands with "." from five digits on.
std::string GermanCount(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() >= 5) {
        for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ".");
    }
    return n < 0 ? "-" + digits : digits;
}

// Characters (code points) of UTF-8 text.
std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string ProbePlace(std::size_t index) {
    return "Sonde " + std::to_string(index + 1) + ": ";
}

const std::string kTestPlace = "Versuchsdaten: ";

// ---- Rules that the reader and ValidateTest share (empty: the rule holds) -----------------

std::string NameProblem(const std::string& place, const std::string& name) {
    if (name.empty()) return place + "Der Name ist leer.";
    if (CodePoints(name) > static_cast<std::size_t>(MaxProbeNameLength))
        return place + "Der Name \"" + name + "\" ist länger als " + std::to_string(MaxProbeNameLength) +
               " Zeichen.";
    return {};
}

std::string IntervalProblem(const std::string& place, double interval) {
    if (!std::isfinite(interval)) return place + "\"interval\" ist keine endliche Zahl.";
    if (!(interval > 0))
        return place + "\"interval\" muss größer als 0 sein, nicht " + GermanNumber(interval) + ".";
    return {};
}

std::string TimesProblem(const std::string& place, const std::vector<double>& times) {
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i]))
            return place + "Zeit " + GermanCount(i + 1) + " ist keine endliche Zahl.";
        if (i == 0 && times[0] != 0)
            return place + "Die erste Zeit muss 0 sein, nicht " + GermanNumber(times[0]) + ".";
        if (i > 0 && !(times[i] > times[i - 1]))
            return place + "Zeit " + GermanCount(i + 1) + " (" + GermanNumber(times[i]) +
                   ") ist nicht größer als Zeit " + GermanCount(i) + " (" + GermanNumber(times[i - 1]) + ").";
    }
    return {};
}

std::string ValueCountProblem(const std::string& place, std::size_t count) {
    if (count == 0) return place + "Die Sonde hat keine Werte.";
    if (count > static_cast<std::size_t>(MaxProbeReadings))
        return place + GermanCount(static_cast<long long>(count)) + " Werte; höchstens " +
               GermanCount(MaxProbeReadings) + " sind möglich.";
    return {};
}

std::string ValuesFiniteProblem(const std::string& place, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            return place + "Wert " + GermanCount(i + 1) + " ist keine endliche Zahl.";
    }
    return {};
}

std::string CountsProblem(const std::string& place, std::size_t times, std::size_t values) {
    if (times == values) return {};
    return place + GermanCount(static_cast<long long>(times)) + " Zeiten, aber " +
           GermanCount(static_cast<long long>(values)) + " Werte.";
}

std::string RangeProblem(const std::string& place, long long from, long long to, std::size_t count) {
    const std::string range = "Bereich " + GermanCount(from) + " … " + GermanCount(to);
    if (from < 1 || to > static_cast<long long>(count))
        return place + range + " liegt außerhalb der " + GermanCount(static_cast<long long>(count)) +
               " Werte.";
    if (from > to) return place + range + " ist leer: Der Anfang liegt hinter dem Ende.";
    return {};
}

std::string ProbeCountProblem(std::size_t count) {
    if (count == 0) return "Die Datei enthält keine Sonde.";
    if (count > static_cast<std::size_t>(MaxProbes))
        return "Die Datei enthält " + std::to_string(count) + " Sonden; höchstens " +
               std::to_string(MaxProbes) + " sind möglich.";
    return {};
}

// ---- Parsing ------------------------------------------------------------------------------

// A refusal carries the message of the first problem out of the nested reading steps.
struct Refusal {
    std::string message;
};

void Check(std::string problem) {
    if (!problem.empty()) throw Refusal{std::move(problem)};
}

// The elements of a probe's "values" or "times" array, gathered while the file is parsed so
// that long series never become a tree of JSON values.
struct CapturedArray {
    std::vector<double> numbers;                // the number elements, at most MaxProbeReadings
    std::size_t count = 0;                      // elements in all
    std::optional<std::size_t> firstNonNumber;  // 0-based index of the first element that is no number
};

// Where a parse error occurred.
struct ParseFailure {
    std::size_t position = 0;  // bytes read when the parser stopped
    int id = 0;                // the parser's error number (406: number out of range)
    bool utf8 = false;         // a string held a malformed UTF-8 sequence
};

// Builds the JSON tree of a test file from the parser's events, except for the "values" and
// "times" arrays of the probes: their numbers go into CapturedArray, and the tree holds a
// binary value in their place whose subtype is the array's index (JSON text has no binary
// values, so the mark cannot be confused with the file's own).
class TestFileBuilder {
  public:
    using string_t = Json::string_t;

    explicit TestFileBuilder(std::vector<CapturedArray>& arrays) : arrays_(arrays) {}

    Json& root() { return root_; }
    const std::optional<ParseFailure>& failure() const { return failure_; }
    bool tooDeep() const { return tooDeep_; }

    bool null() { return capturing_ ? CaptureOther() : Add(Json(nullptr)); }
    bool boolean(bool v) { return capturing_ ? CaptureOther() : Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Add(Json(v));
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Add(Json(v));
    }
    bool number_float(Json::number_float_t v, const string_t&) {
        return capturing_ ? CaptureNumber(v) : Add(Json(v));
    }
    bool string(string_t& v) { return capturing_ ? CaptureOther() : Add(Json(std::move(v))); }
    bool binary(Json::binary_t&) { return capturing_ ? CaptureOther() : Add(Json(nullptr)); }

    bool start_object(std::size_t) {
        if (capturing_) return CaptureOpen();
        if (frames_.size() >= kMaxNesting) return Deep();
        const Kind parent = frames_.empty() ? Kind::None : frames_.back().kind;
        const std::size_t index = parent == Kind::Probes ? frames_.back().node->size() : 0;
        Json* node = AddContainer(Json::object());
        frames_.push_back({node,
                           parent == Kind::None     ? Kind::Root
                           : parent == Kind::Probes ? Kind::Probe
                                                    : Kind::Other,
                           {},
                           index});
        return true;
    }

    bool key(string_t& k) {
        if (capturing_) return true;
        frames_.back().key = std::move(k);
        return true;
    }

    bool end_object() {
        if (capturing_) return CaptureClose();
        frames_.pop_back();
        return true;
    }

    bool start_array(std::size_t) {
        if (capturing_) return CaptureOpen();
        if (frames_.size() >= kMaxNesting) return Deep();
        const Frame* parent = frames_.empty() ? nullptr : &frames_.back();
        if (parent && parent->kind == Kind::Probe && (parent->key == "values" || parent->key == "times")) {
            const std::size_t probe = parent->index;
            Add(Json::binary(Json::binary_t::container_type{}, static_cast<std::uint64_t>(arrays_.size())));
            arrays_.emplace_back();
            capturing_ = true;
            nested_ = 0;
            store_ = probe < static_cast<std::size_t>(MaxProbes);
            return true;
        }
        const Kind kind =
            parent && parent->kind == Kind::Root && parent->key == "probes" ? Kind::Probes : Kind::Other;
        Json* node = AddContainer(Json::array());
        frames_.push_back({node, kind, {}, 0});
        return true;
    }

    bool end_array() {
        if (capturing_) return CaptureClose();
        frames_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        failure_ =
            ParseFailure{position, e.id, std::string_view(e.what()).find("UTF-8") != std::string_view::npos};
        return false;
    }

  private:
    enum class Kind { None, Root, Probes, Probe, Other };

    struct Frame {
        Json* node;
        Kind kind;
        std::string key;    // the key whose value comes next (objects)
        std::size_t index;  // a probe's place in "probes"
    };

    bool Add(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
        } else if (Frame& f = frames_.back(); f.node->is_object()) {
            (*f.node)[f.key] = std::move(value);
        } else {
            f.node->push_back(std::move(value));
        }
        return true;
    }

    Json* AddContainer(Json&& empty) {
        if (frames_.empty()) {
            root_ = std::move(empty);
            return &root_;
        }
        Frame& f = frames_.back();
        if (f.node->is_object()) {
            Json& slot = (*f.node)[f.key];
            slot = std::move(empty);
            return &slot;
        }
        f.node->push_back(std::move(empty));
        return &f.node->back();
    }

    bool Deep() {
        tooDeep_ = true;
        return false;
    }

    CapturedArray& current() { return arrays_.back(); }

    bool CaptureNumber(double v) {
        if (nested_ > 0) return true;
        if (store_ && current().numbers.size() < static_cast<std::size_t>(MaxProbeReadings))
            current().numbers.push_back(v);
        ++current().count;
        return true;
    }

    bool CaptureOther() {
        if (nested_ > 0) return true;
        if (!current().firstNonNumber) current().firstNonNumber = current().count;
        ++current().count;
        return true;
    }

    bool CaptureOpen() {
        if (frames_.size() + static_cast<std::size_t>(nested_) >= kMaxNesting) return Deep();
        CaptureOther();
        ++nested_;
        return true;
    }

    bool CaptureClose() {
        if (nested_ > 0) {
            --nested_;
        } else {
            capturing_ = false;
        }
        return true;
    }

    std::vector<CapturedArray>& arrays_;
    Json root_;
    std::vector<Frame> frames_;
    bool capturing_ = false;
    int nested_ = 0;      // depth inside an element of the captured array
    bool store_ = false;  // keep the numbers (only of the first MaxProbes probes)
    std::optional<ParseFailure> failure_;
    bool tooDeep_ = false;
};

// "Zeile L, Spalte C" of the byte at `offset` (0-based), columns counted in characters.
std::string LineAndColumn(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    const std::string_view before = bytes.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t column = 1 + CodePoints(before.substr(lineStart));
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWordByte(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '+';
}

bool IsNumberByte(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
           c == 'E';
}

std::string ParseFailureMessage(std::string_view bytes, const ParseFailure& f) {
    // The parser stops right after the byte it could not take.
    const std::size_t end = std::min(f.position, bytes.size());
    const std::size_t last = end > 0 ? end - 1 : 0;
    std::size_t start = last;
    if (f.id == 406) {  // a number beyond the doubles
        while (start > 0 && IsNumberByte(bytes[start - 1]))
            --start;
        return LineAndColumn(bytes, start) + ": Die Zahl " + std::string(bytes.substr(start, end - start)) +
               " ist zu groß.";
    }
    // What other programs write for the numbers that JSON cannot hold.
    while (start > 0 && IsWordByte(bytes[start - 1]))
        --start;
    const std::string_view at = bytes.substr(start);
    for (std::string_view word :
         {"-infinity", "+infinity", "infinity", "-inf", "+inf", "inf", "-nan", "+nan", "nan"}) {
        if (!StartsWithNoCase(at, word)) continue;
        if (at.size() == word.size() || !std::isalnum(static_cast<unsigned char>(at[word.size()])))
            return LineAndColumn(bytes, start) + ": " + std::string(at.substr(0, word.size())) +
                   " ist keine endliche Zahl.";
    }
    if (f.utf8) return "Die Datei enthält ungültiges UTF-8 (" + LineAndColumn(bytes, last) + ").";
    return "Die Datei ist kein gültiges JSON (" + LineAndColumn(bytes, last) + ").";
}

// ---- From the tree to the record ----------------------------------------------------------

const Json* Find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Required(const Json& object, const char* key, const std::string& place) {
    const Json* v = Find(object, key);
    if (!v) throw Refusal{place + Quoted(key) + " fehlt."};
    return *v;
}

std::string TextOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_string()) throw Refusal{place + Quoted(key) + " muss ein Text sein."};
    return v.get<std::string>();
}

double NumberOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_number()) throw Refusal{place + Quoted(key) + " muss eine Zahl sein."};
    return v.get<double>();
}

std::optional<double> NumberOrNullOf(const Json& v, const char* key, const std::string& place) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_number()) throw Refusal{place + Quoted(key) + " muss eine Zahl oder null sein."};
    return v.get<double>();
}

bool BoolOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_boolean()) throw Refusal{place + Quoted(key) + " muss true oder false sein."};
    return v.get<bool>();
}

// A whole number, also written with a fraction of zero ("2.0"), as scripts may write it.
long long WholeOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>())
        throw Refusal{place + Quoted(key) + " muss eine ganze Zahl sein."};
    const double d = v.get<double>();
    if (std::fabs(d) > 1e15) throw Refusal{place + Quoted(key) + " ist zu groß."};
    return static_cast<long long>(d);
}

UnknownKeys UnknownKeysOf(const Json& object, const auto& known) {
    UnknownKeys keys;
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        keys.emplace_back(key, value.dump());
    }
    return keys;
}

class TreeReader {
  public:
    explicit TreeReader(std::vector<CapturedArray>& arrays) : arrays_(arrays) {}

    MultiProbeTest Read(const Json& root) {
        if (!root.is_object()) throw Refusal{"Die Datei enthält kein JSON-Objekt."};
        const Json* format = Find(root, "format");
        if (!format) throw Refusal{"Datei ist keine Versuchsdatei: \"format\" fehlt."};
        const std::string name = TextOf(*format, "format", "");
        if (name != TestFileFormat)
            throw Refusal{"Datei ist keine Versuchsdatei: \"format\" ist \"" + name + "\", nicht \"" +
                          std::string(TestFileFormat) + "\"."};
        const long long version = WholeOf(Required(root, "version", ""), "version", "");
        if (version > TestFileVersion)
            throw Refusal{"Die Datei hat Version " + std::to_string(version) +
                          "; gelesen werden Dateien bis Version " + std::to_string(TestFileVersion) + "."};
        if (version < 1)
            throw Refusal{"\"version\" muss mindestens 1 sein, nicht " + std::to_string(version) + "."};

        MultiProbeTest test;
        test.data = ReadTestData(Required(root, "test", ""));
        const Json& probes = Required(root, "probes", "");
        if (!probes.is_array()) throw Refusal{"\"probes\" muss eine Liste sein."};
        Check(ProbeCountProblem(probes.size()));
        test.probes.reserve(probes.size());
        for (std::size_t i = 0; i < probes.size(); ++i)
            test.probes.push_back(ReadProbe(probes[i], i));
        test.unknownKeys = UnknownKeysOf(root, kTopKeys);
        return test;
    }

  private:
    static TestData ReadTestData(const Json& v) {
        if (!v.is_object()) throw Refusal{"\"test\" muss ein Objekt sein."};
        const std::string& p = kTestPlace;
        TestData d;
        d.Kennung = TextOf(Required(v, "KENNUNG", p), "KENNUNG", p);
        d.Datum = TextOf(Required(v, "DATUM", p), "DATUM", p);
        d.VersNr = TextOf(Required(v, "VERSNR", p), "VERSNR", p);
        const auto number = [&](const char* key) { return NumberOrNullOf(Required(v, key, p), key, p); };
        d.Temp = number("TEMP");
        d.Volumen = number("VOLUMEN");
        d.Leitf = number("LEITF");
        d.Leistung = number("LEISTUNG");
        d.EBT = number("HE");
        d.QL = number("QL");
        d.CS = number("CS");
        d.unknownKeys = UnknownKeysOf(v, kTestKeys);
        return d;
    }

    // The numbers of a "values" or "times" array; `element` names one element ("Wert", "Zeit").
    CapturedArray& ArrayOf(const Json& v, const char* key, const std::string& place) {
        if (!v.is_binary()) throw Refusal{place + Quoted(key) + " muss eine Liste von Zahlen sein."};
        return arrays_[static_cast<std::size_t>(v.get_binary().subtype())];
    }

    static void CheckElements(const CapturedArray& a, const char* element, const std::string& place) {
        if (a.firstNonNumber)
            throw Refusal{place + element + " " + GermanCount(static_cast<long long>(*a.firstNonNumber + 1)) +
                          " ist keine Zahl."};
    }

    ProbeSeries ReadProbe(const Json& v, std::size_t index) {
        const std::string place = ProbePlace(index);
        if (!v.is_object()) throw Refusal{place + "Die Sonde ist kein JSON-Objekt."};
        ProbeSeries probe;
        probe.name = TextOf(Required(v, "name", place), "name", place);
        Check(NameProblem(place, probe.name));
        if (const Json* position = Find(v, "position")) probe.position = TextOf(*position, "position", place);

        const Json* interval = Find(v, "interval");
        const Json* times = Find(v, "times");
        if (interval && times) throw Refusal{place + "\"interval\" und \"times\" schließen einander aus."};
        if (!interval && !times) throw Refusal{place + "\"interval\" oder \"times\" fehlt."};
        CapturedArray* timeArray = nullptr;
        if (interval) {
            probe.interval = NumberOf(*interval, "interval", place);
            Check(IntervalProblem(place, *probe.interval));
        } else {
            timeArray = &ArrayOf(*times, "times", place);
            CheckElements(*timeArray, "Zeit", place);
            // At most MaxProbeReadings are kept; a longer list fails on its count below.
            Check(TimesProblem(place, timeArray->numbers));
        }

        CapturedArray& values = ArrayOf(Required(v, "values", place), "values", place);
        Check(ValueCountProblem(place, values.count));
        CheckElements(values, "Wert", place);
        if (timeArray) Check(CountsProblem(place, timeArray->count, values.count));

        const long long count = static_cast<long long>(values.count);
        const Json* from = Find(v, "from");
        const Json* to = Find(v, "to");
        const long long first = from ? WholeOf(*from, "from", place) : 1;
        const long long last = to ? WholeOf(*to, "to", place) : count;
        Check(RangeProblem(place, first, last, values.count));
        probe.from = static_cast<int>(first);
        probe.to = static_cast<int>(last);

        if (const Json* included = Find(v, "included")) probe.included = BoolOf(*included, "included", place);
        if (const Json* reason = Find(v, "reason")) probe.reason = TextOf(*reason, "reason", place);
        probe.unknownKeys = UnknownKeysOf(v, kProbeKeys);

        probe.values = std::move(values.numbers);
        if (timeArray) probe.times = std::move(timeArray->numbers);
        return probe;
    }

    std::vector<CapturedArray>& arrays_;
};

// ---- Writing ------------------------------------------------------------------------------

// A JSON string; a malformed UTF-8 sequence becomes U+FFFD, so that the file stays valid.
std::string StringText(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendNumber(std::string& out, double v) {
    if (v == 0) v = 0;  // −0 reads back as the integer 0: one text for both zeros
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

void AppendOptional(std::string& out, const std::optional<double>& v) {
    if (v) {
        AppendNumber(out, *v);
    } else {
        out += "null";
    }
}

void AppendNumbers(std::string& out, const std::vector<double>& numbers) {
    out += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ", ";
        AppendNumber(out, numbers[i]);
    }
    out += ']';
}

void AppendKey(std::string& out, std::string_view separator, const std::string& key) {
    out += separator;
    out += StringText(key);
    out += ": ";
}

void AppendUnknown(std::string& out, std::string_view separator, const UnknownKeys& keys) {
    for (const auto& [key, json] : keys) {
        AppendKey(out, separator, key);
        out += json;
    }
}

std::string UnknownKeysProblem(const std::string& place, const UnknownKeys& keys, const auto& known) {
    for (const auto& [key, json] : keys) {
        if (std::find(known.begin(), known.end(), key) != known.end())
            return place + "Der unbekannte Schlüssel " + Quoted(key) + " ist ein bekannter.";
        if (!Json::accept(json))
            return place + "Der unbekannte Schlüssel " + Quoted(key) + " hat kein gültiges JSON.";
    }
    return {};
}

fs::path PathFromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool LooksLikeTestFile(std::string_view firstBytes) {
    if (firstBytes.substr(0, 3) == "\xEF\xBB\xBF") firstBytes.remove_prefix(3);
    const std::size_t first = firstBytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && firstBytes[first] == '{';
}

TestFileRead ParseTestFile(std::string_view bytes) {
    TestFileRead result;
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.error = "Die Datei ist leer.";
        return result;
    }
    std::vector<CapturedArray> arrays;
    TestFileBuilder builder(arrays);
    const bool parsed = Json::sax_parse(bytes.begin(), bytes.end(), &builder);
    if (!parsed) {
        if (builder.failure()) {
            result.error = ParseFailureMessage(bytes, *builder.failure());
        } else {
            result.error =
                "Die Datei ist tiefer als " + std::to_string(kMaxNesting) + " Ebenen verschachtelt.";
        }
        return result;
    }
    try {
        result.test = TreeReader(arrays).Read(builder.root());
    } catch (const Refusal& r) {
        result.error = r.message;
    }
    return result;
}

TestFileRead ReadTestFile(const std::string& utf8Path) {
    TestFileRead result;
    if (utf8Path.empty()) {
        result.error = "Datei nicht gefunden.";
        return result;
    }
    // Regular files only, opened without blocking.
    RegularFile file(PathFromUtf8(utf8Path));
    switch (file.status()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::NotFound:
            result.error = "Datei nicht gefunden.";
            return result;
        case OpenStatus::OpenFailed:
            result.error = "Fehler beim Öffnen der Datei.";
            return result;
    }
    std::string bytes;
    std::array<char, 1 << 16> chunk;
    for (std::streamsize n; (n = file.sgetn(chunk.data(), chunk.size())) > 0;)
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    file.close();
    if (file.readFailed()) {
        result.error = "Fehler beim Lesen der Datei.";
        return result;
    }
    return ParseTestFile(bytes);
}

std::string ValidateTest(const MultiProbeTest& test) {
    const TestData& d = test.data;
    const std::pair<const char*, const std::optional<double>*> numbers[] = {
        {"TEMP", &d.Temp}, {"VOLUMEN", &d.Volumen}, {"LEITF", &d.Leitf}, {"LEISTUNG", &d.Leistung},
        {"HE", &d.EBT},    {"QL", &d.QL},           {"CS", &d.CS}};
    for (const auto& [key, value] : numbers) {
        if (*value && !std::isfinite(**value)) return kTestPlace + Quoted(key) + " ist keine endliche Zahl.";
    }
    if (auto p = UnknownKeysProblem(kTestPlace, d.unknownKeys, kTestKeys); !p.empty()) return p;
    if (auto p = ProbeCountProblem(test.probes.size()); !p.empty()) return p;
    for (std::size_t i = 0; i < test.probes.size(); ++i) {
        const ProbeSeries& probe = test.probes[i];
        const std::string place = ProbePlace(i);
        std::string p = NameProblem(place, probe.name);
        if (p.empty() && probe.interval && !probe.times.empty())
            p = place + "\"interval\" und \"times\" schließen einander aus.";
        if (p.empty() && !probe.interval && probe.times.empty())
            p = place + "\"interval\" oder \"times\" fehlt.";
        if (p.empty() && probe.interval) p = IntervalProblem(place, *probe.interval);
        if (p.empty() && !probe.interval) p = TimesProblem(place, probe.times);
        if (p.empty()) p = ValueCountProblem(place, probe.values.size());
        if (p.empty()) p = ValuesFiniteProblem(place, probe.values);
        if (p.empty() && !probe.interval) p = CountsProblem(place, probe.times.size(), probe.values.size());
        if (p.empty()) p = RangeProblem(place, probe.from, probe.to, probe.values.size());
        if (p.empty()) p = UnknownKeysProblem(place, probe.unknownKeys, kProbeKeys);
        if (!p.empty()) return p;
    }
    return UnknownKeysProblem("", test.unknownKeys, kTopKeys);
}

std::string TestFileText(const MultiProbeTest& test) {
    const TestData& d = test.data;
    std::size_t readings = 0;
    for (const ProbeSeries& p : test.probes)
        readings += p.values.size() + p.times.size();
    std::string out;
    out.reserve(1024 + readings * 8);

    out += "{\"format\": " + StringText(std::string(TestFileFormat)) +
           ", \"version\": " + std::to_string(TestFileVersion) + ",\n";
    out += " \"test\": {\"KENNUNG\": " + StringText(d.Kennung) + ", \"DATUM\": " + StringText(d.Datum) +
           ", \"VERSNR\": " + StringText(d.VersNr) + ",\n          ";
    const std::pair<const char*, const std::optional<double>*> numbers[] = {
        {"TEMP", &d.Temp}, {"VOLUMEN", &d.Volumen}, {"LEITF", &d.Leitf}, {"LEISTUNG", &d.Leistung},
        {"HE", &d.EBT},    {"QL", &d.QL},           {"CS", &d.CS}};
    for (const auto& [key, value] : numbers) {
        AppendKey(out, key == std::string_view("TEMP") ? "" : ", ", key);
        AppendOptional(out, *value);
    }
    AppendUnknown(out, ", ", d.unknownKeys);
    out += "},\n \"probes\": [";

    for (std::size_t i = 0; i < test.probes.size(); ++i) {
        const ProbeSeries& p = test.probes[i];
        out += i == 0 ? "\n   {" : ",\n   {";
        AppendKey(out, "", "name");
        out += StringText(p.name);
        if (!p.position.empty()) {
            AppendKey(out, ", ", "position");
            out += StringText(p.position);
        }
        if (p.interval) {
            AppendKey(out, ", ", "interval");
            AppendNumber(out, *p.interval);
        } else {
            AppendKey(out, ", ", "times");
            AppendNumbers(out, p.times);
        }
        AppendKey(out, ",\n    ", "values");
        AppendNumbers(out, p.values);
        if (p.from != 1 || p.to != static_cast<int>(p.values.size())) {
            AppendKey(out, ", ", "from");
            out += std::to_string(p.from);
            AppendKey(out, ", ", "to");
            out += std::to_string(p.to);
        }
        if (!p.included) {
            AppendKey(out, ", ", "included");
            out += "false";
        }
        if (!p.reason.empty()) {
            AppendKey(out, ", ", "reason");
            out += StringText(p.reason);
        }
        AppendUnknown(out, ", ", p.unknownKeys);
        out += '}';
    }
    out += ']';
    AppendUnknown(out, ",\n ", test.unknownKeys);
    out += "}\n";
    return out;
}

std::string WriteTestFile(const MultiProbeTest& test, const std::string& utf8Path) {
    if (std::string problem = ValidateTest(test); !problem.empty()) return problem;
    if (utf8Path.empty()) return "Fehler beim Öffnen der Datei.";
    const std::string text = TestFileText(test);
    const ReplaceFileStatus status = ReplaceFile(PathFromUtf8(utf8Path), [&text](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    switch (status) {
        case ReplaceFileStatus::Ok:
            return {};
        case ReplaceFileStatus::OpenFailed:
            return "Fehler beim Öffnen der Datei.";
        case ReplaceFileStatus::WriteFailed:
            return "Fehler beim Schreiben der Datei.";
    }
    return "Fehler beim Schreiben der Datei.";
}
