#pragma once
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

// A read-modify-write of one file. Reads the target as it is now (nullopt
// when nothing is there; a link or another special file reads as empty, and
// is never followed) and writes what `make` returns from it, as
// writeFileAtomically does; `make` returning nullopt writes nothing (false).
// Between the read and the rename the target is locked against other such
// updates where the folder supports locks: a second update waits (a moment at
// most) and then reads the file the first one wrote. Where no lock can be
// taken the update goes on without one.
bool updateFileAtomically(const std::filesystem::path& target,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make);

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

} // namespace kap
