// Reading sync.ini: an account, no account, and a file that is there but cannot be read are
// three different answers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "caldav/sync.h"
#include "tests/store/test_support.h"

namespace {

// The three answers a lookup of sync.ini can give. Each case names one, and the loop checks
// has_value, noRow and failed against it, so exactly one of the three must hold for every case.
enum class Expect { Account, None, Broken };

TEST(SyncAccountFile, NoneAndBrokenAreDifferentAnswers) {
    // The account that every Expect::Account case must yield. The CR LF case writes the same url
    // and user in a different layout and must read back to these exact values.
    const std::string good = "[caldav]\nurl=https://dav.example.net/\nuser=anna\n";
    struct Case {
        const char* name;
        // make puts whatever the case needs at the path; the "no file" case leaves nothing there.
        std::function<void(const std::string& ini)> make;
        Expect expect;
    };
    const Case cases[] = {
        {"a complete file", [&](const std::string& ini) { std::ofstream(ini) << good; },
         Expect::Account},
        {"no file", [](const std::string&) {}, Expect::None},
        {"no user in it",
         [](const std::string& ini) { std::ofstream(ini) << "[caldav]\nurl=https://x.net/\n"; },
         Expect::None},
        {"a directory by that name",
         [](const std::string& ini) { ASSERT_EQ(::mkdir(ini.c_str(), 0700), 0); }, Expect::Broken},
        {"a FIFO by that name",
         [](const std::string& ini) { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); }, Expect::Broken},
        {"other sections, comments and CR LF around it",
         [](const std::string& ini) {
             // The loader must skip ';' and '#' lines, ignore user=bob in [other], strip the CR
             // and trim the spaces around the key and value, giving user anna and url without a
             // trailing space.
             std::ofstream(ini) << "; mine\r\n[other]\r\nuser=bob\r\n[caldav]\r\n"
                                   "# note\r\n url = https://dav.example.net/ \r\nuser=anna\r\n";
         },
         Expect::Account},
        // Far past any real sync.ini: refused whole, never taken for an account or none.
        {"a file of several megabytes",
         [&](const std::string& ini) {
             // 4 << 20 is 4,194,304 '#' bytes after a valid account, so only a size limit can turn
             // this into Broken.
             std::ofstream(ini) << good << std::string(std::size_t{4} << 20, '#') << "\n";
         },
         Expect::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case keeps the directory or FIFO made by one case from changing
        // the next.
        testsupport::TempDir dir;
        const std::string ini = dir.path() + "/sync.ini";
        c.make(ini);
        const store::Lookup<caldav::Account> a = caldav::loadAccount(ini);
        EXPECT_EQ(a.has_value(), c.expect == Expect::Account);
        EXPECT_EQ(a.noRow(), c.expect == Expect::None);
        EXPECT_EQ(a.failed(), c.expect == Expect::Broken);
        if (a) {
            EXPECT_EQ(a->user, "anna");
            EXPECT_EQ(a->url, "https://dav.example.net/");
        }
    }
}

TEST(SyncAccountFile, AFileWithoutReadPermissionIsBrokenNotMissing) {
    testsupport::TempDir dir;
    const std::string ini = dir.path() + "/sync.ini";
    std::ofstream(ini) << "[caldav]\nurl=https://dav.example.net/\nuser=anna\n";
    ASSERT_EQ(::chmod(ini.c_str(), 0), 0);
    // When this process can no longer read a mode 000 file, it checks the loader directly.
    if (::access(ini.c_str(), R_OK) != 0) {
        const store::Lookup<caldav::Account> a = caldav::loadAccount(ini);
        EXPECT_TRUE(a.failed());
        EXPECT_FALSE(a.noRow());
        return;
    }
    // Root reads files of mode 000: look as an ordinary user does, from a child.
    if (::geteuid() != 0) GTEST_SKIP() << "this user reads files of mode 000";
    // The child, once unprivileged, must reach the file through the directory, so that only the
    // file's own mode denies the read.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is set before the user because a process that has given up root can no longer
        // change its group. _exit skips the test framework's exit handlers in the child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        // Exits with 4 if the child can still read the file, since then the check would prove
        // nothing.
        if (::access(ini.c_str(), R_OK) == 0) ::_exit(4);
        const store::Lookup<caldav::Account> a = caldav::loadAccount(ini);
        ::_exit(a.failed() ? 0 : a.noRow() ? 1 : 2);
    }
    int status = 0;
    // The child's verdict comes back only through its exit status.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: taken for no account, 2: read anyway, 3/4: set-up";
}

}  // namespace
