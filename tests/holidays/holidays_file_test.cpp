// holidays.json as a file: absent, unusable for a named reason, or read; every hostile kind of
// file is refused at once and cheaply. Each case runs in a child process under a watchdog
// that also bounds its memory, and the test checks its time and peak memory itself.
#include "holidays/holidays_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "holidays/holidays_json.h"
#include "tests/support/bounded_run.h"

namespace {

namespace fs = std::filesystem;
using holidays::FileYears;

// A holidays.json of whole years (as many as the cap holds), padded to `bytes`.
std::string validText(std::size_t bytes) {
    std::string text = "{";
    for (int year = 1000; text.size() + 2000 < std::min(bytes, holidays::kMaxFileBytes); ++year) {
        if (year > 1000) text += ",";
        text += "\"" + std::to_string(year) + "\": [";
        for (int i = 0; i < 28 && text.size() + 80 < bytes; ++i) {
            char day[96];
            std::snprintf(day, sizeof day,
                          "%s{\"date\": \"%d-01-%02d\", \"kind\": \"off\", \"name\": \"春节\"}",
                          i ? ", " : "", year, i + 1);
            text += day;
        }
        text += "]";
    }
    text += "}";
    // Padded with blanks, which JSON allows after the object: past the cap it stays valid.
    text.resize(bytes - 1, ' ');
    return text + "\n";
}

// The same shape with a different name on every day.
std::string distinctNames(int count) {
    std::string text = "{\"2100\": [";
    for (int i = 0; i < count; ++i) {
        char day[96];
        std::snprintf(day, sizeof day,
                      "%s{\"date\": \"2100-01-01\", \"kind\": \"off\", \"name\": \"N%06d\"}",
                      i ? ", " : "", i);
        text += day;
    }
    return text + "]}";
}

class HolidaysFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/holidays-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::chmod(dir_.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(dir_); }
    [[nodiscard]] std::string path() const { return dir_ + "/holidays.json"; }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    std::string dir_;
};

// What a read came to, as one line the child hands back.
std::string describe(const FileYears& f) {
    switch (f.state) {
        case FileYears::State::Absent:
            return "absent";
        case FileYears::State::Read:
            return "read " + std::to_string(f.years.size());
        case FileYears::State::Refused:
            break;
    }
    return "refused " + f.problem;
}

TEST_F(HolidaysFileTest, HostileFilesAreRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string expected;  // the start of describe()
        bool asNobody = false;
    };
    const std::string valid =
        R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": "元旦"}]})";
    const Case cases[] = {
        {"absent", [] {}, "absent"},
        {"valid", [&] { write(valid); }, "read 1"},
        {"valid at the cap", [&] { write(validText(holidays::kMaxFileBytes)); }, "read "},
        {"one byte over the cap", [&] { write(validText(holidays::kMaxFileBytes + 1)); },
         "refused holidays.json is larger than 256 KB"},
        {"39 MB of valid days", [&] { write(validText(std::size_t{39} << 20)); },
         "refused holidays.json is larger than 256 KB"},
        {"70 000 distinct names", [&] { write(distinctNames(70000)); },
         "refused holidays.json is larger than 256 KB"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path().c_str(), 0644), 0); },
         "refused holidays.json is not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path()); },
         "refused holidays.json is not a regular file"},
        {"a link to a valid file",
         [&] {
             std::ofstream(dir_ + "/real.json") << valid;
             fs::create_symlink(dir_ + "/real.json", path());
         },
         "refused holidays.json is not a regular file"},
        {"a folder", [&] { fs::create_directory(path()); },
         "refused holidays.json is not a regular file"},
        {"a control character in a name",
         [&] {
             write(
                 R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": "\u001b]2;x\u0007"}]})");
         },
         "refused holidays.json: the name of 2027-01-01 holds a control character"},
        {"unreadable",
         [&] {
             write(valid);
             ::chmod(path().c_str(), 0);
         },
         "refused holidays.json cannot be read: Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path());
        fs::remove_all(dir_ + "/real.json");
        c.make();
        const std::string file = path();
        const bool asNobody = c.asNobody;
        const testsupport::BoundedRun run = testsupport::runBounded(
            [file, asNobody] {
                // Permissions do not bind root, so the unreadable case reads as nobody.
                if (asNobody && ::geteuid() == 0) {
                    const passwd* nobody = ::getpwnam("nobody");
                    if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                        return std::string("cannot drop root");
                }
                return describe(holidays::readHolidaysFile(file));
            },
            std::chrono::seconds(10), 1024);
        ASSERT_TRUE(run.finished) << "the watchdog had to stop the read";
        EXPECT_TRUE(run.exitedCleanly);
        EXPECT_TRUE(run.answer.starts_with(c.expected)) << run.answer;
        EXPECT_LT(run.seconds, 2.0);
        EXPECT_LT(run.peakKb, testsupport::memoryBoundKb(64L * 1024));
    }
}

// Absent is no error, and a refused file leaves the table as it was, with the reason given.
TEST_F(HolidaysFileTest, LoadingKeepsTheTableAndNamesTheProblem) {
    cal::HolidayCalendar table;
    EXPECT_TRUE(holidays::loadInto(table, dir_ + "/").empty());
    EXPECT_EQ(table.years(), cal::HolidayCalendar::shipped().years());

    write(R"({"2027": [{"date": "2027-10-01", "kind": "off", "name": "国庆节"}]})");
    EXPECT_TRUE(holidays::loadInto(table, dir_ + "/").empty());
    EXPECT_EQ(table.restDay(2027, 10, 1).name, "国庆节");

    cal::HolidayCalendar fresh;
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0644), 0);
    fs::remove(path());
    fs::create_symlink(dir_ + "/fifo", path());
    const std::vector<std::string> problems = holidays::loadInto(fresh, dir_ + "/");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("holidays.json is not a regular file")) << problems[0];
    EXPECT_EQ(fresh.years(), cal::HolidayCalendar::shipped().years());
}

}  // namespace
