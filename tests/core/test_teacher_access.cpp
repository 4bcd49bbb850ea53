// Who may see the whole class: the rule read from the computer's
// configuration files only, group membership, and the teacher password's
// salted hash and the command that makes it.
#include "core/TeacherAccess.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using kap::TeacherAccess;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    // Keeps any previous value before overwriting, so the destructor can put it back.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Restores the old value, or unsets the variable if it had none, so the XDG settings do not
    // leak into later tests.
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. String literals do.
    const char* name_;
    std::optional<std::string> old_;
};

std::string primaryGroup() {
    // The name of the effective group ID. It is empty when no group entry exists, which
    // GroupMembership asserts against before using it.
    const group* g = ::getgrgid(::getegid());
    return g ? g->gr_name : std::string();
}

fs::path tempDir(const std::string& what) {
    // The process ID in the name keeps parallel test processes apart. remove_all clears what an
    // earlier aborted run left behind.
    const fs::path p = fs::temp_directory_path() / ("kap-teacher-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void writeConfig(const fs::path& dir, const std::string& text) {
    fs::create_directories(dir / "kaperon6");
    // The kaperon6/kaperon6.conf layout matches each path that systemConfigFiles lists. Binary
    // mode writes the CR and BOM bytes unchanged.
    std::ofstream(dir / "kaperon6" / "kaperon6.conf", std::ios::binary) << text;
}

} // namespace

// The cases show the parsing rules. A byte-order mark, CR line ends, spaces and quotes around the
// value are tolerated. Keys count outside any section or under a General header in any letter
// case, as the last case shows. Commented or empty values give no rule. A group named anywhere in
// the text wins over a password.
TEST(TeacherAccess, TheRuleAConfigurationFileNames) {
    const struct {
        const char* text;
        std::optional<TeacherAccess::Rule> rule;
        const char* value;
    } cases[] = {
        {"teachers=staff\n", TeacherAccess::Rule::Group, "staff"},
        {"[General]\r\nteachers = \"staff\" \r\n", TeacherAccess::Rule::Group, "staff"},
        {"[General]\nteacher_password=$y$j9T$abc$def\n", TeacherAccess::Rule::Password, "$y$j9T$abc$def"},
        {"teacher_password=$y$x$y$z\nteachers=staff\n", TeacherAccess::Rule::Group, "staff"}, // the group wins
        {"\xEF\xBB\xBFteachers=staff\r\n", TeacherAccess::Rule::Group, "staff"}, // as an editor saves it
        {"workdir=/srv/kaperon6\n", std::nullopt, ""},
        {"[Other]\nteachers=staff\n", std::nullopt, ""},
        {"# teachers=staff\n; teacher_password=x\n", std::nullopt, ""},
        {"teachers=\nteacher_password=\n", std::nullopt, ""},
        {"[General]\nworkdir=/x\n[Later]\nteachers=late\n[general]\nteachers=staff\n", TeacherAccess::Rule::Group, "staff"},
    };
    for (const auto& c : cases) {
        const std::optional<TeacherAccess> a = kap::teacherAccessInConfig(c.text);
        ASSERT_EQ(a.has_value(), c.rule.has_value()) << c.text;
        if (!a) continue;
        EXPECT_EQ(a->rule, *c.rule) << c.text;
        // Compares whichever field the found rule uses.
        EXPECT_EQ(a->rule == TeacherAccess::Rule::Group ? a->group : a->passwordHash, c.value) << c.text;
    }
}

// Only the computer's files count, the system's own place first; the user's
// own file is never read, even where $XDG_CONFIG_DIRS names its folder.
TEST(TeacherAccess, OnlyTheComputersFilesInOrder) {
    const fs::path user = tempDir("user"), a = tempDir("a"), b = tempDir("b");
    EnvVar home("XDG_CONFIG_HOME", user.string());
    // The user's folder is placed between the two system folders, and the expected list must still
    // leave it out.
    EnvVar dirs("XDG_CONFIG_DIRS", a.string() + ":" + user.string() + ":" + b.string());
    EXPECT_EQ(kap::systemConfigFiles(),
              (std::vector<fs::path>{"/etc/xdg/kaperon6/kaperon6.conf", a / "kaperon6" / "kaperon6.conf",
                                     b / "kaperon6" / "kaperon6.conf"}));
    writeConfig(user, "teachers=pupils-own\n");
    // The only rule lies in the user's file, so access stays Open.
    EXPECT_EQ(kap::teacherAccessIn(kap::systemConfigFiles()).rule, TeacherAccess::Rule::Open);
    writeConfig(b, "teacher_password=$y$b\n");
    // A file without a rule does not stop the search, so b's password applies.
    writeConfig(a, "workdir=/srv/kaperon6\n");
    TeacherAccess t = kap::teacherAccessIn(kap::systemConfigFiles());
    EXPECT_EQ(t.rule, TeacherAccess::Rule::Password);
    EXPECT_EQ(t.passwordHash, "$y$b");
    // Once the earlier file a names a group, a's rule is the one taken.
    writeConfig(a, "teachers=staff\n");
    t = kap::teacherAccessIn(kap::systemConfigFiles());
    EXPECT_EQ(t.rule, TeacherAccess::Rule::Group);
    EXPECT_EQ(t.group, "staff");
    for (const fs::path& p : {user, a, b}) fs::remove_all(p);
}

TEST(TeacherAccess, GroupMembership) {
    ASSERT_FALSE(primaryGroup().empty());
    EXPECT_TRUE(kap::runsInGroup(primaryGroup()));
    EXPECT_FALSE(kap::runsInGroup("kap-no-such-group"));
    EXPECT_FALSE(kap::runsInGroup(""));
    // Open needs no password and Group only when the process is a member. Password never opens the
    // class without one.
    EXPECT_TRUE(kap::classOpenWithoutPassword({TeacherAccess::Rule::Open, "", ""}));
    EXPECT_TRUE(kap::classOpenWithoutPassword({TeacherAccess::Rule::Group, primaryGroup(), ""}));
    EXPECT_FALSE(kap::classOpenWithoutPassword({TeacherAccess::Rule::Group, "kap-no-such-group", ""}));
    EXPECT_FALSE(kap::classOpenWithoutPassword({TeacherAccess::Rule::Password, "", "$y$x"}));
}

TEST(TeacherAccess, PasswordHashIsSaltedAndChecked) {
    const std::string password = "先生 no.1";
    const std::string hash = kap::hashTeacherPassword(password);
    // rfind with position 0 is a prefix test for the "$y$" form. The checks after it make sure no
    // part of the password appears in the hash.
    ASSERT_EQ(hash.rfind("$y$", 0), 0u) << hash;
    EXPECT_EQ(hash.find(password), std::string::npos);
    EXPECT_EQ(hash.find("no.1"), std::string::npos);
    // Two hashes of one password differ because each call salts afresh, yet each one still
    // matches.
    EXPECT_NE(kap::hashTeacherPassword(password), hash); // a fresh salt every time
    EXPECT_TRUE(kap::teacherPasswordMatches(password, hash));
    for (const std::string wrong : {"", "先生 no.2", "先生 no.1 ", "先生"})
        EXPECT_FALSE(kap::teacherPasswordMatches(wrong, hash)) << wrong;
    EXPECT_FALSE(kap::teacherPasswordMatches(password, ""));
    EXPECT_FALSE(kap::teacherPasswordMatches(password, "*"));
    // A hash missing its last character must fail rather than match partly.
    EXPECT_FALSE(kap::teacherPasswordMatches(password, hash.substr(0, hash.size() - 1)));
}

// Two typed lines are compared, with CR ignored. A mismatch, an empty password or a missing second
// line returns 1, reports to err and prints nothing. Success prints one teacher_password line
// whose hash parses back under [General] and matches the typed password.
TEST(TeacherAccess, SetPasswordCommand) {
    const struct {
        const char* typed;
        int rc;
        const char* told;
    } cases[] = {
        {"sensei\nsensei\n", 0, "Put this line under [General] in /etc/xdg/kaperon6/kaperon6.conf"},
        {"sensei\r\nsensei\r\n", 0, "Put this line"},
        {"sensei\nsensie\n", 1, "kaperon6: the two passwords differ; nothing changed\n"},
        {"\n\n", 1, "kaperon6: no password given; nothing changed\n"},
        {"sensei\n", 1, "kaperon6: no password given; nothing changed\n"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.typed);
        std::ostringstream out, err;
        EXPECT_EQ(kap::runSetTeacherPassword(in, out, err), c.rc) << c.typed;
        // A prefix test, so a case need list only the start of the message.
        EXPECT_EQ(err.str().rfind(c.told, 0), 0u) << err.str();
        if (c.rc != 0) {
            EXPECT_EQ(out.str(), "");
            continue;
        }
        const std::string line = out.str();
        ASSERT_EQ(line.rfind("teacher_password=$y$", 0), 0u) << line;
        ASSERT_EQ(line.back(), '\n');
        EXPECT_EQ(line.find("sensei"), std::string::npos);
        // The round trip proves the printed line can be pasted into the configuration as printed.
        const std::optional<TeacherAccess> a = kap::teacherAccessInConfig("[General]\n" + line);
        ASSERT_TRUE(a);
        EXPECT_TRUE(kap::teacherPasswordMatches("sensei", a->passwordHash));
    }
}
