// Reading the test file: the parser's events into a bounded tree, the tree into the record.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

#include "RegularFile.h"
#include "TestFile.h"
#include "TestFileRules.h"
#include "TestKeys.h"

using namespace TestFileRules;

namespace {

// Objects keep the order of their keys, so that unknown keys go back in the order they came.
using Json = nlohmann::ordered_json;

// A refusal carries the message of the first problem out of the nested reading steps.
struct Refusal {
    Message message;
};

void Check(Problem problem) {
    if (problem) throw Refusal{std::move(*problem)};
}

[[noreturn]] void Refused(MessageCode code, long long place, const char* key) {
    throw Refusal{Placed(code, place, {std::string(key)})};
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

    TrackedBytes(const char* at, const char** reached) : at_(at), reached_(reached) {}
    reference operator*() const { return *at_; }
    TrackedBytes& operator++() {
        *reached_ = ++at_;
        return *this;
    }
    TrackedBytes operator++(int) {
        TrackedBytes before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedBytes& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    const char** reached_;
};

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
    // Why the builder stopped the parser; nothing when it did not.
    const std::optional<Message>& refusal() const { return refusal_; }
    // Elements of "probes", also those beyond MaxProbes that were not kept.
    std::size_t probeCount() const { return probeCount_; }

    bool null() { return Scalar(Json(nullptr), 0); }
    bool boolean(bool v) { return Scalar(Json(v), 0); }
    bool number_integer(Json::number_integer_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Scalar(Json(v), 0);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        return capturing_ ? CaptureNumber(static_cast<double>(v)) : Scalar(Json(v), 0);
    }
    bool number_float(Json::number_float_t v, const string_t&) {
        return capturing_ ? CaptureNumber(v) : Scalar(Json(v), 0);
    }
    bool string(string_t& v) {
        const std::size_t length = v.size();
        return Scalar(Json(std::move(v)), length);
    }
    bool binary(Json::binary_t&) { return Scalar(Json(nullptr), 0); }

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

    bool key(string_t& k) {
        if (capturing_ || skipping_ > 0) return true;
        if (!Spend(0, k.size())) return false;
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second)
            return Refuse(Placed(MessageCode::TestFileKeyTwice, Place(), {k, Line()}));
        f.key = std::move(k);
        return true;
    }

    bool end_object() { return Close(); }

    bool start_array(std::size_t) {
        if (Depth() >= static_cast<std::size_t>(MaxTestFileNesting)) return Deep();
        if (capturing_) return CaptureOpen();
        if (frames_.empty()) return Refuse(Message(MessageCode::TestFileListNotObject));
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
        const Kind kind = parent.kind == Kind::Root && parent.key == "probes" ? Kind::Probes : Kind::Other;
        if (!Spend(1, 0)) return false;
        Json* node = AddContainer(Json::array());
        frames_.push_back({node, kind, {}, {}, 0});
        return true;
    }

    bool end_array() { return Close(); }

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

    std::size_t Depth() const {
        return frames_.size() + static_cast<std::size_t>(nested_) + static_cast<std::size_t>(skipping_);
    }

    // Line of the byte the parser has come to.
    long long Line() const {
        const std::size_t offset =
            std::min(static_cast<std::size_t>(reached_ - bytes_.data()), bytes_.size());
        return 1 + static_cast<long long>(std::count(bytes_.begin(), bytes_.begin() + offset, '\n'));
    }

    bool Refuse(Message message) {
        refusal_ = std::move(message);
        return false;
    }

    bool Deep() {
        return Refuse(Message(MessageCode::TestFileTooDeep, {static_cast<long long>(MaxTestFileNesting)}));
    }

    // The place of the object that the parser is in, as messages begin: a probe, the test data,
    // or nothing for the file's top level.
    long long Place() const {
        if (frames_.size() >= 3 && frames_[2].kind == Kind::Probe)
            return TestFilePlaceProbe(frames_[2].index);
        if (frames_.size() >= 2 && frames_[0].key == "test") return TestFilePlaceTestData;
        return TestFilePlaceFile;
    }

    // The unknown key that the parser is in, with the place of its object (first: place, second:
    // key); nothing when it is in no unknown key.
    std::optional<std::pair<long long, std::string>> UnknownKey() const {
        if (frames_.empty()) return std::nullopt;
        const std::string& top = frames_[0].key;
        if (!IsTopKey(top)) return std::pair(TestFilePlaceFile, top);
        if (top == "test" && frames_.size() >= 2 && frames_[1].node->is_object() &&
            !IsTestDataKey(frames_[1].key))
            return std::pair(TestFilePlaceTestData, frames_[1].key);
        if (frames_.size() >= 3 && frames_[2].kind == Kind::Probe && !IsProbeKey(frames_[2].key))
            return std::pair(TestFilePlaceProbe(frames_[2].index), frames_[2].key);
        return std::nullopt;
    }

    // Counts entries and text bytes of the tree against their bounds.
    bool Spend(std::size_t entries, std::size_t textBytes) {
        entries_ += entries;
        textBytes_ += textBytes;
        const bool tooMany = entries_ > MaxTestFileEntries;
        if (!tooMany && textBytes_ <= MaxTestFileTextBytes) return true;
        const long long bound = tooMany ? static_cast<long long>(MaxTestFileEntries)
                                        : static_cast<long long>(MaxTestFileTextBytes / (1024 * 1024));
        if (const auto unknown = UnknownKey())
            return Refuse(Placed(tooMany ? MessageCode::TestFileUnknownKeyTooManyEntries
                                         : MessageCode::TestFileUnknownKeyTextsTooLong,
                                 unknown->first, {unknown->second, Line(), bound}));
        return Refuse(
            Message(tooMany ? MessageCode::TestFileTooManyEntries : MessageCode::TestFileTextsTooLong,
                    {Line(), bound}));
    }

    // Whether the next element of "probes" is one beyond MaxProbes, which is counted only.
    bool SkipsProbe() {
        if (frames_.empty() || frames_.back().kind != Kind::Probes) return false;
        ++probeCount_;
        return probeCount_ > static_cast<std::size_t>(MaxProbes);
    }

    bool Scalar(Json&& value, std::size_t textBytes) {
        if (capturing_) return CaptureOther();
        if (skipping_ > 0 || SkipsProbe()) return true;
        if (!Spend(1, textBytes)) return false;
        return Add(std::move(value));
    }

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
            auto& members = static_cast<Json::object_t::Container&>(f.node->get_ref<Json::object_t&>());
            members.emplace_back(f.key, std::move(value));
            return members.back().second;
        }
        f.node->push_back(std::move(value));
        return f.node->back();
    }

    bool Add(Json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
        } else {
            Append(std::move(value));
        }
        return true;
    }

    Json* AddContainer(Json&& empty) {
        if (frames_.empty()) {
            root_ = std::move(empty);
            return &root_;
        }
        return &Append(std::move(empty));
    }

    CapturedArray& current() { return arrays_.back(); }

    bool CaptureNumber(double v) {
        if (nested_ > 0) return true;
        if (current().numbers.size() < static_cast<std::size_t>(MaxProbeReadings))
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

    std::string_view bytes_;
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
    std::optional<Message> refusal_;
};

// Line and column of the byte at `offset` (0-based), columns counted in characters.
std::vector<MessageArgument> LineAndColumn(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    const std::string_view before = bytes.substr(0, offset);
    const long long line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const auto column = static_cast<long long>(1 + CodePoints(before.substr(lineStart)));
    return {line, column};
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

// The message at the line and column of `offset`, with `more` arguments after them.
Message AtLineAndColumn(MessageCode code, std::string_view bytes, std::size_t offset,
                        std::vector<MessageArgument> more = {}) {
    std::vector<MessageArgument> args = LineAndColumn(bytes, offset);
    args.insert(args.end(), more.begin(), more.end());
    return Message(code, std::move(args));
}

Message ParseFailureMessage(std::string_view bytes, const ParseFailure& f) {
    // The parser stops right after the byte it could not take.
    const std::size_t end = std::min(f.position, bytes.size());
    const std::size_t last = end > 0 ? end - 1 : 0;
    std::size_t start = last;
    if (f.id == 406) {  // a number beyond the doubles
        while (start > 0 && IsNumberByte(bytes[start - 1]))
            --start;
        return AtLineAndColumn(MessageCode::TestFileNumberTooLarge, bytes, start,
                               {std::string(bytes.substr(start, end - start))});
    }
    // What other programs write for the numbers that JSON cannot hold.
    while (start > 0 && IsWordByte(bytes[start - 1]))
        --start;
    const std::string_view at = bytes.substr(start);
    for (std::string_view word :
         {"-infinity", "+infinity", "infinity", "-inf", "+inf", "inf", "-nan", "+nan", "nan"}) {
        if (!StartsWithNoCase(at, word)) continue;
        if (at.size() == word.size() || !std::isalnum(static_cast<unsigned char>(at[word.size()])))
            return AtLineAndColumn(MessageCode::TestFileNumberNotFinite, bytes, start,
                                   {std::string(at.substr(0, word.size()))});
    }
    if (f.utf8) return AtLineAndColumn(MessageCode::TestFileInvalidUtf8At, bytes, last);
    return AtLineAndColumn(MessageCode::TestFileNotJsonAt, bytes, last);
}

// ---- From the tree to the record ----------------------------------------------------------

const Json* Find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Required(const Json& object, const char* key, long long place) {
    const Json* v = Find(object, key);
    if (!v) Refused(MessageCode::TestFileKeyMissing, place, key);
    return *v;
}

std::string TextOf(const Json& v, const char* key, long long place) {
    if (!v.is_string()) Refused(MessageCode::TestFileKeyNotText, place, key);
    return v.get<std::string>();
}

double NumberOf(const Json& v, const char* key, long long place) {
    if (!v.is_number()) Refused(MessageCode::TestFileKeyNotNumber, place, key);
    return v.get<double>();
}

std::optional<double> NumberOrNullOf(const Json& v, const char* key, long long place) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_number()) Refused(MessageCode::TestFileKeyNotNumberOrNull, place, key);
    return v.get<double>();
}

bool BoolOf(const Json& v, const char* key, long long place) {
    if (!v.is_boolean()) Refused(MessageCode::TestFileKeyNotTrueOrFalse, place, key);
    return v.get<bool>();
}

// A whole number, also written with a fraction of zero ("2.0"), as scripts may write it.
long long WholeOf(const Json& v, const char* key, long long place) {
    if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>())
        Refused(MessageCode::TestFileKeyNotWholeNumber, place, key);
    const double d = v.get<double>();
    if (std::fabs(d) > 1e15) Refused(MessageCode::TestFileKeyTooLarge, place, key);
    return static_cast<long long>(d);
}

UnknownKeys UnknownKeysOf(const Json& object, bool (*isKnown)(std::string_view)) {
    UnknownKeys keys;
    for (const auto& [key, value] : object.items()) {
        if (isKnown(key)) continue;
        keys.emplace_back(key, value.dump());
    }
    return keys;
}

class TreeReader {
  public:
    // `probeCount`: the elements of "probes", also those that were not kept.
    TreeReader(std::vector<CapturedArray>& arrays, std::size_t probeCount)
        : arrays_(arrays), probeCount_(probeCount) {}

    MultiProbeTest Read(const Json& root) {
        constexpr long long top = TestFilePlaceFile;
        if (!root.is_object()) throw Refusal{Message(MessageCode::TestFileNoObject)};
        const Json* format = Find(root, "format");
        if (!format) throw Refusal{Message(MessageCode::TestFileFormatMissing)};
        const std::string name = TextOf(*format, "format", top);
        if (name != TestFileFormat)
            throw Refusal{Message(MessageCode::TestFileFormatOther, {name, std::string(TestFileFormat)})};
        const long long version = WholeOf(Required(root, "version", top), "version", top);
        if (version > TestFileVersion)
            throw Refusal{Message(MessageCode::TestFileVersionTooNew,
                                  {version, static_cast<long long>(TestFileVersion)})};
        if (version < 1) throw Refusal{Message(MessageCode::TestFileVersionTooOld, {version})};

        MultiProbeTest test;
        test.data = ReadTestData(Required(root, "test", top));
        const Json& probes = Required(root, "probes", top);
        if (!probes.is_array()) Refused(MessageCode::TestFileKeyNotList, top, "probes");
        Check(ProbeCountProblem(probeCount_));
        test.probes.reserve(probes.size());
        for (std::size_t i = 0; i < probes.size(); ++i)
            test.probes.push_back(ReadProbe(probes[i], i));
        test.unknownKeys = UnknownKeysOf(root, IsTopKey);
        return test;
    }

  private:
    // Every key of the test data, in the order of TestKeys.
    static TestData ReadTestData(const Json& v) {
        if (!v.is_object()) Refused(MessageCode::TestFileKeyNotObject, TestFilePlaceFile, "test");
        constexpr long long p = TestFilePlaceTestData;
        TestData d;
        for (const TestKey& k : TestKeys()) {
            const std::string key(k.key);
            const Json* given = k.optionalInFile ? Find(v, key.c_str()) : &Required(v, key.c_str(), p);
            if (!given) continue;
            if (k.IsValue())
                d.*k.value = NumberOrNullOf(*given, key.c_str(), p);
            else
                d.*k.text = TextOf(*given, key.c_str(), p);
        }
        d.unknownKeys = UnknownKeysOf(v, IsTestDataKey);
        return d;
    }

    // The numbers of a "values" or "times" array.
    CapturedArray& ArrayOf(const Json& v, const char* key, long long place) {
        if (!v.is_binary()) Refused(MessageCode::TestFileKeyNotNumberList, place, key);
        return arrays_[static_cast<std::size_t>(v.get_binary().subtype())];
    }

    // `notNumber`: the message of an element that is no number.
    static void CheckElements(const CapturedArray& a, MessageCode notNumber, long long place) {
        if (a.firstNonNumber)
            throw Refusal{Placed(notNumber, place, {static_cast<long long>(*a.firstNonNumber + 1)})};
    }

    ProbeSeries ReadProbe(const Json& v, std::size_t index) {
        const long long place = TestFilePlaceProbe(index);
        if (!v.is_object()) throw Refusal{Placed(MessageCode::TestFileProbeNotObject, place)};
        ProbeSeries probe;
        probe.name = TextOf(Required(v, "name", place), "name", place);
        Check(NameProblem(place, probe.name));
        if (const Json* position = Find(v, "position")) probe.position = TextOf(*position, "position", place);

        const Json* interval = Find(v, "interval");
        const Json* times = Find(v, "times");
        if (interval && times) throw Refusal{Placed(MessageCode::TestFileIntervalAndTimes, place)};
        if (!interval && !times) throw Refusal{Placed(MessageCode::TestFileIntervalOrTimesMissing, place)};
        CapturedArray* timeArray = nullptr;
        if (interval) {
            probe.interval = NumberOf(*interval, "interval", place);
            Check(IntervalProblem(place, *probe.interval));
        } else {
            timeArray = &ArrayOf(*times, "times", place);
            CheckElements(*timeArray, MessageCode::TestFileTimeNotNumber, place);
            // At most MaxProbeReadings are kept; a longer list fails on its count below.
            Check(TimesProblem(place, timeArray->numbers));
        }

        CapturedArray& values = ArrayOf(Required(v, "values", place), "values", place);
        Check(ValueCountProblem(place, values.count));
        CheckElements(values, MessageCode::TestFileValueNotNumber, place);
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
        probe.unknownKeys = UnknownKeysOf(v, IsProbeKey);

        probe.values = std::move(values.numbers);
        if (timeArray) probe.times = std::move(timeArray->numbers);
        return probe;
    }

    std::vector<CapturedArray>& arrays_;
    std::size_t probeCount_;
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// JSON text in UTF-16: its byte-order mark, or a first character that JSON may begin with ("{",
// "[" or white space) and a NUL byte beside it.
bool IsUtf16(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (bytes.size() < 2 || (bytes[0] == '\0') == (bytes[1] == '\0')) return false;
    const char c = bytes[0] == '\0' ? bytes[1] : bytes[0];
    return std::string_view("{[ \t\r\n").find(c) != std::string_view::npos;
}

}  // namespace

bool LooksLikeTestFile(std::string_view firstBytes) {
    if (IsUtf16(firstBytes)) return true;
    while (firstBytes.starts_with(kUtf8Bom))
        firstBytes.remove_prefix(kUtf8Bom.size());
    const std::size_t first = firstBytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (firstBytes[first] == '{' || firstBytes[first] == '[');
}

Outcome<MultiProbeTest> ParseTestFile(std::string_view bytes) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Message(MessageCode::TestFileEmpty);
    // What the parser would call invalid JSON in the first line: a file saved in the wrong form.
    if (IsUtf16(bytes)) return Message(MessageCode::TestFileUtf16);
    if (bytes.starts_with(kUtf8Bom) && bytes.substr(kUtf8Bom.size()).starts_with(kUtf8Bom))
        return Message(MessageCode::TestFileTwoByteOrderMarks);
    try {
        std::vector<CapturedArray> arrays;
        const char* reached = bytes.data();
        TestFileBuilder builder(bytes, reached, arrays);
        const bool parsed = Json::sax_parse(TrackedBytes(bytes.data(), &reached),
                                            TrackedBytes(bytes.data() + bytes.size(), &reached), &builder);
        if (!parsed) {
            if (builder.failure()) return ParseFailureMessage(bytes, *builder.failure());
            if (builder.refusal()) return *builder.refusal();
            return Message(MessageCode::TestFileNotJson);
        }
        return TreeReader(arrays, builder.probeCount()).Read(builder.root());
    } catch (const Refusal& r) {
        return r.message;
    } catch (const std::bad_alloc&) {
        return Message(MessageCode::NotEnoughMemory);
    }
}

Outcome<MultiProbeTest> ReadTestFile(const std::string& utf8Path) {
    if (utf8Path.empty()) return Message(MessageCode::FileNotFound);
    // Regular files only, opened without blocking.
    RegularFile file(PathFromUtf8(utf8Path));
    if (std::optional<Message> failure = OpenFailure(file.status())) return *failure;
    const auto tooLarge = [](std::uint64_t size) {
        return Message(MessageCode::TestFileTooLarge,
                       {static_cast<long long>(size), static_cast<long long>(MaxTestFileSize)});
    };
    // A file larger than any test file is not read at all; one that grows while it is read stops
    // at the bound.
    if (file.size() > MaxTestFileSize) return tooLarge(file.size());
    std::string bytes;
    try {
        bytes.reserve(static_cast<std::size_t>(file.size()));
        std::array<char, 1 << 16> chunk;
        for (std::streamsize n; (n = file.sgetn(chunk.data(), chunk.size())) > 0;) {
            if (bytes.size() + static_cast<std::size_t>(n) > MaxTestFileSize)
                return tooLarge(bytes.size() + static_cast<std::size_t>(n));
            bytes.append(chunk.data(), static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return Message(MessageCode::NotEnoughMemory);
    }
    file.close();
    if (file.readFailed()) return Message(MessageCode::FileReadFailed);
    return ParseTestFile(bytes);
}
