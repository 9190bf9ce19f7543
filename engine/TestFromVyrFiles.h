#pragma once

#include <string>
#include <vector>

#include "Message.h"
#include "MultiProbeTest.h"

// Building a test from single-probe files gives the test, or the message that names the file and
// what is wrong with it (the codes of the group "Combining files").

// Builds a test of several probes from single-probe measurement files (.vyr), one probe per
// file in the given order. The test data come from the first file (a value below 0 is not
// given); a file whose temperature, volume or submergence differs from the first file's is
// refused. Each probe takes every reading of its file (no thinning), the times in seconds
// (an interval when they are regular), and the range that the program evaluates when it
// opens the file (for a file of more than 100 readings: the stored range, corrected as the
// range fields correct it). The probe is named after the file's probe name; when that is
// empty or already taken, after the file name (at most 20 characters), else "Sonde k".
// A file that cannot be read, holds no reading or has times that do not increase is refused,
// as are more than MaxProbes files and a file given twice (also under another name: the same
// device and inode). utf8Paths are UTF-8 paths; messages name them as given.
Outcome<MultiProbeTest> TestFromVyrFiles(const std::vector<std::string>& utf8Paths);

// Adds the probes of single-probe files (.vyr) to a test, by the rules of TestFromVyrFiles: the
// files must agree with one another and with the test in temperature, volume and submergence. A
// test without probes takes over the test data of the first file for every value and text it does
// not give, and only a value it gives must agree. A probe whose name the test already holds is
// named after its file (at most 20 characters), else "Sonde k" for its place k in the test. A
// file that disagrees with the test is refused with TemperatureDiffersFromTest ("FILE: Temperatur
// 14 weicht vom Versuch ab (dort 12,3).") or its kin, and more probes than MaxProbes with
// TooManyProbes ("Ein Versuch hat höchstens 32 Sonden; ..."). The test is returned with the new
// probes after its own; nothing is added on a refusal.
Outcome<MultiProbeTest> AddProbesFromVyrFiles(const MultiProbeTest& test,
                                              const std::vector<std::string>& utf8Paths);
