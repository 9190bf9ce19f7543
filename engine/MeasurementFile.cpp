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

Outcome<LoadResult> LoadFromFile(const std::string& utf8Path, TDaten& d,
                                 const FitIterationHook& onIteration) {
    if (utf8Path.empty()) return Message(MessageCode::FileNotFound);
    // Regular files only, opened without blocking: a folder, a FIFO or a device is refused at once.
    RegularFile file(PathFromUtf8(utf8Path));
    switch (file.status()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::NotFound:
            return Message(MessageCode::FileNotFound);
        case OpenStatus::OpenFailed:
            return Message(MessageCode::FileOpenFailed);
    }
    const VyrReadResult read = ReadVyr(file, d);
    file.close();

    // A failed read ended the input early: what was read is kept as for an unreadable item,
    // but it is never taken for a complete file or for a file of another kind.
    const bool readFailed = file.readFailed();
    if (read.status == VyrReadStatus::NotVyr)
        return Message(readFailed ? MessageCode::FileReadFailed : MessageCode::NotVyrFile);
    LoadResult result;
    result.header = read.header;
    result.nMax = read.nMax;
    result.thinned = read.thinned;
    result.damaged = read.damaged;

    // The stored range is evaluated; whatever it gives, the stored results follow.
    Evaluate(d, onIteration);
    ApplyStoredResults(read.stored, d);

    if (readFailed || read.status == VyrReadStatus::ReadError) return Message(MessageCode::FileReadFailed);
    return result;
}

Outcome<void> SaveToFile(const std::string& utf8Path, const TDaten& d) {
    if (utf8Path.empty()) return Message(MessageCode::FileOpenFailed);
    return ReplaceFile(PathFromUtf8(utf8Path), [&d](std::ostream& out) { return WriteVyr(out, d); });
}
