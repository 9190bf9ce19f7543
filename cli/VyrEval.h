#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Evaluate.h"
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
    Run,    // options complete: evaluate the files
    Help,   // --help: print the usage, status 0
    Usage,  // bad arguments: print the message and the usage, status 2
};

// Parses `vyr-eval [--json] [--range FROM-TO] FILE...`; options may stand anywhere before "--".
ParseOutcome ParseArguments(const std::vector<std::string>& args, EvalOptions& options, std::string& message);

// The usage text.
std::string UsageText();

// "FROM-TO" with two whole numbers ≥ 0.
std::optional<RangeArgument> ParseRange(const std::string& text);

// One file, read and evaluated.
struct FileEvaluation {
    std::string file;              // the path as given
    std::optional<Message> error;  // why the file could not be read
    LoadResult load;               // what the reader reported (when it was read)
    TDaten d;                      // the record after reading, range correction and evaluation
    EvaluationOutcome outcome = EvaluationOutcome::RangeRejected;
    bool valid = false;                 // the evaluation produced a result
    DerivedQuantities q;                // every result quantity (meaningful when valid)
    std::vector<Message> notes;         // plausibility notes (empty when not valid)
    std::optional<FitQuality> quality;  // the fit's quality (when valid)
    ResultUncertainties uncertainties;  // 95 % intervals of C0, C*, kLa, kLa20 and SOTR
    std::vector<Message> qualityNotes;  // notes on the fit's quality, after `notes`
    bool readable() const { return !error; }
};

// Reads `file` as the program does when it opens a file, replaces the range by `range` when
// given, corrects it as the entry collection does, evaluates it afresh (the stored results are
// not used), stores the SOTR and derives every quantity, the fit's quality and the notes.
FileEvaluation EvaluateFile(const std::string& file, const std::optional<RangeArgument>& range);

// The object of the key "fit": the quality of a fit with the standard errors, 95 % intervals and
// notes of its result.
std::string FitJson(const FitQuality& f, const DerivedQuantities& q, const ResultUncertainties& u,
                    const std::vector<Message>& warnings);

// The JSON line of one file (without the line end). The line of a file that was read has the key
// "damaged": false, or the text of DamagedFile for a file that reads but is incomplete or damaged.
std::string JsonLine(const FileEvaluation& e);

// The readable German table of one file; a damaged file has the line "Achtung" with
// the text of DamagedFile. Control characters in the file's texts and in its name are shown as "?"
// (TerminalText).
std::string TextReport(const FileEvaluation& e);

// Runs vyr-eval over the files of `options`; returns the exit status (0: every file was read,
// 1: some file could not be read). Error messages of the table form go to `err`. A file that needs
// more memory than there is fails with NotEnoughMemoryMessage; the others are evaluated.
int RunVyrEval(const EvalOptions& options, std::ostream& out, std::ostream& err);
