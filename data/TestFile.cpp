/*
 * Reads and writes the JSON test files of a multi-probe test, with German messages. ReadTestFile
 * opens a regular file without blocking, bounds its size and hands the bytes to ParseTestFile.
 * That function refuses empty, UTF-16 and double-BOM input, then drives nlohmann's SAX parser with
 * TestFileBuilder. The builder keeps an ordered tree but moves each probe's "values" and "times"
 * numbers into CapturedArray records. TreeReader then turns tree and arrays into a MultiProbeTest,
 * throwing a Refusal at the first problem. WriteTestFile checks a test with ValidateTest, which
 * uses the same rule functions as the reader, builds the text with TestFileText and saves it
 * through ReplaceFile.
 */
#include "TestFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "MessageText.h"
#include "RegularFile.h"
#include "ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

// Objects keep the order of their keys, so that unknown keys go back in the order they came.
using Json = nlohmann::ordered_json;

// The keys the reader knows at each level: top level, "test" object, probe object. Any other key
// is kept as unknownKeys, with its value as JSON text, and is written back unchanged.
constexpr std::array<const char*, 4> kTopKeys = {"format", "version", "test", "probes"};
constexpr std::array<const char*, 10> kTestKeys = {"KENNUNG", "DATUM",    "VERSNR", "TEMP", "VOLUMEN",
                                                   "LEITF",   "LEISTUNG", "HE",     "QL",   "CS"};
constexpr std::array<const char*, 9> kProbeKeys = {"name", "position", "interval", "times", "values",
                                                   "from", "to",       "included", "reason"};

// ---- Message texts ------------------------------------------------------------------------

std::string Quoted(std::string_view key) {
    // The key is put between quotes as it stands, without JSON escaping; the result only goes into
    // messages.
    return "\"" + std::string(key) + "\"";
}

// A number as a German text shows it: the shortest form that reads back, with a decimal comma.
std::string GermanNumber(double v) {
    // On a failed conversion the text is empty. For example, 2.5 becomes "2,5" and 0.1 stays the
    // shortest form "0,1".
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    std::string s(buffer, ec == std::errc() ? end : buffer);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// A whole number, grouped by thousands with "." from five digits on.
std::string GermanCount(long long n) {
    // Digits are grouped from the right. For example, 12345 gives "12345", then a dot is inserted
    // at 2, giving "12.345". 1234567 gets dots at 4 and then 1, giving "1.234.567". 1234 has four
    // digits and stays ungrouped.
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() >= 5) {
        for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ".");
    }
    return n < 0 ? "-" + digits : digits;
}

// Characters (code points) of UTF-8 text.
std::size_t CodePoints(std::string_view utf8) {
    // Counts every byte that is not a continuation byte (10xxxxxx). "Größe" has 7 bytes and 5 code
    // points; a malformed sequence still counts one per lead or stray byte.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string ProbePlace(std::size_t index) {
    // `index` is 0-based, and the message shows it 1-based: index 0 gives "Sonde 1: ".
    return "Sonde " + std::to_string(index + 1) + ": ";
}

// Prefix of every message about a key of the "test" object.
const std::string kTestPlace = "Versuchsdaten: ";

// ---- Rules that the reader and ValidateTest share (empty: the rule holds) -----------------

std::string NameProblem(const std::string& place, const std::string& name) {
    // The length limit counts code points, not bytes, so umlauts count once.
    if (name.empty()) return place + "Der Name ist leer.";
    if (CodePoints(name) > static_cast<std::size_t>(MaxProbeNameLength))
        return place + "Der Name \"" + name + "\" ist länger als " + std::to_string(MaxProbeNameLength) +
               " Zeichen.";
    return {};
}

std::string IntervalProblem(const std::string& place, double interval) {
    // The finiteness check comes first, so infinity gets its own wording. The negated comparison
    // also catches 0 and negatives, e.g. −2.5 gives "nicht -2,5".
    if (!std::isfinite(interval)) return place + "\"interval\" ist keine endliche Zahl.";
    if (!(interval > 0))
        return place + "\"interval\" muss größer als 0 sein, nicht " + GermanNumber(interval) + ".";
    return {};
}

std::string TimesProblem(const std::string& place, const std::vector<double>& times) {
    // Each time is checked in turn: finite, then the first must be 0, then strictly greater than
    // the one before. For {0, 5, 5}, i = 2 yields "Zeit 3 (5) ist nicht größer als Zeit 2 (5)." An
    // empty list passes; its length is judged by CountsProblem.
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
    // Zero values is refused here. So is a count above MaxProbeReadings, which the reader passes
    // in as the full element count even when it kept fewer numbers.
    if (count == 0) return place + "Die Sonde hat keine Werte.";
    if (count > static_cast<std::size_t>(MaxProbeReadings))
        return place + GermanCount(static_cast<long long>(count)) + " Werte; höchstens " +
               GermanCount(MaxProbeReadings) + " sind möglich.";
    return {};
}

// Names the first non-finite value, 1-based. The reader never needs this rule, since JSON text
// cannot hold such numbers; ValidateTest uses it.
std::string ValuesFiniteProblem(const std::string& place, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            return place + "Wert " + GermanCount(i + 1) + " ist keine endliche Zahl.";
    }
    return {};
}

// Only used for probes with "times". Both counts are full element counts, so the comparison also
// covers lists longer than what was kept.
std::string CountsProblem(const std::string& place, std::size_t times, std::size_t values) {
    if (times == values) return {};
    return place + GermanCount(static_cast<long long>(times)) + " Zeiten, aber " +
           GermanCount(static_cast<long long>(values)) + " Werte.";
}

// `from` and `to` are 1-based and inclusive. Being out of bounds is tested before being empty.
// With 10 values, 0…5 and 5…20 are outside, while 3…2 is empty.
std::string RangeProblem(const std::string& place, long long from, long long to, std::size_t count) {
    const std::string range = "Bereich " + GermanCount(from) + " … " + GermanCount(to);
    if (from < 1 || to > static_cast<long long>(count))
        return place + range + " liegt außerhalb der " + GermanCount(static_cast<long long>(count)) +
               " Werte.";
    if (from > to) return place + range + " ist leer: Der Anfang liegt hinter dem Ende.";
    return {};
}

// The count passed in includes probes that the builder did not keep, so too many probes are
// reported with their real number.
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
    // Thrown from anywhere in the reading steps. ParseTestFile catches it and returns its message
    // as the error.
    std::string message;
};

// An empty text means the rule holds; any other text ends reading at once.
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

// Walks the file's bytes for the parser and records how far it has come, so that a problem found
// while parsing can name its line.
class TrackedBytes {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // Every copy shares `reached`, including the end iterator. So the pointer that TestFileBuilder
    // holds by reference always shows the furthest byte the parser has taken.
    TrackedBytes(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const { return *at_; }
    // The new position is stored before the parser reads the byte there, so a handler called next
    // can name the line of that byte.
    TrackedBytes& operator++() {
        *reached_ = ++at_;
        return *this;
    }
    TrackedBytes operator++(int) {
        TrackedBytes before = *this;
        ++*this;
        return before;
    }
    // Only positions are compared; two iterators at the same byte are equal even if they shared
    // different `reached` pointers.
    bool operator==(const TrackedBytes& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    const char** reached_;
};

// A linear search, enough for the few known keys of each level.
bool IsKnownKey(const auto& known, const std::string& key) {
    return std::find(known.begin(), known.end(), key) != known.end();
}

// Builds the JSON tree of a test file from the parser's events, except for the "values" and
// "times" arrays of the probes: their numbers go into CapturedArray, and the tree holds a
// binary value in their place whose subtype is the array's index (JSON text has no binary
// values, so the mark cannot be confused with the file's own). Probes beyond MaxProbes are
// counted, not kept. What the tree holds is bounded (MaxTestFileEntries, MaxTestFileTextBytes,
// MaxTestFileNesting), and a key that stands twice in its object is refused.
class TestFileBuilder {
  public:
    using string_t = Json::string_t;

    // `reached` is where the parser has come in `bytes`.
    TestFileBuilder(std::string_view bytes, const char* const& reached, std::vector<CapturedArray>& arrays)
        : bytes_(bytes), reached_(reached), arrays_(arrays) {}

    Json& root() { return root_; }
    const std::optional<ParseFailure>& failure() const { return failure_; }
    // Why the builder stopped the parser; empty when it did not.
    const std::string& refusal() const { return refusal_; }
    // Elements of "probes", also those beyond MaxProbes that were not kept.
    std::size_t probeCount() const { return probeCount_; }

    // Outside a captured array these become tree entries. Inside one, Scalar counts them as a
    // non-number element.
    bool null() { return Scalar(Json(nullptr), 0); }
    bool boolean(bool v) { return Scalar(Json(v), 0); }
    // Integers stay integers in the tree, so unknown keys dump back as they were written. Inside a
    // captured array every number becomes a double.
    bool number_integer(Json::number_integer_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Scalar(Json(v), 0);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Scalar(Json(v), 0);
    }
    bool number_float(Json::number_float_t v, const string_t&) {
        return capturing_ ? CaptureNumber(v) : Scalar(Json(v), 0);
    }
    // The length is taken before the move, because it is counted against MaxTestFileTextBytes.
    bool string(string_t& v) {
        const std::size_t length = v.size();
        return Scalar(Json(std::move(v)), length);
    }
    // Stored as null; the tree's binary values are reserved for the captured-array marks.
    bool binary(Json::binary_t&) { return Scalar(Json(nullptr), 0); }

    // The depth limit is checked first, then captured and skipped content, which adds nothing to
    // the tree. SkipsProbe has already counted this probe, so probeCount_ − 1 is its 0-based
    // index; the first probe gets 0, shown as "Sonde 1".
    bool start_object(std::size_t) {
        if (Depth() >= static_cast<std::size_t>(MaxTestFileNesting)) return Deep();
        if (capturing_) return CaptureOpen();
        if (skipping_ > 0 || SkipsProbe()) {
            ++skipping_;
            return true;
        }
        const Kind parent = frames_.empty() ? Kind::None : frames_.back().kind;
        const std::size_t index = parent == Kind::Probes ? probeCount_ - 1 : 0;
        if (!Spend(1, 0)) return false;
        Json* node = AddContainer(Json::object());
        frames_.push_back({node,
                           parent == Kind::None     ? Kind::Root
                           : parent == Kind::Probes ? Kind::Probe
                                                    : Kind::Other,
                           {},
                           {},
                           index});
        return true;
    }

    // Keys inside a captured array or a skipped probe are neither counted nor checked. Elsewhere
    // the key's bytes count toward the text bound, and a repeated key is refused with its place
    // and line.
    bool key(string_t& k) {
        if (capturing_ || skipping_ > 0) return true;
        if (!Spend(0, k.size())) return false;
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second)
            return Refuse(Place() + Quoted(k) + " steht doppelt (Zeile " + std::to_string(Line()) + ").");
        f.key = std::move(k);
        return true;
    }

    bool end_object() { return Close(); }

    // The top level must be an object, so an opening array with no frame is refused. A probe's
    // "values" or "times" array becomes a binary mark whose subtype is the index of a new
    // CapturedArray. Everything up to its end goes into that array.
    bool start_array(std::size_t) {
        if (Depth() >= static_cast<std::size_t>(MaxTestFileNesting)) return Deep();
        if (capturing_) return CaptureOpen();
        if (frames_.empty()) return Refuse("Die Datei enthält eine JSON-Liste, kein JSON-Objekt.");
        if (skipping_ > 0 || SkipsProbe()) {
            ++skipping_;
            return true;
        }
        const Frame& parent = frames_.back();
        if (parent.kind == Kind::Probe && (parent.key == "values" || parent.key == "times")) {
            if (!Spend(1, 0)) return false;
            Add(Json::binary(Json::binary_t::container_type{}, static_cast<std::uint64_t>(arrays_.size())));
            arrays_.emplace_back();
            capturing_ = true;
            nested_ = 0;
            return true;
        }
        // Only the "probes" array directly under the root gets Kind::Probes; its direct elements
        // are what SkipsProbe counts.
        const Kind kind = parent.kind == Kind::Root && parent.key == "probes" ? Kind::Probes : Kind::Other;
        if (!Spend(1, 0)) return false;
        Json* node = AddContainer(Json::array());
        frames_.push_back({node, kind, {}, {}, 0});
        return true;
    }

    bool end_array() { return Close(); }

    // The error is recorded for ParseFailureMessage, and returning false stops the parser. A
    // malformed UTF-8 string is recognised by "UTF-8" in the exception's text.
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
        std::string key;                       // the key whose value comes next (objects)
        std::unordered_set<std::string> keys;  // the keys met so far (objects)
        std::size_t index;                     // a probe's place in "probes"
    };

    // Adds the levels inside captured elements and skipped probes to the frames, so the nesting
    // limit also holds where nothing is kept.
    std::size_t Depth() const {
        return frames_.size() + static_cast<std::size_t>(nested_) + static_cast<std::size_t>(skipping_);
    }

    // Line of the byte the parser has come to.
    std::size_t Line() const {
        // The offset is clamped to the input. Counting newlines costs time proportional to the
        // offset, but it runs only when a message is built.
        const std::size_t offset =
            std::min(static_cast<std::size_t>(reached_ - bytes_.data()), bytes_.size());
        return 1 + static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.begin() + offset, '\n'));
    }

    bool Refuse(std::string message) {
        refusal_ = std::move(message);
        return false;
    }

    bool Deep() {
        return Refuse("Die Datei ist tiefer als " + std::to_string(MaxTestFileNesting) +
                      " Ebenen verschachtelt.");
    }

    // The place of the object that the parser is in, as messages begin: a probe, the test data,
    // or nothing for the file's top level.
    std::string Place() const {
        // frames_[0] is the root object, frames_[1] the "probes" array and frames_[2] a probe
        // object. Inside the "test" object, the root's current key is "test" and a second frame
        // exists.
        if (frames_.size() >= 3 && frames_[2].kind == Kind::Probe) return ProbePlace(frames_[2].index);
        if (frames_.size() >= 2 && frames_[0].key == "test") return kTestPlace;
        return {};
    }

    // The unknown key that the parser is in, with the place of its object (first: place, second:
    // key); nothing when it is in no unknown key.
    std::optional<std::pair<std::string, std::string>> UnknownKey() const {
        // Checked from the outside in: an unknown top-level key has no place, then an unknown key
        // of the test object, then one of a probe. is_object() tells the test object apart from a
        // "test" given as a list.
        if (frames_.empty()) return std::nullopt;
        const std::string& top = frames_[0].key;
        if (!IsKnownKey(kTopKeys, top)) return std::pair(std::string(), top);
        if (top == "test" && frames_.size() >= 2 && frames_[1].node->is_object() &&
            !IsKnownKey(kTestKeys, frames_[1].key))
            return std::pair(kTestPlace, frames_[1].key);
        if (frames_.size() >= 3 && frames_[2].kind == Kind::Probe && !IsKnownKey(kProbeKeys, frames_[2].key))
            return std::pair(ProbePlace(frames_[2].index), frames_[2].key);
        return std::nullopt;
    }

    // Counts entries and text bytes of the tree against their bounds.
    bool Spend(std::size_t entries, std::size_t textBytes) {
        // Totals grow across the whole file. When either bound is passed, the message names the
        // line and, if the parser is inside an unknown key, that key as the one too large. The
        // text bound is shown in whole MiB, by integer division.
        entries_ += entries;
        textBytes_ += textBytes;
        const bool tooMany = entries_ > MaxTestFileEntries;
        if (!tooMany && textBytes_ <= MaxTestFileTextBytes) return true;
        const std::string bound =
            tooMany ? "Außerhalb der Messwerte sind höchstens " +
                          GermanCount(static_cast<long long>(MaxTestFileEntries)) + " Einträge möglich."
                    : "Alle Texte zusammen dürfen höchstens " +
                          std::to_string(MaxTestFileTextBytes / (1024 * 1024)) + " MiB lang sein.";
        const std::string line = "Zeile " + std::to_string(Line());
        if (const auto unknown = UnknownKey())
            return Refuse(unknown->first + "Der unbekannte Schlüssel " + Quoted(unknown->second) +
                          " ist zu groß (" + line + "): " + bound);
        return Refuse(line + ": " + bound);
    }

    // Whether the next element of "probes" is one beyond MaxProbes, which is counted only.
    bool SkipsProbe() {
        // Called once per direct element of "probes", since a probe's own content has a deeper
        // frame or is skipped. It returns true from the (MaxProbes + 1)-th element on.
        if (frames_.empty() || frames_.back().kind != Kind::Probes) return false;
        ++probeCount_;
        return probeCount_ > static_cast<std::size_t>(MaxProbes);
    }

    // A scalar in a captured array counts as a non-number element. A scalar element of "probes"
    // beyond MaxProbes is counted by SkipsProbe and dropped.
    bool Scalar(Json&& value, std::size_t textBytes) {
        if (capturing_) return CaptureOther();
        if (skipping_ > 0 || SkipsProbe()) return true;
        if (!Spend(1, textBytes)) return false;
        return Add(std::move(value));
    }

    // Each end closes what its start opened, in the same order of precedence: captured element or
    // array, then skipped container, then the frame.
    bool Close() {
        if (capturing_) return CaptureClose();
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        frames_.pop_back();
        return true;
    }

    // The object's keys are unique (key() refuses a second one), so the value is appended without
    // a search, which would make a large object cost quadratic time.
    Json& Append(Json&& value) {
        Frame& f = frames_.back();
        if (f.node->is_object()) {
            // ordered_json keeps an object's members in a vector of pairs. Appending to that
            // vector directly skips the map's lookup for an existing key.
            auto& members = static_cast<Json::object_t::Container&>(f.node->get_ref<Json::object_t&>());
            members.emplace_back(f.key, std::move(value));
            return members.back().second;
        }
        // Arrays take their elements in order.
        f.node->push_back(std::move(value));
        return f.node->back();
    }

    // A scalar at the top level becomes the whole tree; TreeReader then refuses it as no object.
    bool Add(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
        } else {
            Append(std::move(value));
        }
        return true;
    }

    // The returned pointer goes into the new frame. It stays valid because the parent container
    // gets no further element, and so cannot reallocate, until this frame is popped.
    Json* AddContainer(Json&& empty) {
        if (frames_.empty()) {
            root_ = std::move(empty);
            return &root_;
        }
        return &Append(std::move(empty));
    }

    // Captured arrays are never nested, so the one being filled is always the last one created.
    CapturedArray& current() { return arrays_.back(); }

    // Numbers inside a nested element are ignored; the element already counts as one non-number.
    // Past MaxProbeReadings numbers are only counted. With MaxProbeReadings + 5 numbers, count
    // ends 5 higher than the kept numbers, and ValueCountProblem refuses the count.
    bool CaptureNumber(double v) {
        if (nested_ > 0) return true;
        if (current().numbers.size() < static_cast<std::size_t>(MaxProbeReadings))
            current().numbers.push_back(v);
        ++current().count;
        return true;
    }

    // Records only the first non-number; its 0-based index is the count of elements before it.
    bool CaptureOther() {
        if (nested_ > 0) return true;
        if (!current().firstNonNumber) current().firstNonNumber = current().count;
        ++current().count;
        return true;
    }

    // A nested object or array counts as one non-number element, and its content is then ignored
    // until CaptureClose balances it.
    bool CaptureOpen() {
        CaptureOther();
        ++nested_;
        return true;
    }

    // An end inside a nested element only leaves that level; the end at level 0 closes the
    // captured array itself and returns to building the tree.
    bool CaptureClose() {
        if (nested_ > 0) {
            --nested_;
        } else {
            capturing_ = false;
        }
        return true;
    }

    std::string_view bytes_;
    // Refers to the pointer in ParseTestFile that the TrackedBytes iterators update.
    const char* const& reached_;
    std::vector<CapturedArray>& arrays_;
    Json root_;
    std::vector<Frame> frames_;
    bool capturing_ = false;
    int nested_ = 0;    // depth inside an element of the captured array
    int skipping_ = 0;  // depth inside a probe beyond MaxProbes
    std::size_t probeCount_ = 0;
    std::size_t entries_ = 0;    // entries of the tree
    std::size_t textBytes_ = 0;  // bytes of its texts and keys
    std::optional<ParseFailure> failure_;
    std::string refusal_;
};

// "Zeile L, Spalte C" of the byte at `offset` (0-based), columns counted in characters.
std::string LineAndColumn(std::string_view bytes, std::size_t offset) {
    // Lines count newlines before the offset; columns count code points from the last newline.
    // With "{\n  x" and offset 4, the result is "Zeile 2, Spalte 3".
    offset = std::min(offset, bytes.size());
    const std::string_view before = bytes.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const std::size_t column = 1 + CodePoints(before.substr(lineStart));
    return "Zeile " + std::to_string(line) + ", Spalte " + std::to_string(column);
}

// Only ASCII capitals of `text` are folded, so `prefix` must be lowercase.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Letters and signs, so the backward scan takes in a whole word such as "-Infinity".
bool IsWordByte(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '+';
}

// Bytes that can be part of a JSON number, including its sign and exponent.
bool IsNumberByte(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
           c == 'E';
}

std::string ParseFailureMessage(std::string_view bytes, const ParseFailure& f) {
    // The parser stops right after the byte it could not take.
    const std::size_t end = std::min(f.position, bytes.size());
    const std::size_t last = end > 0 ? end - 1 : 0;
    std::size_t start = last;
    // For an out-of-range number the scan goes back over number bytes, so the message shows the
    // number from its first byte, e.g. "Die Zahl 1e999 ist zu groß."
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
    // Longer spellings come before their prefixes, so "-infinity" matches before "-inf". A word
    // must not run on into letters or digits, so "info" matches nothing.
    for (std::string_view word :
         {"-infinity", "+infinity", "infinity", "-inf", "+inf", "inf", "-nan", "+nan", "nan"}) {
        if (!StartsWithNoCase(at, word)) continue;
        if (at.size() == word.size() || !std::isalnum(static_cast<unsigned char>(at[word.size()])))
            return LineAndColumn(bytes, start) + ": " + std::string(at.substr(0, word.size())) +
                   " ist keine endliche Zahl.";
    }
    // Otherwise the message points at the byte that stopped the parser, naming malformed UTF-8
    // where the parser reported it.
    if (f.utf8) return "Die Datei enthält ungültiges UTF-8 (" + LineAndColumn(bytes, last) + ").";
    return "Die Datei ist kein gültiges JSON (" + LineAndColumn(bytes, last) + ").";
}

// ---- From the tree to the record ----------------------------------------------------------

const Json* Find(const Json& object, const char* key) {
    // A missing key gives nullptr, which separates optional keys from ones that must be present.
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A missing key is refused with the object's place, e.g. "Sonde 2: \"values\" fehlt."
const Json& Required(const Json& object, const char* key, const std::string& place) {
    const Json* v = Find(object, key);
    if (!v) throw Refusal{place + Quoted(key) + " fehlt."};
    return *v;
}

std::string TextOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_string()) throw Refusal{place + Quoted(key) + " muss ein Text sein."};
    return v.get<std::string>();
}

// Integers and floating numbers are both accepted and read as double.
double NumberOf(const Json& v, const char* key, const std::string& place) {
    if (!v.is_number()) throw Refusal{place + Quoted(key) + " muss eine Zahl sein."};
    return v.get<double>();
}

// null stands for a value not given and becomes an empty optional.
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
    // 2.0 gives 2, 2.5 is refused, and 1e16 is refused as too large. The bound of 1e15 keeps the
    // value exact as a double and well inside long long.
    if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>())
        throw Refusal{place + Quoted(key) + " muss eine ganze Zahl sein."};
    const double d = v.get<double>();
    if (std::fabs(d) > 1e15) throw Refusal{place + Quoted(key) + " ist zu groß."};
    return static_cast<long long>(d);
}

// Unknown keys are kept in file order, each with its value as compact JSON text, ready to be
// written back verbatim.
UnknownKeys UnknownKeysOf(const Json& object, const auto& known) {
    UnknownKeys keys;
    for (const auto& [key, value] : object.items()) {
        if (IsKnownKey(known, key)) continue;
        keys.emplace_back(key, value.dump());
    }
    return keys;
}

// Turns the builder's tree and captured arrays into a MultiProbeTest. It holds the arrays by
// reference so that each probe's numbers can be moved out rather than copied.
class TreeReader {
  public:
    // `probeCount`: the elements of "probes", also those that were not kept.
    TreeReader(std::vector<CapturedArray>& arrays, std::size_t probeCount)
        : arrays_(arrays), probeCount_(probeCount) {}

    // "format" is checked before anything else, so a JSON file of another kind is named as no test
    // file instead of failing on a missing key.
    MultiProbeTest Read(const Json& root) {
        if (!root.is_object()) throw Refusal{"Die Datei enthält kein JSON-Objekt."};
        const Json* format = Find(root, "format");
        if (!format) throw Refusal{"Datei ist keine Versuchsdatei: \"format\" fehlt."};
        const std::string name = TextOf(*format, "format", "");
        if (name != TestFileFormat)
            throw Refusal{"Datei ist keine Versuchsdatei: \"format\" ist \"" + name + "\", nicht \"" +
                          std::string(TestFileFormat) + "\"."};
        // Versions above TestFileVersion and below 1 are refused, each with its own message.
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
        // Uses the builder's full count rather than probes.size(), which holds at most MaxProbes
        // kept elements, so a file with too many probes is refused.
        Check(ProbeCountProblem(probeCount_));
        test.probes.reserve(probes.size());
        for (std::size_t i = 0; i < probes.size(); ++i)
            test.probes.push_back(ReadProbe(probes[i], i));
        test.unknownKeys = UnknownKeysOf(root, kTopKeys);
        return test;
    }

  private:
    // All ten keys must be present. Texts must be strings; the numbers may be null. The file key
    // "HE" fills the field EBT.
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
        // A "values" or "times" that was no array became an ordinary value while building, so it
        // fails here. The mark's subtype is the index into arrays_.
        if (!v.is_binary()) throw Refusal{place + Quoted(key) + " muss eine Liste von Zahlen sein."};
        return arrays_[static_cast<std::size_t>(v.get_binary().subtype())];
    }

    // The element number in the message is 1-based: a text as the third element gives "Wert 3 ist
    // keine Zahl."
    static void CheckElements(const CapturedArray& a, const char* element, const std::string& place) {
        if (a.firstNonNumber)
            throw Refusal{place + element + " " + GermanCount(static_cast<long long>(*a.firstNonNumber + 1)) +
                          " ist keine Zahl."};
    }

    // The steps run in a fixed order and the first problem wins: name, optional position, exactly
    // one of "interval" and "times", values, range, then the optional keys.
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
        // The count is checked before the element types, so a list that is too long is refused on
        // its length even if it also holds texts.
        Check(ValueCountProblem(place, values.count));
        CheckElements(values, "Wert", place);
        if (timeArray) Check(CountsProblem(place, timeArray->count, values.count));

        const long long count = static_cast<long long>(values.count);
        const Json* from = Find(v, "from");
        const Json* to = Find(v, "to");
        // Missing bounds default to the whole series: with 20 values, 1 … 20.
        const long long first = from ? WholeOf(*from, "from", place) : 1;
        const long long last = to ? WholeOf(*to, "to", place) : count;
        Check(RangeProblem(place, first, last, values.count));
        // The narrowing casts come after RangeProblem, which has kept both bounds within 1 …
        // count.
        probe.from = static_cast<int>(first);
        probe.to = static_cast<int>(last);

        if (const Json* included = Find(v, "included")) probe.included = BoolOf(*included, "included", place);
        if (const Json* reason = Find(v, "reason")) probe.reason = TextOf(*reason, "reason", place);
        probe.unknownKeys = UnknownKeysOf(v, kProbeKeys);

        // Moving empties the captured numbers; each captured array belongs to exactly one key of
        // one probe.
        probe.values = std::move(values.numbers);
        if (timeArray) probe.times = std::move(timeArray->numbers);
        return probe;
    }

    std::vector<CapturedArray>& arrays_;
    std::size_t probeCount_;
};

// ---- Writing ------------------------------------------------------------------------------

// A JSON string; a malformed UTF-8 sequence becomes U+FFFD, so that the file stays valid.
std::string StringText(const std::string& s) {
    // Dumped without ASCII escaping, so non-ASCII text stays as UTF-8 bytes.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendNumber(std::string& out, double v) {
    if (v == 0) v = 0;  // −0 reads back as the integer 0: one text for both zeros
    char buffer[64];
    // The shortest text that reads back to the same double, e.g. 2.0 is written "2". ValidateTest
    // refuses non-finite values, which to_chars would spell in a form JSON cannot read.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// An absent value is written as null, which NumberOrNullOf reads back as absent.
void AppendOptional(std::string& out, const std::optional<double>& v) {
    if (v) {
        AppendNumber(out, *v);
    } else {
        out += "null";
    }
}

// Numbers on one line, separated by ", ", e.g. "[0, 2.5, 7]".
void AppendNumbers(std::string& out, const std::vector<double>& numbers) {
    out += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ", ";
        AppendNumber(out, numbers[i]);
    }
    out += ']';
}

// The key is escaped like any JSON string; `separator` carries the comma and the line layout
// before it.
void AppendKey(std::string& out, std::string_view separator, const std::string& key) {
    out += separator;
    out += StringText(key);
    out += ": ";
}

// The stored JSON text goes out verbatim, so it must be valid JSON; UnknownKeysProblem checks that
// before writing.
void AppendUnknown(std::string& out, std::string_view separator, const UnknownKeys& keys) {
    for (const auto& [key, json] : keys) {
        AppendKey(out, separator, key);
        out += json;
    }
}

// An "unknown" key that equals a known one would be written twice in its object, which the reader
// refuses as a duplicate. Text that Json::accept rejects would make the whole file invalid.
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
    // The bytes are taken as char8_t, so the path reads them as UTF-8 whatever the locale.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// JSON text in UTF-16: its byte-order mark, or a first character that JSON may begin with ("{",
// "[" or white space) and a NUL byte beside it.
bool IsUtf16(std::string_view bytes) {
    // The two UTF-16 byte-order marks, in either byte order, come first. Then, after one UTF-8
    // mark, exactly one of the first two bytes must be NUL. "{\0" and "\0{" count as UTF-16, "{}"
    // does not.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (bytes.size() < 2 || (bytes[0] == '\0') == (bytes[1] == '\0')) return false;
    const char c = bytes[0] == '\0' ? bytes[1] : bytes[0];
    return std::string_view("{[ \t\r\n").find(c) != std::string_view::npos;
}

std::string TooLargeMessage(std::uint64_t size) {
    return "Die Datei ist mit " + GermanCount(static_cast<long long>(size)) +
           " Bytes zu groß für eine Versuchsdatei; höchstens " +
           GermanCount(static_cast<long long>(MaxTestFileSize)) + " Bytes sind möglich.";
}

}  // namespace

bool LooksLikeTestFile(std::string_view firstBytes) {
    // UTF-16 counts as a test file here so that it reaches ParseTestFile, which names the
    // encoding. Any number of UTF-8 marks is skipped, while ParseTestFile refuses more than one. A
    // leading "[" also counts.
    if (IsUtf16(firstBytes)) return true;
    while (firstBytes.starts_with(kUtf8Bom))
        firstBytes.remove_prefix(kUtf8Bom.size());
    const std::size_t first = firstBytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (firstBytes[first] == '{' || firstBytes[first] == '[');
}

TestFileRead ParseTestFile(std::string_view bytes) {
    TestFileRead result;
    // Input of white space only gets its own message instead of a parse error.
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.error = "Die Datei ist leer.";
        return result;
    }
    // What the parser would call invalid JSON in the first line: a file saved in the wrong form.
    if (IsUtf16(bytes)) {
        result.error = "Die Datei ist in UTF-16 gespeichert; eine Versuchsdatei muss UTF-8 sein.";
        return result;
    }
    // The parser itself skips one leading UTF-8 mark; a second one would be reported as invalid
    // JSON in the first line.
    if (bytes.starts_with(kUtf8Bom) && bytes.substr(kUtf8Bom.size()).starts_with(kUtf8Bom)) {
        result.error = "Die Datei beginnt mit zwei Byte-Order-Marks (BOM); erlaubt ist höchstens eines.";
        return result;
    }
    try {
        std::vector<CapturedArray> arrays;
        // `reached` must outlive both the builder and the iterators, which refer to it.
        const char* reached = bytes.data();
        TestFileBuilder builder(bytes, reached, arrays);
        // The parser reads through TrackedBytes, so every handler of the builder can see how far
        // it has come.
        const bool parsed = Json::sax_parse(TrackedBytes(bytes.data(), &reached),
                                            TrackedBytes(bytes.data() + bytes.size(), &reached), &builder);
        if (!parsed) {
            result.error =
                builder.failure() ? ParseFailureMessage(bytes, *builder.failure()) : builder.refusal();
            if (result.error.empty()) result.error = "Die Datei ist kein gültiges JSON.";
            return result;
        }
        // The captured arrays outlive the builder's tree while TreeReader moves the numbers out of
        // them.
        result.test = TreeReader(arrays, builder.probeCount()).Read(builder.root());
    } catch (const Refusal& r) {
        result.error = r.message;
    } catch (const std::bad_alloc&) {
        // Memory can run out part-way through reading, so any partial test is dropped and the
        // result holds only the error.
        result.test.reset();
        result.error = std::string(NotEnoughMemoryMessage);
    }
    return result;
}

TestFileRead ReadTestFile(const std::string& utf8Path) {
    TestFileRead result;
    // An empty path is reported like a missing file.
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
    // A file larger than any test file is not read at all; one that grows while it is read stops
    // at the bound.
    if (file.size() > MaxTestFileSize) {
        result.error = TooLargeMessage(file.size());
        return result;
    }
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(file.size()));
        std::array<char, 1 << 16> chunk;
        // Reads 64 KiB at a time until sgetn gives 0, which happens at the end of the file and
        // after a failed read.
        for (std::streamsize n; (n = file.sgetn(chunk.data(), chunk.size())) > 0;) {
            // The bound is checked before appending, and the message names the bytes read so far,
            // not the file's full size.
            if (bytes.size() + static_cast<std::size_t>(n) > MaxTestFileSize) {
                result.error = TooLargeMessage(bytes.size() + static_cast<std::size_t>(n));
                return result;
            }
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        result.error = std::string(NotEnoughMemoryMessage);
        return result;
    }
    // readFailed stays set after closing, so it is checked here; input cut short by a failed read
    // is never parsed.
    file.close();
    if (file.readFailed()) {
        result.error = "Fehler beim Lesen der Datei.";
        return result;
    }
    return ParseTestFile(bytes);
}

// Applies the reader's rules to a test in memory and returns the first problem, or an empty text.
// First the test numbers and unknown keys, then the probe count, then each probe in order, then
// the top-level unknown keys.
std::string ValidateTest(const MultiProbeTest& test) {
    const TestData& d = test.data;
    const std::pair<const char*, const std::optional<double>*> numbers[] = {
        {"TEMP", &d.Temp}, {"VOLUMEN", &d.Volumen}, {"LEITF", &d.Leitf}, {"LEISTUNG", &d.Leistung},
        {"HE", &d.EBT},    {"QL", &d.QL},           {"CS", &d.CS}};
    for (const auto& [key, value] : numbers) {
        // Absent numbers are allowed; only a present one must be finite.
        if (*value && !std::isfinite(**value)) return kTestPlace + Quoted(key) + " ist keine endliche Zahl.";
    }
    if (auto p = UnknownKeysProblem(kTestPlace, d.unknownKeys, kTestKeys); !p.empty()) return p;
    if (auto p = ProbeCountProblem(test.probes.size()); !p.empty()) return p;
    for (std::size_t i = 0; i < test.probes.size(); ++i) {
        const ProbeSeries& probe = test.probes[i];
        const std::string place = ProbePlace(i);
        std::string p = NameProblem(place, probe.name);
        // With an interval, times are refused only when non-empty; the writer then writes the
        // interval alone.
        if (p.empty() && probe.interval && !probe.times.empty())
            p = place + "\"interval\" und \"times\" schließen einander aus.";
        if (p.empty() && !probe.interval && probe.times.empty())
            p = place + "\"interval\" oder \"times\" fehlt.";
        if (p.empty() && probe.interval) p = IntervalProblem(place, *probe.interval);
        if (p.empty() && !probe.interval) p = TimesProblem(place, probe.times);
        if (p.empty()) p = ValueCountProblem(place, probe.values.size());
        if (p.empty()) p = ValuesFiniteProblem(place, probe.values);
        if (p.empty() && !probe.interval) p = CountsProblem(place, probe.times.size(), probe.values.size());
        // Checks the stored bounds against the number of values, as the reader does.
        if (p.empty()) p = RangeProblem(place, probe.from, probe.to, probe.values.size());
        if (p.empty()) p = UnknownKeysProblem(place, probe.unknownKeys, kProbeKeys);
        if (!p.empty()) return p;
    }
    return UnknownKeysProblem("", test.unknownKeys, kTopKeys);
}

// Builds the file text in a fixed layout. The reservation guesses 8 bytes per number on top of
// 1024.
std::string TestFileText(const MultiProbeTest& test) {
    const TestData& d = test.data;
    std::size_t readings = 0;
    for (const ProbeSeries& p : test.probes)
        readings += p.values.size() + p.times.size();
    std::string out;
    out.reserve(1024 + readings * 8);

    // "format" and "version" come first, in the form TreeReader checks before anything else.
    out += "{\"format\": " + StringText(std::string(TestFileFormat)) +
           ", \"version\": " + std::to_string(TestFileVersion) + ",\n";
    out += " \"test\": {\"KENNUNG\": " + StringText(d.Kennung) + ", \"DATUM\": " + StringText(d.Datum) +
           ", \"VERSNR\": " + StringText(d.VersNr) + ",\n          ";
    const std::pair<const char*, const std::optional<double>*> numbers[] = {
        {"TEMP", &d.Temp}, {"VOLUMEN", &d.Volumen}, {"LEITF", &d.Leitf}, {"LEISTUNG", &d.Leistung},
        {"HE", &d.EBT},    {"QL", &d.QL},           {"CS", &d.CS}};
    for (const auto& [key, value] : numbers) {
        // TEMP is the first number key, so it is written without a leading comma.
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
        // Optional keys are written only when they carry something.
        if (!p.position.empty()) {
            AppendKey(out, ", ", "position");
            out += StringText(p.position);
        }
        // A probe has either an interval or a times list, which matches the reader's rule that
        // exactly one of them is given.
        if (p.interval) {
            AppendKey(out, ", ", "interval");
            AppendNumber(out, *p.interval);
        } else {
            AppendKey(out, ", ", "times");
            AppendNumbers(out, p.times);
        }
        AppendKey(out, ",\n    ", "values");
        AppendNumbers(out, p.values);
        // The range is written only when it differs from the reader's default of 1 … number of
        // values.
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
    // Top-level unknown keys come after "probes", each on its own line.
    AppendUnknown(out, ",\n ", test.unknownKeys);
    out += "}\n";
    return out;
}

std::string WriteTestFile(const MultiProbeTest& test, const std::string& utf8Path) {
    // Validation runs before anything touches the disk, so an invalid test never replaces a file.
    if (std::string problem = ValidateTest(test); !problem.empty()) return problem;
    if (utf8Path.empty()) return "Fehler beim Öffnen der Datei.";
    const std::string text = TestFileText(test);
    const fs::path path = PathFromUtf8(utf8Path);
    // The text is built beforehand, so only the write itself happens inside ReplaceFile. The
    // lambda's result reports the stream state, and ReplaceFile renames the temporary file only
    // when that result is true.
    const Outcome<void> saved = ReplaceFile(path, [&text](std::ostream& out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
    // An empty text means saved; otherwise the German text of ReplaceFile's message.
    return saved ? std::string() : MessageText(saved.error());
}
