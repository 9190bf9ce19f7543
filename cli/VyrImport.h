#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ImportSettings.h"
#include "Importer.h"

struct ImportOptions {
    std::string file;                        // the export to import
    std::string output;                      // OUT.vyr or OUT.vyrm; empty with --print alone
    bool print = false;                      // the detection and the dropped rows as one JSON object
    ImportSettings settings;                 // the options given, laid over the preset
    std::optional<std::string> preset;       // --preset NAME
    std::optional<std::string> savePreset;   // --save-preset NAME
    std::optional<std::string> sensorValue;  // the probe for OUT.vyr
    std::string presetFile;                  // the user's preset file (filled by main)
};

enum class ImportParseOutcome {
    Run,      // options complete
    Help,     // --help: print the usage, status 0
    Version,  // --version: print the name and version, status 0
    Usage,    // bad arguments: message and usage, status 2
};

// Parses `vyr-import FILE -o OUT [options]`.
ImportParseOutcome ParseImportArguments(const std::vector<std::string>& args, ImportOptions& options,
                                        std::string& message);

std::string ImportUsageText();

// The text of --version: "vyr-import (VYR) VERSION" and a line end.
std::string ImportVersionText();

// Largest preset file that is read: 1 MiB. A preset is a few lines of some twenty bytes, so this
// holds thousands of them; a larger file is no preset file, and a link to an endless device stops
// there.
inline constexpr std::size_t MaxPresetFileSize = 1024 * 1024;

// The user's preset file: $XDG_CONFIG_HOME/KQ/vyr-import-presets.ini, else
// ~/.config/KQ/vyr-import-presets.ini.
std::string DefaultPresetFile();

// The detection, the probes and the dropped rows of an import as one JSON object (one line).
std::string ImportJson(const std::string& file, const ImportResult& r);

// Runs vyr-import: 0 written (or printed), 1 the file cannot be imported or written (or the preset
// file cannot be read to add a preset), 2 bad arguments (an unknown preset, a bad or unreadable
// preset file, an output that is the input). Nothing is written when it refuses. Names and texts
// from files reach the terminal through TerminalText.
int RunVyrImport(const ImportOptions& options, std::ostream& out, std::ostream& err);
