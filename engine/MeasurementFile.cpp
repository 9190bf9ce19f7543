#include "MeasurementFile.h"

#include <filesystem>
#include <system_error>

#include "Evaluate.h"
#include "RegularFile.h"
#include "ReplaceFile.h"
#include "VyrFile.h"

namespace fs = std::filesystem;

namespace {

fs::path PathFromUtf8(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::string FileErrorMessage(FileError e) {
    switch (e) {
        case FileError::None:
            return {};
        case FileError::NotFound:
            return "Datei nicht gefunden.";
        case FileError::OpenFailed:
            return "Fehler beim Öffnen der Datei.";
        case FileError::NotVyr:
            return "Datei ist keine VYR-Datei.";
        case FileError::ReadFailed:
            return "Fehler beim Lesen der Datei.";
        case FileError::WriteFailed:
            return "Fehler beim Schreiben der Datei.";
    }
    return {};
}

LoadResult LoadFromFile(const std::string& utf8Path, TDaten& d, const FitIterationHook& onIteration) {
    LoadResult result;
    if (utf8Path.empty()) {
        result.error = FileError::NotFound;
        return result;
    }
    // Regular files only, opened without blocking: a folder, a FIFO or a device is refused at once.
    RegularFile file(PathFromUtf8(utf8Path));
    switch (file.status()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::NotFound:
            result.error = FileError::NotFound;
            return result;
        case OpenStatus::OpenFailed:
            result.error = FileError::OpenFailed;
            return result;
    }
    const VyrReadResult read = ReadVyr(file, d);
    file.close();

    // A failed read ended the input early: what was read is kept as for an unreadable item,
    // but it is never taken for a complete file or for a file of another kind.
    if (file.readFailed()) result.error = FileError::ReadFailed;
    result.header = read.header;
    if (read.status == VyrReadStatus::NotVyr) {
        if (result.error == FileError::None) result.error = FileError::NotVyr;
        return result;
    }
    result.nMax = read.nMax;
    result.thinned = read.thinned;
    result.damaged = read.damaged;

    // The stored range is evaluated; whatever it gives, the stored results follow.
    Evaluate(d, onIteration);
    ApplyStoredResults(read.stored, d);

    if (read.status == VyrReadStatus::ReadError) result.error = FileError::ReadFailed;
    return result;
}

FileError SaveToFile(const std::string& utf8Path, const TDaten& d) {
    if (utf8Path.empty()) return FileError::OpenFailed;
    const ReplaceFileStatus status =
        ReplaceFile(PathFromUtf8(utf8Path), [&d](std::ostream& out) { return WriteVyr(out, d); });
    switch (status) {
        case ReplaceFileStatus::Ok:
            return FileError::None;
        case ReplaceFileStatus::OpenFailed:
            return FileError::OpenFailed;
        case ReplaceFileStatus::WriteFailed:
            return FileError::WriteFailed;
    }
    return FileError::WriteFailed;
}

std::string SaveFileMessage(const std::string& utf8Path, FileError e) {
    if (e == FileError::OpenFailed && !utf8Path.empty())
        return ReplaceFileMessage(PathFromUtf8(utf8Path), ReplaceFileStatus::OpenFailed);
    return FileErrorMessage(e);
}
