#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "Message.h"

// Writes a file without putting its previous contents at risk, POSIX only: `write` fills a
// temporary file beside the target (same folder, so the rename cannot cross file systems), which
// replaces the target by a rename only when `write` returned true and the stream was written,
// synced to the disk and closed without error; the folder is synced after the rename.
//
// The temporary file gets a new unpredictable name, created exclusively (never through a link
// or over an existing file, so that nobody can plant anything at it), readable by the user alone
// until it is complete, and then the target's mode, owner and group as far as the user may set
// them (a new file: the mode that the umask leaves of 0666). Its name is the target's name, cut
// where needed so that it fits whenever the target's name fits (".NAME.XXXXXXXXXXXX.tmp"). Temporary
// files that a crashed save left behind never stand in the way of a later save, and a successful
// save removes those of its target: regular files of the user at the target's temporary names
// that no save in progress holds (a save keeps its temporary file locked), never through a link.
//
// An existing target is replaced only when it is a regular file that has a write permission bit
// and that the user may write. A symbolic link as target is followed, so the link stays, except
// a link that another user may have planted: in a folder that anybody may write to and that has
// the sticky bit (such as /tmp), a link owned neither by the user nor by the folder's owner is
// not followed and the save fails (the rule of the kernel's protected_symlinks).
//
// Done when the new contents stand under the target's name. Otherwise, when the file could not be
// created (folder missing or not writable, target is a folder or a special file, a file marked
// read-only or one that the user may not write, a link that may not be followed), nothing changed
// and the message is FileOpenFailed, or with the cause where it is one that the user can mend:
// FileNameTooLong (longer than the folder takes), PathTooLong (longer than the system takes),
// FolderReadOnly (a folder that may not be written, also on a read-only file system). When writing,
// flushing, syncing, closing or the final rename failed, the target, if it existed, is unchanged,
// the temporary file is removed, and the message is FileWriteFailed; also when the folder cannot be
// synced after the rename: the new contents then stand, but might not survive a power cut.
Outcome<void> ReplaceFile(const std::filesystem::path& target,
                          const std::function<bool(std::ostream&)>& write);

// The name to try for the temporary file at the given attempt (0, 1, …), given the target's file
// name: tests plant links and files at the names that a save will try.
using TemporaryNameSource = std::function<std::string(const std::string& targetName, int attempt)>;

Outcome<void> ReplaceFile(const std::filesystem::path& target,
                          const std::function<bool(std::ostream&)>& write,
                          const TemporaryNameSource& temporaryNames);

// Why a save to `target` is refused on principle, worded as the end of a sentence that starts with
// the target's name: TargetIsFolder, TargetIsSpecialFile (a device, a FIFO or a socket), or
// TargetIsForeignLink (a link that another user may have planted in a shared folder, the rule
// above). None for any other target.
std::optional<Message> RefusedTargetReason(const std::filesystem::path& target);
