#pragma once

#include <cstdint>
#include <string>

#include "FitReaeration.h"
#include "TDaten.h"

// Which failure a file operation met.
enum class FileError { None, NotFound, OpenFailed, NotVyr, ReadFailed, WriteFailed };

// The German message of a failure: "Datei nicht gefunden.", "Fehler beim Öffnen der Datei.",
// "Datei ist keine VYR-Datei.", "Fehler beim Lesen der Datei.", "Fehler beim Schreiben der Datei."
// (UTF-8); empty for None.
std::string FileErrorMessage(FileError e);

struct LoadResult {
    FileError error = FileError::None;
    std::string header;    // the first line as read (Windows-1252 bytes, without the line end)
    uint16_t nMax = 0;     // the value count the file held
    bool thinned = false;  // FileFlag: the series was thinned to MaxCCnt
    bool damaged = false;  // it read, but ended early or had an impossible value count
};

// Reads a .vyr file into d as the program does when it opens a file (thinning, stored range,
// re-evaluation of that range with Evaluate, then the stored results replace EE, c0, cx, kLa, OC).
// d is untouched for NotFound, OpenFailed and NotVyr; for ReadFailed (an unreadable item, or a read
// of the file that failed) it holds what was read. Only a regular file is read: a folder, FIFO,
// device or socket is OpenFailed, and neither the open nor a read can block. A first line longer
// than any header is NotVyr after its first bytes. utf8Path is a UTF-8 path.
LoadResult LoadFromFile(const std::string& utf8Path, TDaten& d, const FitIterationHook& onIteration = {});

// Writes d in the version-5 layout into a temporary file beside the target, which replaces the
// target only when everything was written, synced to the disk and closed (ReplaceFile): a failed
// save leaves an existing file as it was. Returns None, OpenFailed (the file cannot be created,
// or an existing one may not be written) or WriteFailed.
FileError SaveToFile(const std::string& utf8Path, const TDaten& d);

// The German message of a failed save of utf8Path: for OpenFailed "Fehler beim Öffnen der Datei."
// with the cause where the user can mend it (a read-only folder, a name or path too long), as for
// every other file the program writes; otherwise FileErrorMessage(e).
std::string SaveFileMessage(const std::string& utf8Path, FileError e);
