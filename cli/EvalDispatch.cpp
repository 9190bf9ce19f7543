/*
 * Evaluates each file in the options in turn and folds every failure into one exit status. Test
 * files go to PrintTestFile; all others go to EvaluateFile. Output is either one JSON line per
 * file, or text reports separated by blank lines with read errors sent to err. Running out of
 * memory on one file is reported in the same form for that file, and the loop goes on with the
 * next.
 */
#include "EvalDispatch.h"

#include <filesystem>
#include <new>
#include <ostream>
#include <string>

#include "FileKind.h"
#include "Json.h"
#include "MessageText.h"
#include "TestEval.h"
#include "Utf8.h"

int RunVyrEval(const EvalOptions& options, std::ostream& out, std::ostream& err) {
    int status = 0;
    bool first = true;
    for (const std::string& file : options.files) {
        // A file that needs more memory than there is fails alone; the others are evaluated.
        try {
            // The name's bytes are read as UTF-8 for the path, so a non-ASCII name is looked up
            // the same way on every platform.
            if (IsTestFile(std::filesystem::path(std::u8string(file.begin(), file.end())))) {
                if (!PrintTestFile(file, options, first, out, err)) status = 1;
                continue;
            }
            const FileEvaluation e = EvaluateFile(file, options.range);
            if (!e.readable()) status = 1;
            // In JSON mode a line is written whether or not the file was readable; only text mode
            // sends read errors to err.
            if (options.json) {
                out << JsonLine(e) << '\n';
            } else if (e.readable()) {
                // The blank line goes between reports, never before the first, and an unreadable
                // file leaves first unchanged.
                if (!first) out << "\n";
                out << TextReport(e);
                first = false;
            } else {
                err << "vyr-eval: " << TerminalText(file) << ": " << MessageText(*e.error) << "\n";
            }
        } catch (const std::bad_alloc&) {
            status = 1;
            if (options.json) {
                // In JSON mode the memory error is a hand-built object with only the file and
                // error keys.
                out << "{\"file\": " << JsonString(file)
                    << ", \"error\": " << JsonString(MessageText(Message(MessageCode::NotEnoughMemory)))
                    << "}\n";
            } else {
                err << "vyr-eval: " << TerminalText(file) << ": "
                    << MessageText(Message(MessageCode::NotEnoughMemory)) << "\n";
            }
        }
    }
    return status;
}
