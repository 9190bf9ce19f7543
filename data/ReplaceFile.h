#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

// How replacing a file's contents ended.
enum class ReplaceFileStatus {
    Ok,           // the new contents stand under the target's name
    OpenFailed,   // the file could not be created (folder missing or not writable, target is a
                  // folder or a read-only file); nothing changed
    WriteFailed,  // writing, flushing, closing or the final rename failed; the target, if it
                  // existed, is unchanged and the temporary file is removed
};

// Writes a file without putting its previous contents at risk: `write` fills a temporary file
// beside the target (same folder, so the rename cannot cross file systems), which replaces the
// target by a rename only when `write` returned true and the stream was flushed and closed
// without error. A symbolic link as target is followed, so the link stays. The permissions of
// an existing target are carried over to the new file.
ReplaceFileStatus ReplaceFile(const std::filesystem::path& target,
                              const std::function<bool(std::ostream&)>& write);
