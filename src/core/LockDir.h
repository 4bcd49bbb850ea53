#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// Locks that hold between the computers of a school on any file server.
//
// A lock is a folder: making a folder is atomic between all clients of
// every server we met (SMB through any client, NFS, a local disk), where an
// exclusively created file is not (through a FUSE SMB client two computers
// both "create" the same new file) and byte-range locks often do not pass
// from one computer to another at all. Inside the folder a small text file,
// "holder", says who holds the lock:
//
//   computer=PC-07
//   machine=<the computer's machine id>
//   pid=1234
//   time=<seconds since 1970 when taken or refreshed>
//   token=<random, names this one taking of the lock>
//
// A lock is stale, and taken over, when its holder is on this computer and
// its process is gone, or when neither the holder file nor the folder has
// changed for the lock's stale age (judged by the file's modification time
// against this computer's clock, so the computers' clocks must agree within
// that age less the refresh period). A holder that keeps a lock for long
// refreshes it (rewrites the holder file) well within that age.
namespace kap::lockdir {

struct Holder {
    std::string computer; // shown to pupils; may be empty
    std::string machine;
    std::string token;
    long pid = 0;
    long long time = 0;
};

enum class Outcome {
    Taken,       // ours now
    Held,        // another program holds it (holder filled where known)
    Unavailable, // no lock can be made here (no such folder, no permission, ...)
};

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    Holder holder;       // for Held
    int error = 0;       // for Unavailable: the errno
};

// Tries once, without waiting: takes the lock at `dir` under `token`, or
// takes over a stale one. `staleAfter` is the age after which a lock that
// was not refreshed counts as abandoned.
Attempt tryTake(const std::filesystem::path& dir, const std::string& token, std::chrono::seconds staleAfter);

// Rewrites the holder file with the time now. False when the lock is no
// longer ours (taken over, removed): then nothing is written.
bool refresh(const std::filesystem::path& dir, const std::string& token);

// Removes the lock when it is still ours.
void release(const std::filesystem::path& dir, const std::string& token);

// The holder of the lock at `dir` and whether it is live (not stale);
// nullopt when there is no lock.
struct Seen {
    Holder holder;
    bool live = false;
};
std::optional<Seen> look(const std::filesystem::path& dir, std::chrono::seconds staleAfter);

// A stale lock taken over is moved aside to "<lock>.stale-<its token>" and
// left there, so that no other program finding the same lock stale moves
// the new one. Removes those in `folder` older than `olderThan`; how many.
int removeTombstones(const std::filesystem::path& folder, std::chrono::seconds olderThan);

// A token no other taking of a lock has: process, time and random bits.
std::string newToken();

// This computer: its host name ("?" when none) and machine id (may be empty).
std::string computerName();
std::string machineId();

// The name cleaned for showing: printable text of at most 64 bytes, cut at
// a line end, never inside a UTF-8 character.
std::string cleanComputerName(const std::string& raw);

} // namespace kap::lockdir
