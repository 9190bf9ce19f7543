#include "MeasurementFile.h"

#include <filesystem>
#include <system_error>

#include "Evaluate.h"
#include "RegularFile.h"
#include "ReplaceFile.h"
#include "VyrFile.h"

namespace fs = std::filesystem;

namespace {

// A .vyr file as read: what the reader found, and whether reading the file itself failed.
struct FileRead {
    VyrReadResult read;
    bool readFailed = false;
};

// Opens a .vyr file and reads it into d; the message of a file that cannot be opened or is no
// VYR file. A failed read ended the input early: what was read is kept as for an unreadable item,
// but it is never taken for a complete file or for a file of another kind.
Outcome<FileRead> ReadVyrFile(const std::string& utf8Path, TDaten& d) {
    if (utf8Path.empty()) return Message(MessageCode::FileNotFound);
    // Regular files only, opened without blocking: a folder, a FIFO or a device is refused at once.
    RegularFile file(PathFromUtf8(utf8Path));
    if (std::optional<Message> failure = OpenFailure(file.status())) return *failure;
    FileRead result{ReadVyr(file, d)};
    file.close();
    result.readFailed = file.readFailed();
    if (result.read.status == VyrReadStatus::NotVyr)
        return Message(result.readFailed ? MessageCode::FileReadFailed : MessageCode::NotVyrFile);
    return result;
}

bool Unreadable(const FileRead& file) {
    return file.readFailed || file.read.status == VyrReadStatus::ReadError;
}

LoadResult LoadResultOf(const VyrReadResult& read) {
    LoadResult result;
    result.header = read.header;
    result.nMax = read.nMax;
    result.thinned = read.thinned;
    result.damaged = read.damaged;
    return result;
}

}  // namespace

Outcome<LoadResult> LoadFromFile(const std::string& utf8Path, TDaten& d,
                                 const FitIterationHook& onIteration) {
    const Outcome<FileRead> file = ReadVyrFile(utf8Path, d);
    if (!file) return file.error();
    // The stored range is evaluated; whatever it gives, the stored results follow.
    Evaluate(d, onIteration);
    ApplyStoredResults(file->read.stored, d);
    if (Unreadable(*file)) return Message(MessageCode::FileReadFailed);
    return LoadResultOf(file->read);
}

Outcome<LoadResult> ReadMeasurementFile(const std::string& utf8Path, TDaten& d, bool& storedFlag) {
    const Outcome<FileRead> file = ReadVyrFile(utf8Path, d);
    if (!file) return file.error();
    if (Unreadable(*file)) return Message(MessageCode::FileReadFailed);
    ApplyStoredResults(file->read.stored, d);
    storedFlag = file->read.stored.Flag;
    return LoadResultOf(file->read);
}

Outcome<void> SaveToFile(const std::string& utf8Path, const TDaten& d) {
    if (utf8Path.empty()) return Message(MessageCode::FileOpenFailed);
    return ReplaceFile(PathFromUtf8(utf8Path), [&d](std::ostream& out) { return WriteVyr(out, d); });
}
