#pragma once

#include <filesystem>

// Which kind of file a path holds, told by its content: a test of several probes (.vyrm) or a
// measurement (.vyr). The name's extension decides nothing.

// Whether the file holds a test of several probes rather than a measurement, by its first 4 KiB
// (LooksLikeTestFile: white space before the opening brace is short in any real file). False for
// anything that is not a regular, readable file: the measurement file's reader says why.
bool IsTestFile(const std::filesystem::path& path);
