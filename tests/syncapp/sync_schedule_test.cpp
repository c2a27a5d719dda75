// When the desktop program syncs, on a clock the test moves by hand.
#include "syncapp/sync_schedule.h"

#include <gtest/gtest.h>

namespace syncapp {
namespace {

using namespace std::chrono_literals;
using Time = SyncSchedule::Time;

class Schedule : public ::testing::Test {
protected:
    // Starts the program with an account at t = 1000 s and runs the first pass.
    void startConfigured() {
        s.setConfigured(true, now);
        s.programStarted(now);
        ASSERT_TRUE(s.due(now));
        run();
    }
    // A pass that takes two seconds.
    void run() {
        s.passStarted(now);
        now += 2s;
        s.passFinished();
    }
    SyncSchedule s;
    Time now = 1000s;
};

TEST_F(Schedule, NothingRunsWithoutAnAccount) {
    s.programStarted(now);
    s.localChange(now);
    s.requestNow(now);
    EXPECT_FALSE(s.due(now + 24h));
    EXPECT_FALSE(s.wait(now));
}

TEST_F(Schedule, StartThenEveryFifteenMinutes) {
    startConfigured();
    const Time firstStart = now - 2s;
    EXPECT_EQ(s.wait(now), firstStart + 15min - now);
    EXPECT_FALSE(s.due(firstStart + 15min - 1ms));
    now = firstStart + 15min;
    EXPECT_TRUE(s.due(now));
    run();
    EXPECT_EQ(s.wait(now), 15min - 2s);
}

TEST_F(Schedule, ABurstOfChangesSyncsOnceAFewSecondsAfterTheLast) {
    startConfigured();
    s.localChange(now);
    now += 3s;
    s.localChange(now);  // the burst goes on: the pass moves with it
    EXPECT_FALSE(s.due(now + SyncSchedule::kDebounce - 1ms));
    EXPECT_EQ(s.wait(now), SyncSchedule::kDebounce);
    now += SyncSchedule::kDebounce;
    EXPECT_TRUE(s.due(now));
    run();
    // The change pass does not repeat; the periodic one follows on the interval.
    EXPECT_EQ(s.wait(now), 15min - 2s);
}

TEST_F(Schedule, OnePassAtATime) {
    startConfigured();
    s.requestNow(now);
    s.passStarted(now);
    // Changes and requests while a pass runs wait for it, and then get a pass of their own:
    // the running pass may already have read the database before the change.
    s.localChange(now);
    s.requestNow(now);
    EXPECT_FALSE(s.due(now + 1h));
    EXPECT_FALSE(s.wait(now));
    now += 10s;
    s.passFinished();
    EXPECT_TRUE(s.due(now));
    EXPECT_EQ(s.wait(now), 0ms);
}

TEST_F(Schedule, SyncNowRunsAtOnceAndAFailedPassWaitsForTheNextTick) {
    startConfigured();
    now += 1min;
    s.requestNow(now);
    EXPECT_TRUE(s.due(now));
    s.passStarted(now);
    s.passFinished();  // say the server was down
    EXPECT_FALSE(s.due(now + 15min - 1ms));
    EXPECT_TRUE(s.due(now + 15min));
}

TEST_F(Schedule, SavingAnAccountSyncsAndRemovingItStopsEverything) {
    s.programStarted(now);
    EXPECT_FALSE(s.due(now));
    now += 5min;
    s.setConfigured(true, now);
    EXPECT_TRUE(s.due(now));
    run();
    s.localChange(now);
    s.setConfigured(false, now);
    EXPECT_FALSE(s.due(now + 1h));
    EXPECT_FALSE(s.wait(now));
}

}  // namespace
}  // namespace syncapp
