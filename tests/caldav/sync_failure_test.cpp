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

}  // namespace
