#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/AppState.h"
#include "core/AtomicFile.h"
#include "core/Workdir.h"

// The pupil record files (syo6a/<number>6a.txt) and the layout setting
// (pas6a/kaizoudo.txt).
//
// A record file is CP932 text with CR LF after every line, in the layout
// the catalogue gives (src/core/UnitCatalogue.h, kRecordSteps; 159 lines
// with today's sixteen units):
//   the pupil's name, the whole line
//   the pairs of the first generation's units in record order, Attempts(i)
//   then Corrects(i) for every stored slot i
//   QuestionCountOption
//   ColourScheme
//   the pairs of each later generation's units in the same way
// Numbers are written in print form (" 12 ", " 0 "). A record written before
// a generation existed ends before its pairs: it reads whole and is
// lengthened at its next save. Values after the last ones this version knows
// were written by a newer version: a save keeps them as they are (what is
// there and is not values is damage, which a save cuts off).
//
// Strings passed in and out are UTF-8. Every write goes to a temporary file
// in the same folder and is renamed over the old file, so a failed or
// interrupted save never leaves a cut record behind.
namespace kap {

// True when the typed number can name a record file inside syo6a: not empty
// or blank, no path separators, no "..", no control characters, no
// characters outside CP932 or reserved in Windows file names (<>:"|?*), and
// at most 247 bytes (UTF-8), so the record's lock folders' names
// (".lock-" + number + "6a") stay within 255 bytes. Numbers are otherwise
// used as typed: "05" and "5" are different records.
bool isValidRecordNumber(const std::string& number);
// True when the number is too long to be a record's number (whatever else).
bool isTooLongRecordNumber(const std::string& number);

// True when a name can be stored on the first line of a record: not empty,
// every character in CP932 and read back from the file as the same
// character (not "¥" nor "〜"), no line breaks or other control characters.
// Commas are fine: the name is read back as the whole line.
bool isStorableName(const std::string& name);

// The first character of a name that keeps it from being stored (UTF-8), to
// name it to the pupil; "\n" for a line break or another control character;
// empty when every character can be stored.
std::string unstorableCharacter(const std::string& name);

// A typed record number without the spaces (half- or full-width) around it:
// " 5", "5 " and "5" are one record.
std::string trimmedRecordNumber(const std::string& typed);

// root / (".save-" + number + "6a"): the lock folder a save of the record
// holds from its read to its rename.
std::filesystem::path saveLockPath(const Workdir& wd, const std::string& number);

// syo6a / (number + "6a.txt"). Only meaningful for valid numbers.
std::filesystem::path recordPath(const Workdir& wd, const std::string& number);

// The number is valid and something exists under its file name. Whether the
// file reads does not matter: a damaged record still exists and must not be
// replaced by a new empty one.
bool recordExists(const Workdir& wd, const std::string& number);

// What lies under a record's file name in syo6a. Only a plain file is read
// as a record; a link (even one to a record) or any other special file reads
// as an empty, damaged record; a folder cannot be used at all.
enum class RecordEntry { None, File, Folder, Other };
RecordEntry recordEntry(const Workdir& wd, const std::string& number);

// The name on the first line of the record, or nullopt when the number is
// invalid or the file is missing, a folder or cannot be opened. An empty
// file, a link or a special file gives an empty name. Bytes that are not
// CP932 and control characters read as '?'.
std::optional<std::string> readRecordName(const Workdir& wd, const std::string& number);

// Writes the record of that number and name from st's counters and settings.
// False (and the old file untouched) when the number is invalid, the name
// cannot be stored or the write fails.
bool writeNewRecord(const Workdir& wd, const std::string& number, const std::string& name,
           const AppState& st);

// Saves the record of st.PupilNumber: reads the record as it is on disk now
// and writes, in one atomic update, the counts on disk plus what this session
// counted since the record was read or last saved (st.Stats less
// st.LoadedStats; at most the counters' limit), st.PupilName and st's two
// settings. So two programs learning with one record, on one computer or two,
// with or without a lock, end with both sessions' counts. Values a damaged
// record lacks count as st.LoadedStats. Afterwards st.Stats and
// st.LoadedStats hold the merged counts.
//
// A record that is no longer there (deleted by another program meanwhile) is
// written anew with this session's name, settings and only the counts made
// since (the deleted counts are not brought back); that is Recreated.
// Failed when the number is invalid, the name cannot be written or the write
// fails; st is then unchanged, so the next save tries again.
//
// On a school's file server: only one save of a record runs at a time, on
// any computer (the save holds the record's save lock, saveLockPath); a
// record is taken as deleted only when its absence is confirmed; a rename
// the server refuses while the record is open elsewhere is tried again for
// a while. So this can take seconds: run it off the window's thread. why,
// when given, says why a save failed.
enum class SaveResult { Saved, Recreated, Failed };
// whileLocked, when given, runs right after the record was written, with
// the record's save lock still held (the learning history is written there).
SaveResult saveRecordMerging(const Workdir& wd, AppState& st, UpdateError* why = nullptr,
                             const std::function<void()>& whileLocked = {});
// The same; true unless Failed.
bool saveRecord(const Workdir& wd, AppState& st);

// Reads the record of that number into st: the name (whole first line), then
// the values in file order, separated by line ends or commas, spaces around a
// value ignored. Reading stops at the first damage (end of file, an empty
// value, text, a value outside 16 bits) and every value not read keeps what
// st held. Settings outside their range (QuestionCountOption 0..2,
// ColourScheme 0..8) read as 0, negative counters as 0. st.LoadedStats
// becomes what st.Stats holds then. Never throws.
void loadRecord(const Workdir& wd, const std::string& number, AppState& st);

// loadRecord that tells how the reading went: Missing when nothing was read
// (invalid number, nothing or a folder there, the file cannot be opened);
// Damaged when the reading stopped early (an empty file, a link, a cut file,
// text or an out-of-range value). A file that ends where a generation of the
// layout ends (written before the later units existed) is Whole, and so is
// one going on after the last known value (written by a newer version).
enum class RecordReading { Missing, Whole, Damaged };
RecordReading readRecord(const Workdir& wd, const std::string& number, AppState& st);

// The same readings and the save's merge on a record's bytes, with no file
// touched (what the functions above do between their read and write).
RecordReading readRecordFromBytes(const std::string& bytes, AppState& st);
std::string recordNameFromBytes(const std::string& bytes);
// The bytes a save writes over `onDisk` (nullopt: no record there): the
// counts there plus st's since st.LoadedStats, st's name and settings;
// merged gets st with the merged counts. nullopt when the name cannot be
// written.
std::optional<std::string> mergedRecordBytes(const std::optional<std::string>& onDisk, const AppState& st,
                                             AppState& merged);

// Makes sure the built-in record 123 exists: when nothing exists under its
// file name it is created with the name "*" from st (zeros at start-up).
void ensureBuiltInRecord(const Workdir& wd, const AppState& st);

// The layout setting: 1 or 2 as read; any other value, text or an empty file
// gives 1. A missing file is created once with the text "2"; if that fails
// the result is 2 and nothing is retried.
int16_t readLayoutSetting(const Workdir& wd);

// Rewrites pas6a/kaizoudo.txt with the mode in print form.
bool writeLayoutSetting(const Workdir& wd, int mode);

// Removes the record file of a valid number (a link goes without what it
// points to). False when the number is invalid, nothing or a folder is
// there, or the removal fails.
bool deleteRecord(const Workdir& wd, const std::string& number);

namespace test_hooks {
// When set, every file write fails right after the temporary file has been
// written and synced, as a crash at the worst moment would; the temporary is
// removed and the old file is left as it was.
void setFailAfterTempWriteForTests(bool fail);
} // namespace test_hooks

} // namespace kap
