#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "FileKind.h"
#include "TestEvaluation.h"
#include "TestFile.h"
#include "VyrEval.h"

// vyr-eval for tests of several probes: test files (.vyrm), told from measurement files by
// their content, and the --combine mode that builds a test file from measurement files.

// One test file, read and evaluated.
struct TestFileEvaluation {
    std::string file;                                                   // the path as given
    Outcome<MultiProbeTest> read = Message(MessageCode::FileNotFound);  // the test, or the reader's message
    TestEvaluation result;  // every probe and the summary (when the file was read)
    bool readable() const { return read.ok(); }
};

// Reads a test file and evaluates it; `range` replaces every probe's range, corrected as the
// range fields correct it (a start below 1 becomes 1, an end below 1 or above the count
// becomes the count).
TestFileEvaluation EvaluateTestFile(const std::string& file, const std::optional<RangeArgument>& range);

// The JSON line of one test file (without the line end).
std::string TestJsonLine(const TestFileEvaluation& e);

// The readable German table of one test file: test data, the probe table, the probes' notes,
// the summary and the test's notes, then the block of the evaluation by ASCE/EWRI 2-06.
std::string TestTextReport(const TestFileEvaluation& e);

// Prints one test file as `options` ask (a blank line before a table unless it is the first,
// as `first` tells and records); returns whether the file was read.
bool PrintTestFile(const std::string& file, const EvalOptions& options, bool& first, std::ostream& out,
                   std::ostream& err);

struct CombineOptions {
    std::string output;              // the test file to write
    std::vector<std::string> files;  // the measurement files, one probe each
};

enum class CombineParse {
    NotCombine,  // no --combine: the arguments are those of an evaluation
    Run,         // options complete: combine
    Usage,       // bad arguments: print the message and the usage, status 2
};

// Parses `vyr-eval --combine OUT.vyrm FILE.vyr...` (also "--combine=OUT.vyrm").
CombineParse ParseCombineArguments(const std::vector<std::string>& args, CombineOptions& options,
                                   std::string& message);

// Builds the test from the files and writes it. Status 0 when written, 1 when a file could not
// be read, the files do not belong to one test or writing failed, 2 when OUT is one of the
// files or an existing file that is not a test file (it would be overwritten).
int RunCombine(const CombineOptions& options, std::ostream& out, std::ostream& err);
