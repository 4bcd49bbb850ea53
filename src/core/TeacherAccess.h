#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Who may see the whole class (the class screen and the reports).
//
// The rule comes only from the computer's configuration files, never from
// the user's own (a pupil could write one): /etc/xdg/kaperon6/kaperon6.conf
// first, then those of $XDG_CONFIG_DIRS. In [General] (or before any
// section):
//   teachers=GROUP           only members of that group (primary or
//                            supplementary) see "クラスの成績" and may run
//                            the reports;
//   teacher_password=HASH    the button asks for the teacher password, the
//                            reports ask for it on the terminal. HASH is a
//                            crypt(3) string made by
//                            "kaperon6 --set-teacher-password" (yescrypt,
//                            with its own random salt); the password itself
//                            is stored nowhere.
// The first file that names either key decides; where a file names both, the
// group wins. With neither, everyone sees the class (a single home computer).
namespace kap {

struct TeacherAccess {
    enum class Rule { Open, Group, Password };
    Rule rule = Rule::Open;
    std::string group;        // Rule::Group
    std::string passwordHash; // Rule::Password
};

// The rule one configuration file's text names, if any.
std::optional<TeacherAccess> teacherAccessInConfig(const std::string& text);

// The rule of the first of the files (in order) that names one; Open when
// none does or none can be read.
TeacherAccess teacherAccessIn(const std::vector<std::filesystem::path>& files);

// The computer's configuration files, in the order they are read: the
// system's own place first, then $XDG_CONFIG_DIRS's, never the user's file.
std::vector<std::filesystem::path> systemConfigFiles();

// teacherAccessIn(systemConfigFiles()).
TeacherAccess teacherAccess();

// True when the program runs as a member of the group (its primary group or
// one of its supplementary groups). False for a group that does not exist.
bool runsInGroup(const std::string& group);

// True when the class may be shown without asking: Open, or Group and the
// program runs in that group. (Password: only after the password.)
bool classOpenWithoutPassword(const TeacherAccess& a);

// A crypt(3) hash of the password with a fresh random salt (yescrypt);
// empty when none can be made.
std::string hashTeacherPassword(const std::string& password);

// True when the password gives the hash; the comparison takes the same time
// wherever the two differ.
bool teacherPasswordMatches(const std::string& password, const std::string& hash);

// kaperon6 --set-teacher-password: asks for a password twice (without echo
// on a terminal; one a line from `in` otherwise) and writes the line to put
// in the computer's configuration file to `out`, what to do to `err`.
// 0 when written; 1 when the two differ, the password is empty or no hash
// can be made.
int runSetTeacherPassword(std::istream& in, std::ostream& out, std::ostream& err);

// Reads a password from the terminal without echo after a prompt on it;
// nullopt without a terminal.
std::optional<std::string> readPasswordFromTerminal(const std::string& prompt);

} // namespace kap
