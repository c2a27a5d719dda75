// Other software on the same calendar: a Python CalDAV client (python3-caldav) and a
// terminal calendar (khal) fed by vdirsyncer. What they write survives the program's
// touch byte for byte, what they change is taken, and what the program writes they read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/caldav/sync_fixture.h"
#include "tests/cli/run_command.h"

namespace {

using caldav::Outcome;
using caldavtest::kPassword;
using caldavtest::kUser;

constexpr const char* kPython = "/usr/bin/python3";

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Content lines with folding undone, CR LF gone.
std::vector<std::string> unfolded(const std::string& ics) {
    std::vector<std::string> out;
    std::istringstream in(ics);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !out.empty())
            out.back() += line.substr(1);
        else if (!line.empty())
            out.push_back(line);
    }
    return out;
}

std::string propertyName(const std::string& line) {
    return line.substr(0, line.find_first_of(";:"));
}

// The lines of `before` missing from `after` (counted, so a second VALARM is not hidden by
// the first), leaving out the properties a writer may change.
std::vector<std::string> linesLost(const std::string& before, const std::string& after,
                                   const std::set<std::string>& mayChange) {
    std::map<std::string, int> have;
    for (const auto& l : unfolded(after)) ++have[l];
    std::vector<std::string> lost;
    for (const auto& l : unfolded(before)) {
        if (mayChange.count(propertyName(l))) continue;
        if (have[l]-- <= 0) lost.push_back(l);
    }
    return lost;
}

class OtherClient : public caldavtest::SyncTest {
protected:
    void SetUp() override {
        for (const char* tool : {kPython, "/usr/bin/vdirsyncer", "/usr/bin/khal"})
            if (::access(tool, X_OK) != 0)
                GTEST_SKIP() << tool << " is not installed (scripts/deps.sh installs it)";
        caldavtest::SyncTest::SetUp();
        home_ = std::make_unique<testsupport::TempDir>();
    }

    // The environment every foreign tool runs in: its own home, nothing of the user's.
    [[nodiscard]] std::string env() const {
        const std::string h = home_->path();
        return "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 TZ=Asia/Shanghai HOME=" + quoted(h) +
               " XDG_CONFIG_HOME=" + quoted(h + "/config") +
               " XDG_DATA_HOME=" + quoted(h + "/data") + " XDG_CACHE_HOME=" + quoted(h + "/cache") +
               " CALDAV_USER=" + quoted(kUser) + " CALDAV_PASSWORD=" + quoted(kPassword) + " ";
    }

    [[nodiscard]] clitest::Result run(const std::string& command) const {
        return clitest::runCommand(env() + command, home_->path() + "/err");
    }

    // The Python client on `calendar`; fails the test when it fails.
    [[nodiscard]] std::string client(const std::string& calendar, const std::string& args) const {
        const clitest::Result r = run(std::string(kPython) + " " + quoted(OTHER_CLIENT) + " " +
                                      quoted(calendar) + " " + args);
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        return r.out;
    }

    [[nodiscard]] std::string writeFile(const std::string& name, const std::string& text) const {
        std::string path = home_->path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::unique_ptr<testsupport::TempDir> home_;
};

// A meeting as a full-featured client writes it: another time zone, attendees, an
// attachment, two alarms.
const char* const kMeeting =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
    "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:other-client-review-1\r\nDTSTAMP:20261201T000000Z\r\n"
    "CREATED:20261201T000000Z\r\nLAST-MODIFIED:20261201T000000Z\r\n"
    "DTSTART;TZID=America/New_York:20270315T090000\r\n"
    "DTEND;TZID=America/New_York:20270315T103000\r\n"
    "SUMMARY:Quarterly review\r\n"
    "DESCRIPTION:Bring the numbers\\, and the slides.\r\n"
    "LOCATION:Room 4\\, Building B\r\n"
    "ORGANIZER;CN=Ann:mailto:ann@example.com\r\n"
    "ATTENDEE;CN=Li Wei;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED:mailto:li.wei@example.com\r\n"
    "ATTACH;FMTTYPE=application/pdf:https://files.example.com/review.pdf\r\n"
    "CATEGORIES:Work\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Quarterly review\r\nTRIGGER:-PT15M\r\n"
    "END:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20270315T120000Z\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// The program confirms or edits a reminder that came from the other client; the other
// client then finds every line of its own still there.
TEST_F(OtherClient, ConfirmingOrEditingTheirEventKeepsEverythingOfTheirs) {
    struct Case {
        const char* name;
        std::function<void(store::ReminderRecord&)> change;
        std::set<std::string> mayChange;  // beyond the stamps every writer renews
        const char* summary;              // the SUMMARY line expected afterwards
        // Lines that change as a whole: their alarm text was the old title, so it follows.
        std::map<std::string, std::string> followed;
    };
    const Case cases[] = {
        {"confirm", [](store::ReminderRecord& r) { r.txstatus = 1; }, {}, "Quarterly review", {}},
        {"edit",
         [](store::ReminderRecord& r) { r.txcontent = "Quarterly review（改）"; },
         {"SUMMARY"},
         "Quarterly review（改）",
         {{"DESCRIPTION:Quarterly review", "DESCRIPTION:Quarterly review（改）"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        caldav::Account own = account();
        own.calendar = c.name;
        ASSERT_EQ(caldav::syncOnce(p, own, kPassword).outcome, Outcome::Ok);
        const std::string calendar = calendarUrl(p);
        const std::string url = client(calendar, "save " + quoted(writeFile("in.ics", kMeeting)));
        ASSERT_FALSE(url.empty());
        const std::string before = client(calendar, "show " + quoted(url));
        ASSERT_NE(before.find("ATTENDEE"), std::string::npos) << before;

        caldav::Report r = caldav::syncOnce(p, own, kPassword);
        ASSERT_EQ(r.outcome, Outcome::Ok) << r.detail;
        ASSERT_EQ(r.received, 1);
        {
            store::DataStore db = open(p);
            auto rem = records(p).reminders.at(0);
            c.change(rem);
            ASSERT_EQ(db.updateReminder(rem), 1);
        }
        r = caldav::syncOnce(p, own, kPassword);
        ASSERT_EQ(r.outcome, Outcome::Ok) << r.detail;

        const std::string after = client(calendar, "show " + quoted(url));
        std::set<std::string> mayChange = {"DTSTAMP", "LAST-MODIFIED", "SEQUENCE"};
        mayChange.insert(c.mayChange.begin(), c.mayChange.end());
        std::string expected;
        for (std::string line : unfolded(before)) {
            if (auto f = c.followed.find(line); f != c.followed.end()) line = f->second;
            expected += line + "\n";
        }
        const auto lost = linesLost(expected, after, mayChange);
        EXPECT_TRUE(lost.empty()) << "lost " << lost.size()
                                  << " lines, the first: " << (lost.empty() ? "" : lost.front())
                                  << "\nafter:\n"
                                  << after;
        EXPECT_NE(after.find(std::string("SUMMARY:") + c.summary), std::string::npos) << after;
    }
}

// A Gregorian anniversary the other client moves (new DTSTART and RRULE) moves here too.
TEST_F(OtherClient, AnniversaryMovedByTheOtherClientIsTaken) {
    {
        store::DataStore db = open(a_);
        ASSERT_EQ(db.insertAnniversary({0, 2, "公司周年", 0, 3, 3, 0, 0}), 1);
    }
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const std::string calendar = calendarUrl(a_);
    const auto items = serverItems(calendar);
    ASSERT_EQ(items.size(), 1u);
    const std::string url = online::resolveUrl(calendar, items[0].href);
    EXPECT_EQ(client(calendar, "move " + quoted(url) + " 20270405"), "");
    const caldav::Report r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok) << r.detail;
    const auto anniversaries = records(a_).anniversaries;
    ASSERT_EQ(anniversaries.size(), 1u);
    EXPECT_EQ(anniversaries[0].jnlunar, 0);
    EXPECT_EQ(anniversaries[0].jnmonth, 4);
    EXPECT_EQ(anniversaries[0].jnday, 5);
    EXPECT_EQ(anniversaries[0].jntitle, "公司周年");
}

// On each server: Radicale refuses some rules and so stores a reduced form; the scripted
// server stores whatever the program sends, as a server that accepts every rule would.
class OtherClientReads : public OtherClient,
                         public ::testing::WithParamInterface<caldavtest::ServerKind> {
protected:
    [[nodiscard]] caldavtest::ServerKind serverKind() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Servers, OtherClientReads,
                         ::testing::Values(caldavtest::ServerKind::Radicale,
                                           caldavtest::ServerKind::Scripted),
                         [](const auto& p) { return caldavtest::serverName(p.param); });

// Lunar anniversaries the program sends (one in a leap month) are read without error by
// python-icalendar and by khal through vdirsyncer, and khal lists them.
TEST_P(OtherClientReads, LunarAnniversariesWithoutError) {
    {
        store::DataStore db = open(a_);
        ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 0}), 1);
        // 2028 has a leap fifth month.
        ASSERT_EQ(db.insertAnniversary({0, 1, "闰月生日", 1, 5, 10, 1, 0}), 1);
    }
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const std::string calendar = calendarUrl(a_);
    EXPECT_EQ(client(calendar, "parse-all"), "parsed 2\n");

    const std::string h = home_->path();
    const std::string syncConf = writeFile(
        "vdirsyncer.conf", "[general]\nstatus_path = \"" + h +
                               "/status/\"\n"
                               "[pair cal]\na = \"local\"\nb = \"remote\"\ncollections = null\n"
                               "[storage local]\ntype = \"filesystem\"\npath = \"" +
                               h +
                               "/vdir/\"\nfileext = \".ics\"\n"
                               "[storage remote]\ntype = \"caldav\"\nurl = \"" +
                               calendar + "\"\nusername = \"" + kUser + "\"\npassword = \"" +
                               kPassword + "\"\n");
    std::filesystem::create_directories(h + "/vdir");
    const std::string vdirsyncer = "vdirsyncer -c " + quoted(syncConf);
    clitest::Result r = run("yes | " + vdirsyncer + " discover");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(vdirsyncer + " sync");
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string khalConf =
        writeFile("khal.conf", "[calendars]\n[[home]]\npath = " + h +
                                   "/vdir/\ntype = calendar\n"
                                   "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                   "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                                   "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                   "[default]\ndefault_calendar = home\n");
    r = run("khal -c " + quoted(khalConf) + " list 2027-01-01 2029-12-31");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("奶奶生日"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("闰月生日"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.err.find("Traceback"), std::string::npos) << r.err;
}

}  // namespace
