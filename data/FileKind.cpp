#include "FileKind.h"

#include <optional>
#include <string>

#include "RegularFile.h"
#include "TestFile.h"

namespace {

constexpr std::size_t kKindBytes = 4096;  // the start of a file that tells its kind

}  // namespace

bool IsTestFile(const std::filesystem::path& path) {
    if (path.empty()) return false;
    const std::optional<std::string> start = ReadFileStart(path, kKindBytes);
    return start && LooksLikeTestFile(*start);
}
