#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "EvalDispatch.h"
#include "TestEval.h"
#include "Utf8.h"
#include "VyrEval.h"

namespace {

int Run(const std::vector<std::string>& args) {
    CombineOptions combine;
    std::string message;
    switch (ParseCombineArguments(args, combine, message)) {
        case CombineParse::Usage:
            std::cerr << "vyr-eval: " << message << "\n" << UsageText();
            return 2;
        case CombineParse::Run:
            return RunCombine(combine, std::cout, std::cerr);
        case CombineParse::NotCombine:
            break;
    }
    EvalOptions options;
    switch (ParseArguments(args, options, message)) {
        case ParseOutcome::Help:
            std::cout << UsageText();
            return 0;
        case ParseOutcome::Version:
            std::cout << VersionText();
            return 0;
        case ParseOutcome::Usage:
            std::cerr << "vyr-eval: " << message << "\n" << UsageText();
            return 2;
        case ParseOutcome::Run:
            break;
    }
    return RunVyrEval(options, std::cout, std::cerr);
}

// Whether everything printed reached the standard output (a full disk, /dev/full or a closed
// pipe make it fail).
bool OutputWritten() {
    std::cout.flush();
    const bool written = static_cast<bool>(std::cout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) && written;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    int status = 1;
    // No input may end the program by an exception: a file's lack of memory is reported with the
    // file (RunVyrEval); what is left is reported here.
    try {
        status = Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::cerr << "vyr-eval: Nicht genug Arbeitsspeicher.\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << "vyr-eval: Unerwarteter Fehler: " << TerminalText(e.what()) << "\n";
        status = 1;
    }
    if (!OutputWritten()) {
        std::cerr << "vyr-eval: Die Ausgabe konnte nicht geschrieben werden.\n";
        return status == 0 ? 1 : status;
    }
    return status;
}
