#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Message.h"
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
// may be left out. Keys the program does not know are kept and written back. A key may stand
// only once in its object.
//
// Bounds that keep a hostile file from costing unbounded memory or time:
// - the file's size (MaxTestFileSize, checked before it is read),
// - the entries outside the probes' "values" and "times" (MaxTestFileEntries: every value at any
//   depth of the test data, the probes' other keys and the unknown keys),
// - the bytes of all texts and keys together (MaxTestFileTextBytes),
// - the nesting (MaxTestFileNesting levels).

inline constexpr std::string_view TestFileFormat = "vyr-test";
inline constexpr int TestFileVersion = 1;

// Bytes that one reading's number takes at most in a valid file: a double in its shortest form
// has at most 24 characters ("-2.2250738585072014e-308"), and with its comma and the white space
// of a line of its own it stays within 32.
inline constexpr std::uint64_t MaxNumberBytes = 32;

// Room in a file for everything but the readings: the test data, the probes' names, positions,
// ranges and reasons, and the keys the program does not know (16 MiB).
inline constexpr std::uint64_t TestFileTextRoom = 16 * 1024 * 1024;

// The largest test file that is read: MaxProbes probes of MaxProbeReadings readings, each with its
// time (32 × 100,000 × 2 numbers × 32 bytes = 204,800,000 bytes) and the room above: 221,577,216
// bytes (211.3 MiB). A larger file is refused before a byte of it is read.
inline constexpr std::uint64_t MaxTestFileSize =
    static_cast<std::uint64_t>(MaxProbes) * MaxProbeReadings * 2 * MaxNumberBytes + TestFileTextRoom;

// Entries (values at any depth: numbers, texts, true, false, null, lists and objects) that a file
// may hold outside the probes' readings. A valid test without unknown keys has fewer than 400; the
// rest is for the unknown keys, whose tree costs memory entry by entry.
inline constexpr std::size_t MaxTestFileEntries = 1'000'000;

// Bytes of all texts and keys of a file together, known and unknown.
inline constexpr std::size_t MaxTestFileTextBytes = TestFileTextRoom;

// Deepest nesting of lists and objects, counted from the outer object.
inline constexpr int MaxTestFileNesting = 512;

// Whether the first bytes of a file are those of a test file rather than of a measurement
// file (.vyr): after an optional UTF-8 byte-order mark and white space comes "{". Also the
// first bytes of a test file saved wrongly, so that the reader names what is wrong: UTF-16 (a
// byte-order mark of UTF-16, or "{" and a NUL byte), two UTF-8 byte-order marks, or a list
// ("[") in place of the object.
bool LooksLikeTestFile(std::string_view firstBytes);

// Reads the text of a test file and checks every field: the test, or the message of the first
// problem with its place (the test file's codes, TestFile…; NotEnoughMemory). Never throws: a
// lack of memory is a message too.
Outcome<MultiProbeTest> ParseTestFile(std::string_view bytes);

// Reads a test file: FileNotFound, FileOpenFailed (also for a folder or anything but a regular
// file), FileReadFailed, TestFileTooLarge for a file larger than MaxTestFileSize, or what
// ParseTestFile says. utf8Path is a UTF-8 path.
Outcome<MultiProbeTest> ReadTestFile(const std::string& utf8Path);

// The first rule of the file that `test` breaks, as the message naming its place, in the order
// in which the reader checks a file; done for a valid test. Besides what the reader checks,
// every number must be finite and every unknown key valid JSON and not a known key.
Outcome<void> ValidateTest(const MultiProbeTest& test);

// The file text of a valid test, keys in the order of the layout above, unknown keys after
// the known ones of their object. "position", "included" and "reason" are written when they
// differ from their defaults, "from" and "to" when the range is not the whole series.
// Numbers in the shortest form that reads back as the same double.
std::string TestFileText(const MultiProbeTest& test);

// Checks `test` (ValidateTest) and writes it through the atomic save: an existing file is
// replaced only when the whole text was written. Done, or the message: the first problem of the
// test, FileOpenFailed for no path, or the safe replace's message (FileOpenFailed with its cause
// where the save knows one, FileWriteFailed).
Outcome<void> WriteTestFile(const MultiProbeTest& test, const std::string& utf8Path);
