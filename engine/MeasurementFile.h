#pragma once

#include <cstdint>
#include <string>

#include "FitReaeration.h"
#include "Message.h"
#include "TDaten.h"

// What reading a measurement file found besides the record.
struct LoadResult {
    std::string header;    // the first line as read (Windows-1252 bytes, without the line end)
    uint16_t nMax = 0;     // the value count the file held
    bool thinned = false;  // FileFlag: the series was thinned to MaxCCnt
    bool damaged = false;  // it read, but ended early or had an impossible value count
};

// Reads a .vyr file into d as the program does when it opens a file (thinning, stored range,
// re-evaluation of that range with Evaluate, then the stored results replace EE, c0, cx, kLa, OC).
// Why the file was not read: FileNotFound, FileOpenFailed, NotVyrFile ("Datei ist keine
// VYR-Datei.") or FileReadFailed. d is untouched for the first three; for FileReadFailed (an
// unreadable item, or a read of the file that failed) it holds what was read. Only a regular file
// is read: a folder, FIFO, device or socket is FileOpenFailed, and neither the open nor a read can
// block. A first line longer than any header is NotVyrFile after its first bytes. utf8Path is a
// UTF-8 path.
Outcome<LoadResult> LoadFromFile(const std::string& utf8Path, TDaten& d,
                                 const FitIterationHook& onIteration = {});

// Reads a .vyr file into d as LoadFromFile does, with the same messages, but without evaluating
// its range: the stored result values are put into d, its flag is left as the reader set it and
// the stored validity flag is handed back in storedFlag. On any error d holds what was read and
// is not to be used.
Outcome<LoadResult> ReadMeasurementFile(const std::string& utf8Path, TDaten& d, bool& storedFlag);

// Writes d in the version-5 layout into a temporary file beside the target, which replaces the
// target only when everything was written, synced to the disk and closed (ReplaceFile): a failed
// save leaves an existing file as it was. Why it failed, as for every other file the program
// writes: FileOpenFailed (the file cannot be created, or an existing one may not be written) with
// the cause where the user can mend it (a read-only folder, a name or path too long), or
// FileWriteFailed.
Outcome<void> SaveToFile(const std::string& utf8Path, const TDaten& d);
