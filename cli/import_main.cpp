/*
 * Runs the import command: parses the arguments, prints help or version text, reports a usage
 * error with exit status 2, and otherwise runs the import with the default preset file.
 */
#include <iostream>
#include <string>
#include <vector>

#include "VyrImport.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    ImportOptions options;
    std::string message;
    switch (ParseImportArguments(args, options, message)) {
        case ImportParseOutcome::Help:
            std::cout << ImportUsageText();
            return 0;
        case ImportParseOutcome::Version:
            std::cout << ImportVersionText();
            return 0;
        case ImportParseOutcome::Usage:
            std::cerr << "vyr-import: " << message << "\n" << ImportUsageText();
            return 2;
        case ImportParseOutcome::Run:
            break;
    }
    // Assigned after parsing, so it replaces any preset file the parsed arguments may have set.
    options.presetFile = DefaultPresetFile();
    const int status = RunVyrImport(options, std::cout, std::cerr);
    std::cout.flush();
    // A failed write to standard output turns even a successful run into status 1.
    return std::cout ? status : 1;
}
