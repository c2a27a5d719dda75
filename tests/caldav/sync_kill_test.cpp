// A pass killed at each step where its bookkeeping and the server part ways, then more local
// changes and a normal pass: nothing doubled, no conflict copy of an item's own earlier
// version, a local delete still deletes, and nothing lost on either side. Every pass runs
// under the watchdog.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/caldav/guarded_pass.h"
#include "tests/caldav/hostile_dav.h"
#include "tests/caldav/sync_fixture.h"

namespace {

using caldav::Outcome;
using caldav::Step;
using caldavtest::GuardedPass;
using caldavtest::HostileDav;
using namespace std::chrono_literals;

std::string event(const std::string& uid, const std::string& summary) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other client//EN\r\nBEGIN:VEVENT\r\nUID:" +
           uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260315T083000Z\r\nSUMMARY:" + summary +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The SUMMARY of every item on the server, sorted; an item held twice shows twice.
std::vector<std::string> serverSummaries(const HostileDav& dav) {
    std::vector<std::string> out;
    for (auto [path, text] : dav.items()) {
        for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
        const auto s = text.find("\nSUMMARY");
        if (s == std::string::npos) continue;
        const auto colon = text.find(':', s);
        out.push_back(text.substr(colon + 1, text.find('\r', colon) - colon - 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class KilledPass : public caldavtest::SyncTest {
protected:
    void SetUp() override {}  // each case starts its own scripted server

    static GuardedPass pass(const store::AppPaths& p, const HostileDav& dav,
                            caldav::Options o = {}) {
        const caldav::Account acc{dav.url(), caldavtest::kUser, ""};
        return caldavtest::runGuarded(
            [&] { return caldav::syncOnce(p, acc, caldavtest::kPassword, o); }, 60s);
    }
};

TEST_F(KilledPass, EveryStepResumes) {
    struct Case {
        Step step;
        int nth;  // killed when the pass reaches the step for the nth time
        const char* name;
    };
    const Case cases[] = {
        {Step::TokenSaved, 1, "after the first pull is stored"},
        {Step::BatchFetched, 1, "mid-pull, after a multiget answer"},
        {Step::IntentWritten, 1, "after the intent is written"},
        {Step::PutAnswered, 1, "after the first PUT is answered"},
        {Step::PutAnswered, 2, "after the second PUT is answered"},
        {Step::DeleteAnswered, 1, "after the DELETE is answered"},
        {Step::MapWritten, 1, "after the map rows are written"},
        {Step::TokenSaved, 2, "after the pull that follows the push is stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileDav dav;
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        dav.put("/cal/other.ics", event("other-1", "别人的"));
        {
            store::DataStore db = open(p);
            for (const char* t : {"留着", "要改", "要删"})
                ASSERT_EQ(db.insertReminder(reminder(t)), 1);
        }
        ASSERT_EQ(pass(p, dav).report.outcome, Outcome::Ok);

        // Changes on both sides for the pass that dies.
        std::int32_t fresh = 0;
        {
            store::DataStore db = open(p);
            for (auto r : records(p).reminders) {
                if (r.txcontent == "要改") {
                    r.txcontent = "要改（改）";
                    ASSERT_EQ(db.updateReminder(r), 1);
                } else if (r.txcontent == "要删") {
                    ASSERT_EQ(db.deleteReminder(r.id), 1);
                }
            }
            ASSERT_EQ(db.insertReminder(reminder("新的")), 1);
            fresh = static_cast<std::int32_t>(sqlite3_last_insert_rowid(db.connection()));
        }
        dav.put("/cal/far.ics", event("far-1", "远处新来的"));

        caldav::Options dying;
        int seen = 0;
        dying.atStep = [&](Step s) {
            if (s == c.step && ++seen == c.nth) ::raise(SIGKILL);
        };
        const GuardedPass killed = pass(p, dav, dying);
        ASSERT_EQ(killed.signal, SIGKILL)
            << "the pass did not reach the step: " << killed.describe();

        // Changed again before the next pass: the item the killed pass may have sent goes,
        // the one it may have updated changes once more.
        {
            store::DataStore db = open(p);
            ASSERT_EQ(db.deleteReminder(fresh), 1);
            for (auto r : records(p).reminders)
                if (r.txcontent == "要改（改）") {
                    r.txcontent = "要改（再改）";
                    ASSERT_EQ(db.updateReminder(r), 1);
                }
        }
        const GuardedPass after = pass(p, dav);
        ASSERT_TRUE(after.finished) << after.describe();
        ASSERT_EQ(after.report.outcome, Outcome::Ok) << after.describe();
        EXPECT_EQ(after.report.conflicts, 0);
        const std::vector<std::string> both{"别人的", "留着", "要改（再改）", "远处新来的"};
        EXPECT_EQ(reminderTexts(p), both);
        EXPECT_EQ(serverSummaries(dav), both);
        EXPECT_EQ(pass(p, dav).report.requests, 1) << "the pass after did not settle";
    }
}

}  // namespace
