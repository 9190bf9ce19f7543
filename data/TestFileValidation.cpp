// The rules of the test file that the reader and ValidateTest share, and ValidateTest.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "TestFile.h"
#include "TestFileRules.h"
#include "TestKeys.h"

namespace TestFileRules {

namespace {

// The four keys a file may hold at its top level; IsTopKey accepts exactly these, so an unknown
// top-level key with one of these names is refused.
constexpr std::array<std::string_view, 4> kTopKeys = {"format", "version", "test", "probes"};

// Message arguments carry counts and positions as long long, so sizes are converted here.
long long Count(std::size_t n) {
    return static_cast<long long>(n);
}

}  // namespace

// The place always comes first, followed by `more` in its order: place P with {3, 5} gives the
// arguments P, 3, 5.
Message Placed(MessageCode code, long long place, std::vector<MessageArgument> more) {
    std::vector<MessageArgument> args;
    args.reserve(more.size() + 1);
    args.emplace_back(place);
    for (MessageArgument& a : more)
        args.push_back(std::move(a));
    return Message(code, std::move(args));
}

bool IsTopKey(std::string_view key) {
    return std::find(kTopKeys.begin(), kTopKeys.end(), key) != kTopKeys.end();
}

bool IsTestDataKey(std::string_view key) {
    return FindTestKey(key) != nullptr;
}

bool IsProbeKey(std::string_view key) {
    return FindProbeKey(key) != nullptr;
}

// Counts every byte that is not a UTF-8 continuation byte (bit pattern 10xxxxxx), so a two-byte
// character such as "ä" counts once; malformed input is counted by the same byte rule, not
// refused.
std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Problem NameProblem(long long place, const std::string& name) {
    if (name.empty()) return Placed(MessageCode::TestFileNameEmpty, place);
    if (CodePoints(name) > static_cast<std::size_t>(MaxProbeNameLength))
        return Placed(MessageCode::TestFileNameTooLong, place,
                      {name, static_cast<long long>(MaxProbeNameLength)});
    return std::nullopt;
}

Problem IntervalProblem(long long place, double interval) {
    // Checked before the sign, so NaN or an infinite interval gets the not-finite message; zero
    // and negative values then fail the positive check.
    if (!std::isfinite(interval))
        return Placed(MessageCode::TestFileKeyNotFinite, place, {std::string("interval")});
    if (!(interval > 0)) return Placed(MessageCode::TestFileIntervalNotPositive, place, {interval});
    return std::nullopt;
}

// Walks the times once and reports the first failing entry with 1-based positions: for {0, 5, 5}
// the third entry fails with the arguments place, 3, 5, 2, 5. An empty list passes.
Problem TimesProblem(long long place, const std::vector<double>& times) {
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i]))
            return Placed(MessageCode::TestFileTimeNotFinite, place, {Count(i + 1)});
        if (i == 0 && times[0] != 0) return Placed(MessageCode::TestFileFirstTimeNotZero, place, {times[0]});
        if (i > 0 && !(times[i] > times[i - 1]))
            return Placed(MessageCode::TestFileTimeNotIncreasing, place,
                          {Count(i + 1), times[i], Count(i), times[i - 1]});
    }
    return std::nullopt;
}

Problem ValueCountProblem(long long place, std::size_t count) {
    if (count == 0) return Placed(MessageCode::TestFileNoValues, place);
    if (count > static_cast<std::size_t>(MaxProbeReadings))
        return Placed(MessageCode::TestFileTooManyValues, place,
                      {Count(count), static_cast<long long>(MaxProbeReadings)});
    return std::nullopt;
}

Problem ValuesFiniteProblem(long long place, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i]))
            return Placed(MessageCode::TestFileValueNotFinite, place, {Count(i + 1)});
    }
    return std::nullopt;
}

Problem CountsProblem(long long place, std::size_t times, std::size_t values) {
    if (times == values) return std::nullopt;
    return Placed(MessageCode::TestFileCountsDiffer, place, {Count(times), Count(values)});
}

// Bounds are 1-based and inclusive; a bound outside 1..count is reported before an inverted range,
// so from 0 to 0 with 10 values gives the outside message, while from 7 to 3 gives the empty one.
Problem RangeProblem(long long place, long long from, long long to, std::size_t count) {
    if (from < 1 || to > static_cast<long long>(count))
        return Placed(MessageCode::TestFileRangeOutside, place, {from, to, Count(count)});
    if (from > to) return Placed(MessageCode::TestFileRangeEmpty, place, {from, to});
    return std::nullopt;
}

// The probe count concerns the whole file, so these messages carry no place.
Problem ProbeCountProblem(std::size_t count) {
    if (count == 0) return Message(MessageCode::TestFileNoProbe);
    if (count > static_cast<std::size_t>(MaxProbes))
        return Message(MessageCode::TestFileTooManyProbes, {Count(count), static_cast<long long>(MaxProbes)});
    return std::nullopt;
}

}  // namespace TestFileRules

using namespace TestFileRules;

namespace {

// Unknown keys are written back verbatim, so the first offending key in the map's order is
// reported: a name that is also a known key could appear twice in the written object, and text
// that does not parse as JSON would break the file.
Problem UnknownKeysProblem(long long place, const UnknownKeys& keys, bool (*isKnown)(std::string_view)) {
    for (const auto& [key, json] : keys) {
        if (isKnown(key)) return Placed(MessageCode::TestFileUnknownKeyKnown, place, {key});
        if (!nlohmann::ordered_json::accept(json))
            return Placed(MessageCode::TestFileUnknownKeyNotJson, place, {key});
    }
    return std::nullopt;
}

// The first failure wins, in this order: name, exactly one of interval or times, that timing, the
// values, their counts, the range, the unknown keys.
Problem ProbeProblem(const ProbeSeries& probe, long long place) {
    if (Problem p = NameProblem(place, probe.name)) return p;
    if (probe.interval && !probe.times.empty()) return Placed(MessageCode::TestFileIntervalAndTimes, place);
    if (!probe.interval && probe.times.empty())
        return Placed(MessageCode::TestFileIntervalOrTimesMissing, place);
    if (Problem p =
            probe.interval ? IntervalProblem(place, *probe.interval) : TimesProblem(place, probe.times))
        return p;
    if (Problem p = ValueCountProblem(place, probe.values.size())) return p;
    if (Problem p = ValuesFiniteProblem(place, probe.values)) return p;
    // With an interval no times are stored, so only a times list must match the value count.
    if (!probe.interval)
        if (Problem p = CountsProblem(place, probe.times.size(), probe.values.size())) return p;
    if (Problem p = RangeProblem(place, probe.from, probe.to, probe.values.size())) return p;
    return UnknownKeysProblem(place, probe.unknownKeys, IsProbeKey);
}

}  // namespace

// Checks the given test values for finiteness (a value not given passes), then the test data's
// unknown keys, the probe count, each probe with its own place and the top-level unknown keys; an
// empty outcome means the test passed every check.
Outcome<void> ValidateTest(const MultiProbeTest& test) {
    const TestData& d = test.data;
    for (const TestKey& k : TestKeys()) {
        if (k.IsValue() && d.*k.value && !std::isfinite(*(d.*k.value)))
            return Placed(MessageCode::TestFileKeyNotFinite, TestFilePlaceTestData, {std::string(k.key)});
    }
    if (Problem p = UnknownKeysProblem(TestFilePlaceTestData, d.unknownKeys, IsTestDataKey)) return *p;
    if (Problem p = ProbeCountProblem(test.probes.size())) return *p;
    for (std::size_t i = 0; i < test.probes.size(); ++i)
        if (Problem p = ProbeProblem(test.probes[i], TestFilePlaceProbe(i))) return *p;
    if (Problem p = UnknownKeysProblem(TestFilePlaceFile, test.unknownKeys, IsTopKey)) return *p;
    return {};
}
