#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "MultiProbeTest.h"

// The test file (.vyrm): UTF-8 JSON that a person and a script can read, of this layout:
//
//   {"format": "vyr-test", "version": 1,
//    "test": {"KENNUNG": "KA Musterstadt, Becken 2", "DATUM": "29.05.2019", "VERSNR": "3",
//             "TEMP": 12.3, "VOLUMEN": 1500, "LEITF": 850, "LEISTUNG": 22.5, "HE": 4.8, "QL": 900, "CS":
//             null},
//    "probes": [
//      {"name": "S1", "position": "Nord, 2 m", "interval": 10,
//       "values": [0.41, 0.62, 0.81, 0.99, 1.16, 1.32, 1.47], "from": 2, "to": 7},
//      {"name": "S2", "times": [0, 10, 20.5], "values": [0.38, 0.55, 0.71], "included": false,
//       "reason": "Sonde verschmutzt"}]}
//
// Every test key is required (null: not given). A probe has exactly one of "interval" and
// "times"; "position" (""), "included" (true), "reason" (""), "from" (1) and "to" (the count)
// may be left out. Keys the program does not know are kept and written back.

inline constexpr std::string_view TestFileFormat = "vyr-test";
inline constexpr int TestFileVersion = 1;

// What reading a test file gave: the whole test, or nothing and the German message of the
// first problem with its place.
struct TestFileRead {
    std::optional<MultiProbeTest> test;
    std::string error;  // empty when `test` is set
};

// Whether the first bytes of a file are those of a test file rather than of a measurement
// file (.vyr): after an optional UTF-8 byte-order mark and white space comes "{".
bool LooksLikeTestFile(std::string_view firstBytes);

// Reads the text of a test file and checks every field.
TestFileRead ParseTestFile(std::string_view bytes);

// Reads a test file: "Datei nicht gefunden.", "Fehler beim Öffnen der Datei." (also for a
// folder or anything but a regular file), "Fehler beim Lesen der Datei.", or what
// ParseTestFile says. utf8Path is a UTF-8 path.
TestFileRead ReadTestFile(const std::string& utf8Path);

// The first rule of the file that `test` breaks, as a German message naming its place, in the
// order in which the reader checks a file; empty for a valid test. Besides what the reader
// checks, every number must be finite and every unknown key valid JSON and not a known key.
std::string ValidateTest(const MultiProbeTest& test);

// The file text of a valid test, keys in the order of the layout above, unknown keys after
// the known ones of their object. "position", "included" and "reason" are written when they
// differ from their defaults, "from" and "to" when the range is not the whole series.
// Numbers in the shortest form that reads back as the same double.
std::string TestFileText(const MultiProbeTest& test);

// Checks `test` (ValidateTest) and writes it through the atomic save: an existing file is
// replaced only when the whole text was written. Empty on success, else the German message:
// the first problem of the test, "Fehler beim Öffnen der Datei." or "Fehler beim Schreiben der
// Datei.".
std::string WriteTestFile(const MultiProbeTest& test, const std::string& utf8Path);
