// Writing the test file: the text of a valid test and its save.
#include <nlohmann/json.hpp>

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "MessageText.h"
#include "RegularFile.h"
#include "ReplaceFile.h"
#include "TestFile.h"
#include "TestFileRules.h"
#include "TestKeys.h"

namespace {

using Json = nlohmann::ordered_json;

// A JSON string; a malformed UTF-8 sequence becomes U+FFFD, so that the file stays valid.
std::string StringText(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendNumber(std::string& out, double v) {
    if (v == 0) v = 0;  // −0 reads back as the integer 0: one text for both zeros
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double, for
    // example 0.1 as "0.1"; 64 bytes hold any such text.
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

// Each unknown key's stored text is inserted verbatim; ValidateTest has checked that it parses as
// JSON.
void AppendUnknown(std::string& out, std::string_view separator, const UnknownKeys& keys) {
    for (const auto& [key, json] : keys) {
        AppendKey(out, separator, key);
        out += json;
    }
}

}  // namespace

// Builds the file text for a test taken to be valid, as WriteTestFile runs ValidateTest first;
// keys follow the order of TestKeys and of ProbeKeys.
std::string TestFileText(const MultiProbeTest& test) {
    const TestData& d = test.data;
    std::size_t readings = 0;
    for (const ProbeSeries& p : test.probes)
        readings += p.values.size() + p.times.size();
    std::string out;
    // An estimate of about 8 characters per number plus 1024 for the rest of the text.
    out.reserve(1024 + readings * 8);

    out += "{\"format\": " + StringText(std::string(TestFileFormat)) +
           ", \"version\": " + std::to_string(TestFileVersion) + ",\n";
    // The texts of the test data on the first line, the values from the second on.
    out += " \"test\": {";
    bool first = true;
    bool valuesBegun = false;
    bool optionalGiven = false;
    // Decided before writing, so the optional keys are written all together or not at all: with
    // only LUFTDRUCK given, HOEHE is written too, as null.
    for (const TestKey& k : TestKeys())
        if (k.optionalInFile && k.IsValue() && d.*k.value) optionalGiven = true;
    for (const TestKey& k : TestKeys()) {
        if (k.optionalInFile && !optionalGiven) continue;
        std::string_view separator = first ? "" : ", ";
        // The first value key starts a second line, indented by 10 spaces to stand under the first
        // key after ` "test": {`; this layout expects the text keys to precede all value keys in
        // TestKeys.
        if (k.IsValue() && !valuesBegun) {
            separator = first ? "" : ",\n          ";
            valuesBegun = true;
        }
        AppendKey(out, separator, std::string(k.key));
        if (k.IsValue())
            AppendOptional(out, d.*k.value);
        else
            out += StringText(d.*k.text);
        first = false;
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
        // The range is written only when it differs from the default 1..count: with 40 values,
        // from 1 to 40 is omitted, while from 5 to 40 is written.
        if (p.from != 1 || p.to != static_cast<int>(p.values.size())) {
            AppendKey(out, ", ", "from");
            out += std::to_string(p.from);
            AppendKey(out, ", ", "to");
            out += std::to_string(p.to);
        }
        // included and reason are written only when they differ from true and from empty.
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

Outcome<void> WriteTestFile(const MultiProbeTest& test, const std::string& utf8Path) {
    if (Outcome<void> valid = ValidateTest(test); !valid) return valid;
    // An empty path is refused before any text is built.
    if (utf8Path.empty()) return Message(MessageCode::FileOpenFailed);
    const std::string text = TestFileText(test);
    const std::filesystem::path path = PathFromUtf8(utf8Path);
    // The save's own message: what failed, with the cause where the user can mend it.
    return ReplaceFile(path, [&text](std::ostream& out) {
        // The callback reports the stream's state after the write, so a failed write reaches
        // ReplaceFile as false.
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    });
}
