#include "ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RegularFile.h"

namespace fs = std::filesystem;

namespace {

// Names tried for the temporary file before the save gives up; with random names a second one is
// needed only when somebody planted something at the first.
constexpr int kTemporaryNameAttempts = 100;

// Random letters in a temporary name: 62^12, about 71 bits.
constexpr std::size_t kRandomLetters = 12;

// Links followed from the target's name before the chain counts as a loop (the kernel's limit).
constexpr int kMaxLinkHops = 40;

// A file descriptor that is closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether closing succeeded (the last written data may fail here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// The temporary file of a save: removed again unless it was renamed onto the target, also when
// the writer throws.
class TemporaryFile {
  public:
    TemporaryFile(int folder, std::string name, int fd) : folder_(folder), name_(std::move(name)), fd_(fd) {}
    ~TemporaryFile() {
        fd_.close();
        if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    int fd() const { return fd_.get(); }
    bool close() { return fd_.close(); }
    bool renameTo(const std::string& target) {
        renamed_ = ::renameat(folder_, name_.c_str(), folder_, target.c_str()) == 0;
        return renamed_;
    }

  private:
    int folder_;
    std::string name_;
    Descriptor fd_;
    bool renamed_ = false;
};

// An output stream buffer that writes to a file descriptor and remembers a failed write.
class DescriptorOutput final : public std::streambuf {
  public:
    explicit DescriptorOutput(int fd) : fd_(fd), buffer_(64 * 1024) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    bool failed() const { return failed_; }

  protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Drain() {
        const char* p = pbase();
        std::size_t left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0 && !failed_) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed_ = true;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return !failed_;
    }

    int fd_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

// The process's umask. Linux tells it without changing it; elsewhere it is read by setting it.
mode_t CurrentUmask() {
    if (const auto status = ReadFileStart("/proc/self/status", 4096)) {
        const std::size_t at = status->find("\nUmask:");
        if (at != std::string::npos) {
            const char* p = status->c_str() + at + 7;
            char* end = nullptr;
            const unsigned long mask = std::strtoul(p, &end, 8);
            if (end != p && mask <= 0777) return static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// A link may be followed unless another user may have planted it: in a folder that anybody may
// write to and that has the sticky bit, only the links of the user and of the folder's owner are.
bool MayFollowLink(const fs::path& link, const struct stat& linkStatus) {
    fs::path folder = link.parent_path();
    if (folder.empty()) folder = ".";
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0) return false;
    const bool shared = (folderStatus.st_mode & S_ISVTX) && (folderStatus.st_mode & S_IWOTH);
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folderStatus.st_uid;
}

// The name that the save replaces: links at the target's name are followed as long as they may
// be. False when one may not, or when the chain does not end.
bool ResolveTarget(const fs::path& requested, fs::path& target) {
    target = requested;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == kMaxLinkHops || !MayFollowLink(target, st)) return false;
        std::error_code ec;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return false;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// Longest file name that the folder takes.
std::size_t LongestName(int folder) {
    const long n = ::fpathconf(folder, _PC_NAME_MAX);
    return n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), NAME_MAX) : NAME_MAX;
}

std::string RandomName(std::size_t length) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t seed = 0;
    try {
        std::random_device device;
        seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No source of randomness (the device reports that with an exception of the standard
        // library): the names are exclusive all the same, only guessable.
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 40);
    }
    std::mt19937_64 generator(seed);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string name;
    for (std::size_t i = 0; i < length; ++i)
        name += alphabet[pick(generator)];
    return name;
}

// ".NAME.", the start of the temporary names of a target: NAME cut (never inside a UTF-8
// character) so that the whole temporary name fits in `longest` bytes.
std::string TemporaryPrefix(const std::string& targetName, std::size_t longest) {
    const std::size_t fixed = 1 + 1 + kRandomLetters + 4;
    std::size_t keep = std::min(targetName.size(), longest > fixed ? longest - fixed : 0);
    while (keep > 0 && keep < targetName.size() &&
           (static_cast<unsigned char>(targetName[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + targetName.substr(0, keep) + ".";
}

// ".NAME.XXXXXXXXXXXX.tmp": the prefix, random letters and digits, ".tmp".
std::string RandomTemporaryName(const std::string& targetName, std::size_t longest) {
    return TemporaryPrefix(targetName, longest) + RandomName(kRandomLetters) + ".tmp";
}

// Whether `name` is one that RandomTemporaryName gives for the prefix.
bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kRandomLetters + 4 || !name.starts_with(prefix) ||
        !name.ends_with(".tmp"))
        return false;
    const std::string_view letters = name.substr(prefix.size(), kRandomLetters);
    return std::all_of(letters.begin(), letters.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Removes the temporary files that killed saves of a target left in its folder: the names of
// the target's temporary files (`prefix`), if they are regular files of the user that no save in
// progress holds (a save locks its temporary file until the rename). Nothing at such a name is
// opened unless it is a regular file, and no link is followed.
void RemoveLeftoverTemporaries(int folder, const std::string& prefix) {
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(list)) {
        if (IsTemporaryName(entry->d_name, prefix)) names.emplace_back(entry->d_name);
    }
    ::closedir(list);

    for (const std::string& name : names) {
        struct stat before {};
        if (::fstatat(folder, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode) ||
            before.st_uid != ::geteuid())
            continue;
        const Descriptor file(
            ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_dev != before.st_dev ||
            opened.st_ino != before.st_ino)
            continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a save is writing it
        ::unlinkat(folder, name.c_str(), 0);
    }
}

// How replacing a file's contents ended.
enum class ReplaceFileStatus {
    Ok,
    OpenFailed,   // the file could not be created; nothing changed
    WriteFailed,  // writing, syncing, closing, the rename or the folder's sync failed
};

ReplaceFileStatus ReplaceContents(const fs::path& requested, const std::function<bool(std::ostream&)>& write,
                                  const TemporaryNameSource& temporaryNames) {
    fs::path target;
    if (!ResolveTarget(requested, target)) return ReplaceFileStatus::OpenFailed;
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") return ReplaceFileStatus::OpenFailed;
    fs::path folderPath = target.parent_path();
    if (folderPath.empty()) folderPath = ".";

    // Every later step names the files relative to the folder opened here.
    const Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return ReplaceFileStatus::OpenFailed;

    // What the new file takes over from an existing one.
    struct stat old {};
    bool replacing = false;
    mode_t mode = 0;
    if (::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        // Not a folder or special file, nor a link put there since it was resolved.
        if (!S_ISREG(old.st_mode)) return ReplaceFileStatus::OpenFailed;
        // Marked read-only (this holds for root too), or not writable by the user: the rename
        // would replace it all the same, so it is refused here.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return ReplaceFileStatus::OpenFailed;
        if (::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0)
            return ReplaceFileStatus::OpenFailed;
        replacing = true;
        mode = old.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = 0666 & ~CurrentUmask();
    } else {
        return ReplaceFileStatus::OpenFailed;
    }

    // A new name, created exclusively: O_EXCL refuses anything that stands at it, a link included.
    const std::size_t longest = LongestName(folder.get());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryNames ? temporaryNames(name, attempt) : RandomTemporaryName(name, longest);
        do {
            fd = ::openat(folder.get(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) return ReplaceFileStatus::OpenFailed;
    }
    if (fd < 0) return ReplaceFileStatus::OpenFailed;
    TemporaryFile file(folder.get(), temporary, fd);
    // Locked until after the rename (through a second descriptor of the same open file, which
    // outlives the closing of the first), so that no other save takes it for a leftover.
    const Descriptor lock(::dup(file.fd()));
    if (lock.get() >= 0) ::flock(lock.get(), LOCK_EX | LOCK_NB);

    DescriptorOutput buffer(file.fd());
    std::ostream out(&buffer);
    bool ok = write ? write(out) : true;
    out.flush();
    ok = ok && out.good() && !buffer.failed();

    // Owner and group as far as the user may give them (root: both; a member of the file's group:
    // the group), then the mode, which a change of owner may have cut.
    if (ok && replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(file.fd(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither: the new file belongs to the user and the user's group.
        }
    }
    ok = ok && ::fchmod(file.fd(), mode) == 0;
    // On the disk before the rename, so that a power cut cannot leave the target empty.
    ok = ok && ::fsync(file.fd()) == 0;
    ok = file.close() && ok;
    ok = ok && file.renameTo(name);
    if (!ok) return ReplaceFileStatus::WriteFailed;

    // The rename itself on the disk. A folder that cannot be synced at all (EINVAL) has nothing
    // that could be lost.
    if (::fsync(folder.get()) != 0 && errno != EINVAL) return ReplaceFileStatus::WriteFailed;

    RemoveLeftoverTemporaries(folder.get(), TemporaryPrefix(name, longest));
    return ReplaceFileStatus::Ok;
}

// Why the file could not be created: FileOpenFailed, with the cause where the user can mend it.
Message OpenFailure(const fs::path& target) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::size_t nameBytes = target.filename().native().size();
    long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName <= 0) longestName = NAME_MAX;
    if (nameBytes > static_cast<std::size_t>(longestName))
        return Message(MessageCode::FileNameTooLong,
                       {static_cast<double>(nameBytes), static_cast<double>(longestName)});
    if (target.native().size() >= PATH_MAX)
        return Message(MessageCode::PathTooLong,
                       {static_cast<double>(target.native().size()), static_cast<double>(PATH_MAX - 1)});
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS))
        return Message(MessageCode::FolderReadOnly);
    return Message(MessageCode::FileOpenFailed);
}

}  // namespace

Outcome<void> ReplaceFile(const fs::path& requested, const std::function<bool(std::ostream&)>& write) {
    return ReplaceFile(requested, write, {});
}

Outcome<void> ReplaceFile(const fs::path& requested, const std::function<bool(std::ostream&)>& write,
                          const TemporaryNameSource& temporaryNames) {
    switch (ReplaceContents(requested, write, temporaryNames)) {
        case ReplaceFileStatus::Ok:
            return {};
        case ReplaceFileStatus::OpenFailed:
            return OpenFailure(requested);
        case ReplaceFileStatus::WriteFailed:
            break;
    }
    return Message(MessageCode::FileWriteFailed);
}

std::optional<Message> RefusedTargetReason(const fs::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        if (!MayFollowLink(target, st)) return Message(MessageCode::TargetIsForeignLink);
        if (::stat(target.c_str(), &st) != 0) return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) return Message(MessageCode::TargetIsFolder);
    if (!S_ISREG(st.st_mode)) return Message(MessageCode::TargetIsSpecialFile);
    return std::nullopt;
}
