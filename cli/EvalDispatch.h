#pragma once

#include <iosfwd>

#include "VyrEval.h"

// vyr-eval's evaluation of files: tells a test file (.vyrm) from a measurement file (.vyr) by its
// content and hands each to its own evaluation, which know nothing of each other.

// Runs vyr-eval over the files of `options`; returns the exit status (0: every file was read,
// 1: some file could not be read). Error messages of the table form go to `err`. A file that needs
// more memory than there is fails with the message NotEnoughMemory; the others are evaluated.
int RunVyrEval(const EvalOptions& options, std::ostream& out, std::ostream& err);
