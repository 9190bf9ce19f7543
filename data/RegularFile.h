#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "Message.h"

// A file's device and inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// How opening a file for reading ended.
enum class OpenStatus {
    Ok,
    NotFound,    // no such file: the name, a folder on its way or the target of a link is missing
    OpenFailed,  // not a regular file (folder, FIFO, device, socket), no permission, or another
                 // failure of the open
};

// A UTF-8 path as the file system's path.
std::filesystem::path PathFromUtf8(const std::string& utf8);

// Why a file could not be opened, as the program tells it when it opens a file: FileNotFound or
// FileOpenFailed; none for a file that is open.
std::optional<Message> OpenFailure(OpenStatus status);

// A regular file opened for reading, read as a stream buffer. Nothing about it can block: the
// name is opened with O_NONBLOCK, so that neither a FIFO without a writer nor a device can hang
// the open or a read, and whatever is not a regular file is closed again at once (a device is
// not even opened). A read that fails, such as one of a kernel pseudo-file that has no data yet,
// ends the input and is remembered in readFailed(). POSIX only.
class RegularFile final : public std::streambuf {
  public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    OpenStatus status() const { return status_; }

    // The file's size in bytes when it was opened (0 for a kernel pseudo-file, which tells none).
    std::uint64_t size() const { return size_; }

    // What tells the opened file apart from every other one on the machine: two names of one file
    // (links, "a" and "./a") have the same identity.
    FileIdentity identity() const { return identity_; }

    // A read failed; the input ended there.
    bool readFailed() const { return readFailed_; }

    // Closes the file; the input ends.
    void close();

  protected:
    int_type underflow() override;

  private:
    int fd_ = -1;
    OpenStatus status_ = OpenStatus::OpenFailed;
    std::uint64_t size_ = 0;
    FileIdentity identity_;
    bool readFailed_ = false;
    bool atEnd_ = false;  // a read gave no more bytes, or failed
    std::vector<char> buffer_;
};

// The first bytes of a small file such as a settings file, at most maxBytes of them (pass one more
// than the largest size accepted to tell a larger file apart); nullopt when `path` is no regular
// file that can be opened and read. Blocks no more than RegularFile does.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);
