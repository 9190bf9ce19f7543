// libFuzzer target: arbitrary bytes as a file in a scratch folder, opened by LoadFromFile as the
// program opens a file (the non-blocking open, the file's stream buffer, the reader, the
// evaluation of the stored range). Whatever the bytes, the result must equal that of the same
// bytes read from memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "Evaluate.h"
#include "FuzzScratchFolder.h"
#include "MeasurementFile.h"
#include "VyrFile.h"

#include <optional>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The message of a failed open for a read that ended with `status`; none for a file that reads.
std::optional<MessageCode> Expected(VyrReadStatus status) {
    switch (status) {
        case VyrReadStatus::Ok:
            return std::nullopt;
        case VyrReadStatus::NotVyr:
            return MessageCode::NotVyrFile;
        case VyrReadStatus::ReadError:
            return MessageCode::FileReadFailed;
    }
    return MessageCode::FileReadFailed;
}

std::optional<MessageCode> Failure(const Outcome<LoadResult>& loaded) {
    if (loaded) return std::nullopt;
    return loaded.error().code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = folder.path() / "messung.vyr";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check(static_cast<bool>(out));
    }

    TDaten fromFile;
    fromFile.Kennung = "unberührt";
    const Outcome<LoadResult> loaded = LoadFromFile(file.string(), fromFile);

    TDaten fromMemory;
    fromMemory.Kennung = "unberührt";
    const VyrReadResult read = ReadVyr(bytes, fromMemory);
    Check(Failure(loaded) == Expected(read.status));
    Check(read.header.size() <= MaxHeaderLength);
    if (loaded) Check(loaded->header == read.header);
    if (read.status == VyrReadStatus::NotVyr) {
        Check(fromFile.Kennung.str() == "unberührt" && fromFile.AnzWert == 0);
        return 0;
    }
    Evaluate(fromMemory);
    ApplyStoredResults(read.stored, fromMemory);
    if (loaded) Check(loaded->nMax == read.nMax && loaded->thinned == read.thinned);
    Check(fromFile.E.Flag == fromMemory.E.Flag);
    Check(VyrFileText(fromFile) == VyrFileText(fromMemory));
    return 0;
}
