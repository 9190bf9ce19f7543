#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Message.h"
#include "MultiProbeTest.h"

// What the reader, the check and the writer of the test file share: the rules that both the
// reader and ValidateTest apply, each giving the message of the first problem or nothing.
namespace TestFileRules {

using Problem = std::optional<Message>;

// A message at a place of the file (TestFilePlace…), with the arguments that follow the place.
Message Placed(MessageCode code, long long place, std::vector<MessageArgument> more = {});

// The keys of the file's top level.
bool IsTopKey(std::string_view key);
bool IsTestDataKey(std::string_view key);
bool IsProbeKey(std::string_view key);

// Characters (code points) of UTF-8 text.
std::size_t CodePoints(std::string_view utf8);

Problem NameProblem(long long place, const std::string& name);
Problem IntervalProblem(long long place, double interval);
Problem TimesProblem(long long place, const std::vector<double>& times);
Problem ValueCountProblem(long long place, std::size_t count);
Problem ValuesFiniteProblem(long long place, const std::vector<double>& values);
Problem CountsProblem(long long place, std::size_t times, std::size_t values);
Problem RangeProblem(long long place, long long from, long long to, std::size_t count);
Problem ProbeCountProblem(std::size_t count);

}  // namespace TestFileRules
