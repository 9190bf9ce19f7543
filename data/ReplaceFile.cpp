#include "ReplaceFile.h"

#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name beside the target that is not taken yet: ".NAME.tmpN".
bool FreeTemporaryName(const fs::path& target, fs::path& temporary) {
    const fs::path folder = target.parent_path();
    for (int i = 0; i < 1000; ++i) {
        fs::path candidate = folder / fs::path("." + target.filename().string() + ".tmp" + std::to_string(i));
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(candidate, ec);
        if (st.type() == fs::file_type::not_found) {
            temporary = std::move(candidate);
            return true;
        }
    }
    return false;
}

}  // namespace

ReplaceFileStatus ReplaceFile(const fs::path& requested, const std::function<bool(std::ostream&)>& write) {
    std::error_code ec;
    fs::path target = requested;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (target.filename().empty()) return ReplaceFileStatus::OpenFailed;

    const fs::file_status old = fs::status(target, ec);
    const bool replacing = fs::exists(old);
    if (replacing) {
        if (!fs::is_regular_file(old)) return ReplaceFileStatus::OpenFailed;
        constexpr auto anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((old.permissions() & anyWrite) == fs::perms::none) return ReplaceFileStatus::OpenFailed;
    }

    fs::path temporary;
    if (!FreeTemporaryName(target, temporary)) return ReplaceFileStatus::OpenFailed;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return ReplaceFileStatus::OpenFailed;

    bool ok = write ? write(out) : true;
    out.flush();
    ok = ok && out.good();
    out.close();
    ok = ok && !out.fail();
    if (ok && replacing) fs::permissions(temporary, old.permissions(), ec);  // best effort
    if (ok) {
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temporary, ec);
        return ReplaceFileStatus::WriteFailed;
    }
    return ReplaceFileStatus::Ok;
}
