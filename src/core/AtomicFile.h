#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// Whole-file writes that never leave a cut file behind, and the clean-up of
// the temporary files a killed program leaves.
namespace kap {

// Writes the bytes to a temporary file in the target's folder
// (".kap-<process>-<n>.tmp"), syncs it and renames it over the target.
// When the target is a plain file its permission bits pass to the new file,
// and its group (and owner, when the process may change owners) as well, so a
// private record stays private and a shared one stays shared. A new file gets
// the usual permissions of a new file (0666 less the umask). A target the
// user cannot write is left alone. False when anything fails; the temporary
// file is then removed and the target is as it was.
bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes);

// Why an update failed.
enum class UpdateError {
    None,
    Busy,       // other updates, or the server refusing for a passing reason, for too long
    Denied,     // no permission, a read-only folder
    NoSpace,    // the disk or the quota is full
    Unreadable, // the file is there but could not be read
    Other,
};

// How long an update's lock may be held before another program takes it
// over as abandoned (an update takes milliseconds, or seconds on a slow
// server).
inline constexpr std::chrono::seconds kUpdateLockStale{60};

// A read-modify-write of one file, safe between programs on many computers
// sharing a file server:
// - Only one update of the file runs at a time: the update holds the lock
//   folder `lockDir` (see LockDir.h) from the read to the rename; another
//   update waits for it. An empty lockDir: no lock.
// - The file is read as it is now (readConfirmed): a passing "no such file"
//   is never taken for a missing file. `make` gets the bytes, or nullopt
//   when the file is confirmed absent; what it returns is written as
//   writeFileAtomically does; nullopt writes nothing (false).
// - A file written where none was never replaces a file that appeared
//   meanwhile: that one is read and `make` called again.
// - Where the folder's client replaces a file by deleting it first (SMB
//   through FUSE), the file is rewritten in place instead, so it is never
//   missing; the old content is written back if that write fails.
// - A rename the server refuses for a passing reason (the file open on
//   another computer) is tried again with growing pauses for a while; the
//   old file is never removed first, so it is there at every moment.
// This can take seconds on a slow server: run it off the window's thread.
bool updateFileAtomically(const std::filesystem::path& target,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make,
                          const std::filesystem::path& lockDir, UpdateError* why = nullptr);

// Reads a file, telling a passing refusal from a missing file: "no such
// file" counts only when the file is still not there, nor in its folder's
// listing, after looking again twice over a few tenths of a second; other
// passing refusals are tried again until `patience` runs out. A link or a
// special file reads as empty (never followed).
struct FileRead {
    enum Kind { Bytes, Absent, Error } kind = Error;
    std::string bytes;
    int error = 0; // for Error: the errno
};
FileRead readConfirmed(const std::filesystem::path& target, std::chrono::milliseconds patience);

// True when the file's name is in its folder's listing.
bool isListedInFolder(const std::filesystem::path& file);

// A file just made in `dir` whose group may write there (a class's shared
// folder) takes the folder's group, where the process may give it, and the
// group's read and write bits, whatever the umask.
void shareWithFolderGroup(int fd, const std::filesystem::path& dir);

// A folder just made: the same from the folder it was made in (plus the
// group's search bit).
void shareFolderWithParentGroup(const std::filesystem::path& folder);

// True for the names writeFileAtomically gives its temporary files.
bool isTemporaryFileName(const std::string& fileName);

// Removes the temporary files left in a folder by writes that were cut off:
// those whose program no longer runs, or that are older than any write takes.
// A write of another running program is left alone. Returns how many were
// removed.
int removeLeftoverTemporaryFiles(const std::filesystem::path& dir);

namespace test_hooks {
// The next `count` opens of a file for reading by an update or a record
// read fail with `error`, as a server's passing "no such file" right after
// another computer replaced the file.
void failReadsForTests(int count, int error);
// The next `count` renames over an existing file are refused (EBUSY, then
// EEXIST), as a server refuses while the file is open on another computer.
void refuseRenamesForTests(int count);
// 1: updates rewrite files in place, as in a folder whose client replaces
// files by deleting them first; 0: they rename; -1: as the folder asks.
void rewriteInPlaceForTests(int mode);
} // namespace test_hooks

} // namespace kap
