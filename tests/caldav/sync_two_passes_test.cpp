// Two 'qorvel-cal sync' on one data folder at the same time (a timer and a hand, or two
// terminals): neither fails on the database; one waits or says that a sync is running,
// and together they leave the calendar as one pass would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/caldav/sync_fixture.h"
#include "tests/cli/run_command.h"

namespace {

using caldavtest::kPassword;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TwoPassesAtOnce : public caldavtest::SyncTest,
                        public ::testing::WithParamInterface<caldavtest::ServerKind> {
protected:
    [[nodiscard]] caldavtest::ServerKind serverKind() const override { return GetParam(); }

    struct Run {
        int status = -1;
        std::string out, err;
    };

    // Starts two syncs of folder `dir` together and waits for both.
    std::pair<Run, Run> syncTwice(const std::string& dir) {
        const std::string c = config_.path();
        const std::string one = std::string("env -u QORVEL_SYNC_PASSWORD ") +
                                "DBUS_SESSION_BUS_ADDRESS=unix:path=/none XDG_CONFIG_HOME='" + c +
                                "' QORVEL_SYNC_PASSWORD='" + kPassword + "' " + QORVEL_CAL +
                                " sync --json --data '" + dir + "'";
        const std::string both = "(" + one + " >'" + c + "/o1' 2>'" + c + "/e1'; echo $? >'" + c +
                                 "/s1') & (" + one + " >'" + c + "/o2' 2>'" + c +
                                 "/e2'; echo $? >'" + c + "/s2') & wait";
        const int rc = std::system(both.c_str());
        EXPECT_EQ(rc, 0);
        const auto read = [&](const char* n) {
            Run r;
            r.out = readAll(c + "/o" + n);
            r.err = readAll(c + "/e" + n);
            const std::string s = readAll(c + "/s" + n);
            r.status = s.empty() ? -1 : std::stoi(s);
            return r;
        };
        return {read("1"), read("2")};
    }

    testsupport::TempDir config_;
};

// The scripted server answers one request at a time, so the two passes go in step and
// their database writes meet; Radicale lets them race through discovery, where each would
// make a calendar of its own.
INSTANTIATE_TEST_SUITE_P(Servers, TwoPassesAtOnce,
                         ::testing::Values(caldavtest::ServerKind::Scripted,
                                           caldavtest::ServerKind::Radicale),
                         [](const auto& p) { return caldavtest::serverName(p.param); });

TEST_P(TwoPassesAtOnce, NeitherFailsOnTheDatabase) {
    struct Case {
        const char* name;
        bool calendarKnown;  // a solo pass found the calendar before the race
    };
    const Case cases[] = {{"first sync of the folder", false}, {"calendar known", true}};
    constexpr int kItems = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        // A calendar per case: Radicale makes one by name; the scripted server has only one,
        // so each case gets a server of its own.
        if (GetParam() == caldavtest::ServerKind::Scripted) {
            ASSERT_NO_FATAL_FAILURE(startFreshServer());
        }
        caldav::Account own = account();
        if (GetParam() == caldavtest::ServerKind::Radicale) own.calendar = c.name;
        ASSERT_TRUE(caldav::writeAccount(config_.path() + "/qorvel-wnl/sync.ini", own));
        if (c.calendarKnown) {
            ASSERT_EQ(caldav::syncOnce(p, own, kPassword).outcome, caldav::Outcome::Ok);
        }
        {
            store::DataStore db = open(p);
            ASSERT_EQ(db.runInTransaction([&] {
                for (int i = 0; i < kItems; ++i)
                    if (db.insertReminder(reminder("事项 " + std::to_string(i))) != 1) return false;
                return true;
            }),
                      1);
        }
        // Everything new, then edits and passes with nothing to do, in turn.
        for (const char* round : {"new", "edits", "nothing", "edits", "nothing"}) {
            SCOPED_TRACE(round);
            if (std::string(round) == "edits") {
                store::DataStore db = open(p);
                for (auto rem : records(p).reminders) {
                    rem.txcontent += "（改）";
                    ASSERT_EQ(db.updateReminder(rem), 1);
                }
            }
            const auto [first, second] = syncTwice(dir.path());
            int finished = 0;
            for (const Run& r : {first, second}) {
                EXPECT_EQ(r.err.find(caldav::outcomeText(caldav::Outcome::LocalError)),
                          std::string::npos)
                    << r.err;
                EXPECT_EQ(r.out.find("local-error"), std::string::npos) << r.out;
                if (r.status == 0)
                    ++finished;
                else
                    EXPECT_NE(r.err.find("同步正在进行"), std::string::npos)
                        << "exit " << r.status << ": " << r.err;
            }
            EXPECT_GE(finished, 1);
        }
        // Together they left what one pass would: every item once, in the calendar the
        // folder keeps, and nothing more to do.
        const caldav::Report last = caldav::syncOnce(p, own, kPassword);
        EXPECT_EQ(last.outcome, caldav::Outcome::Ok);
        EXPECT_EQ(last.requests, 1);
        EXPECT_EQ(serverItems(calendarUrl(p)).size(), static_cast<std::size_t>(kItems));
        const auto texts = reminderTexts(p);
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(kItems));
        for (const std::string& t : texts)
            EXPECT_NE(t.find("（改）（改）"), std::string::npos) << t;
    }
}

}  // namespace
