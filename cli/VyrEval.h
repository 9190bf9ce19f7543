#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "EvaluationPipeline.h"
#include "FitQuality.h"
#include "MeasurementFile.h"
#include "StandardConditions.h"
#include "TDaten.h"

// A range FROM-TO given on the command line, in values of the series after thinning.
struct RangeArgument {
    int from = 0;
    int to = 0;
};

struct EvalOptions {
    bool json = false;                   // one JSON object per file and line
    std::optional<RangeArgument> range;  // replaces the stored range of every file
    std::vector<std::string> files;      // as given
};

enum class ParseOutcome {
    Run,      // options complete: evaluate the files
    Help,     // --help: print the usage, status 0
    Version,  // --version: print the name and version, status 0
    Usage,    // bad arguments: print the message and the usage, status 2
};

// Parses `vyr-eval [--json] [--range FROM-TO] FILE...`; options may stand anywhere before "--".
ParseOutcome ParseArguments(const std::vector<std::string>& args, EvalOptions& options, std::string& message);

// The usage text.
std::string UsageText();

// The text of --version: "vyr-eval (VYR) VERSION" and a line end.
std::string VersionText();

// "FROM-TO" with two whole numbers ≥ 0.
std::optional<RangeArgument> ParseRange(const std::string& text);

// One file, read and evaluated: the record and what the reader reported, with the result of its
// evaluation (`valid` when the range gave one; notes and quality only then).
struct FileEvaluation : MeasurementEvaluation {
    std::string file;  // the path as given
};

// Reads `file` as the program does when it opens a file, replaces the range by `range` when
// given, corrects it as the entry collection does and evaluates it afresh
// (EvaluateMeasurementFile: the stored results are not used).
FileEvaluation EvaluateFile(const std::string& file, const std::optional<RangeArgument>& range);

// The JSON line of one file (without the line end). The line of a file that was read has the key
// "damaged": false, or the text of DamagedFile for a file that reads but is incomplete or damaged.
std::string JsonLine(const FileEvaluation& e);

// The readable German table of one file; a damaged file has the line "Achtung" with
// the text of DamagedFile. Control characters in the file's texts and in its name are shown as "?"
// (TerminalText).
std::string TextReport(const FileEvaluation& e);
