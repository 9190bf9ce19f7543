#include "RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes fetched by one read.
constexpr std::size_t kReadChunk = 64 * 1024;

bool IsNotFound(int error) {
    return error == ENOENT || error == ENOTDIR;
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path) {
    // A look at the name first, so that a device is never opened (opening one can have effects
    // of its own); the check that counts is the one on the opened file below.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        status_ = IsNotFound(errno) ? OpenStatus::NotFound : OpenStatus::OpenFailed;
        return;
    }
    if (!S_ISREG(st.st_mode)) return;

    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        status_ = IsNotFound(errno) ? OpenStatus::NotFound : OpenStatus::OpenFailed;
        return;
    }
    // The name may have been given to something else since the look above.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return;
    }
    // O_NONBLOCK stays set: it changes nothing for a file on a disk, and it keeps a read of a
    // kernel pseudo-file that waits for data from blocking.
    buffer_.resize(kReadChunk);
    size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    identity_ = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    status_ = OpenStatus::Ok;
}

RegularFile::~RegularFile() {
    close();
}

void RegularFile::close() {
    if (fd_ >= 0) ::close(fd_);  // read-only: closing cannot lose anything
    fd_ = -1;
    setg(nullptr, nullptr, nullptr);
}

RegularFile::int_type RegularFile::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The end, once met, stays: a reader that asks again and again past the end of a short
    // file costs no further system calls.
    if (fd_ < 0 || atEnd_) return traits_type::eof();
    ssize_t n = 0;
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        if (n < 0) readFailed_ = true;
        atEnd_ = true;
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    RegularFile file(path);
    if (file.status() != OpenStatus::Ok) return std::nullopt;
    std::string bytes;
    while (bytes.size() < maxBytes) {
        const auto c = file.sbumpc();
        if (c == std::streambuf::traits_type::eof()) break;
        bytes.push_back(std::streambuf::traits_type::to_char_type(c));
    }
    if (file.readFailed()) return std::nullopt;
    return bytes;
}

std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::optional<Message> OpenFailure(OpenStatus status) {
    switch (status) {
        case OpenStatus::Ok:
            return std::nullopt;
        case OpenStatus::NotFound:
            return Message(MessageCode::FileNotFound);
        case OpenStatus::OpenFailed:
            return Message(MessageCode::FileOpenFailed);
    }
    return Message(MessageCode::FileOpenFailed);
}
