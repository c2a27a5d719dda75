// A pass that dies halfway, whether the server goes or the program is killed, loses nothing
// and duplicates nothing: the next pass converges.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

#include "tests/caldav/sync_fixture.h"

namespace {

using caldav::Outcome;
using caldavtest::SyncTest;

class SyncInterrupted : public SyncTest {
protected:
    static constexpr int kItems = 60;

    void fillA() {
        store::DataStore db = open(a_);
        ASSERT_EQ(db.runInTransaction([&] {
            for (int i = 0; i < kItems / 2; ++i) {
                if (db.insertReminder(reminder("提醒 " + std::to_string(i))) != 1) return false;
                const store::AnniversaryRecord a{
                    0, 1, "生日 " + std::to_string(i), 1, static_cast<int16_t>(i % 12 + 1), 10,
                    0, 0};
                if (db.insertAnniversary(a) != 1) return false;
            }
            return true;
        }),
                  1);
    }

    // After the interruption: one more pass on A settles, B gets every item exactly once,
    // and the server holds exactly one resource per item.
    void expectConverged() {
        const caldav::Report again = sync(a_);
        ASSERT_EQ(again.outcome, Outcome::Ok);
        EXPECT_EQ(caldav::readStatus(a_)->pending, 0);
        EXPECT_EQ(sync(a_).requests, 1);
        EXPECT_EQ(serverItems(calendarUrl(a_)).size(), static_cast<std::size_t>(kItems));
        ASSERT_EQ(sync(b_).outcome, Outcome::Ok);
        EXPECT_EQ(reminderTexts(b_), reminderTexts(a_));
        EXPECT_EQ(anniversaryTitles(b_), anniversaryTitles(a_));
        EXPECT_EQ(records(a_).reminders.size(), static_cast<std::size_t>(kItems / 2));
    }
};

TEST_F(SyncInterrupted, ServerStoppedMidPassThenRestarted) {
    fillA();
    // Request 1-5 find the calendar and its state; the PUTs follow.
    for (int stopAt : {3, 12, 40}) {
        SCOPED_TRACE(stopAt);
        caldav::Options o;
        o.beforeRequest = [&](int n) {
            if (n == stopAt) server_->kill();
        };
        const caldav::Report r = sync(a_, o);
        EXPECT_EQ(r.outcome, Outcome::Unreachable);
        EXPECT_GT(caldav::readStatus(a_)->pending, 0);
        ASSERT_TRUE(server_->start());
    }
    expectConverged();
}

TEST_F(SyncInterrupted, CancelledMidPassResumesNextTime) {
    fillA();
    std::atomic<bool> stop{false};
    caldav::Options o;
    o.cancel = &stop;
    o.beforeRequest = [&](int n) {
        if (n == 20) stop = true;
    };
    const caldav::Report r = sync(a_, o);
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_EQ(r.requests, 20);  // nothing more is sent once the flag is up
    EXPECT_GT(caldav::readStatus(a_)->pending, 0);
    expectConverged();
}

TEST_F(SyncInterrupted, ProgramKilledMidPass) {
    fillA();
    for (int killAt : {4, 15, 25}) {
        SCOPED_TRACE(killAt);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            caldav::Options o;
            o.beforeRequest = [killAt](int n) {
                if (n == killAt) ::raise(SIGKILL);
            };
            caldav::syncOnce(a_, account(), caldavtest::kPassword, o);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the pass ended before request " << killAt;
    }
    expectConverged();
}

// The process dies right after the server took a write and before the map row recorded
// it. The next pass must know the server's copy as its own write: a later local delete
// still deletes on the server, and a later edit goes up without a conflict copy.
TEST_F(SyncTest, KilledJustAfterTheServerTookAWrite) {
    struct Case {
        const char* name;
        bool alreadySynced;  // the write that dies is an update, not a creation
        bool thenDelete;     // else the record is edited
    };
    const Case cases[] = {
        {"new item, then deleted", false, true},
        {"new item, then edited", false, false},
        {"changed item, then deleted", true, true},
        {"changed item, then edited", true, false},
    };
    int calendar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A calendar of its own per case.
        const caldav::Account acc{server_->url(), caldavtest::kUser,
                                  "崩溃 " + std::to_string(++calendar)};
        const auto sync = [&](const store::AppPaths& at) {
            return caldav::syncOnce(at, acc, caldavtest::kPassword);
        };
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        {
            store::DataStore db = open(p);
            ASSERT_EQ(db.insertReminder(reminder(std::string("种子 ") + c.name)), 1);
        }
        ASSERT_EQ(sync(p).outcome, Outcome::Ok);  // the calendar exists from here on
        int32_t id = 0;
        {
            store::DataStore db = open(p);
            if (c.alreadySynced) {
                id = records(p).reminders.front().id;
                store::ReminderRecord r = records(p).reminders.front();
                r.txcontent += "（改）";
                ASSERT_EQ(db.updateReminder(r), 1);
            } else {
                ASSERT_EQ(db.insertReminder(reminder(std::string("新的 ") + c.name)), 1);
                id = static_cast<int32_t>(sqlite3_last_insert_rowid(db.connection()));
            }
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            caldav::Options o;
            o.afterResponse = [](int, const std::string& method, long status) {
                if (method == "PUT" && status >= 200 && status < 300) ::raise(SIGKILL);
            };
            caldav::syncOnce(p, acc, caldavtest::kPassword, o);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the pass sent nothing";
        {
            store::DataStore db = open(p);
            if (c.thenDelete) {
                ASSERT_EQ(db.deleteReminder(id), 1);
            } else {
                store::ReminderRecord r = *db.getReminderById(id);
                r.txcontent += "（再改）";
                ASSERT_EQ(db.updateReminder(r), 1);
            }
        }
        const caldav::Report r = sync(p);
        ASSERT_EQ(r.outcome, Outcome::Ok);
        EXPECT_EQ(r.conflicts, 0);
        const auto local = records(p).reminders;
        const auto onServer = serverItems(calendarUrl(p));
        const std::size_t expected =
            c.thenDelete ? (c.alreadySynced ? 0u : 1u) : (c.alreadySynced ? 1u : 2u);
        EXPECT_EQ(local.size(), expected);
        EXPECT_EQ(onServer.size(), expected);
        for (const auto& rec : local) EXPECT_EQ(rec.txcontent.find("冲突副本"), std::string::npos);
        EXPECT_EQ(sync(p).requests, 1);
    }
}

}  // namespace
