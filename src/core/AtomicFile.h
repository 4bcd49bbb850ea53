#pragma once
#include <filesystem>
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

// True for the names writeFileAtomically gives its temporary files.
bool isTemporaryFileName(const std::string& fileName);

// Removes the temporary files left in a folder by writes that were cut off:
// those whose program no longer runs, or that are older than any write takes.
// A write of another running program is left alone. Returns how many were
// removed.
int removeLeftoverTemporaryFiles(const std::filesystem::path& dir);

} // namespace kap
