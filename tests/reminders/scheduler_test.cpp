// The reminder scheduler over a real database and a clock the test sets: what is armed,
// after how long, and what confirming and deferring do.
#include <gtest/gtest.h>

#include <filesystem>

#include "reminders/reminder_scheduler.h"
#include "store/compact_date.h"
#include "store/data_store.h"
#include "tests/store/test_support.h"

namespace {

using reminders::ReminderScheduler;
using store::ReminderRecord;

// The moment packs YYYYMMDDhhmmss into one integer. For 23:59:59 against 10:30:00 that is 13 h 29
// min 59 s, 48599 s, so 48599000 ms. Anything at or before now, or digits that are not a real time
// such as minute 61, is armed at 3000 ms.
TEST(ReminderDelay, DueOrPastIsThreeSecondsElseWholeSecondsToTheMoment) {
    const cal::DateTime now = cal::makeDateTime(2024, 3, 15, 10, 30, 0);
    struct Case {
        const char* what;
        int64_t moment;
        cal::DateTime now;
        int delayMs;
    };
    // Now 0.4 s past 10:30:00 still gives 300000 and not 299600: the fraction of a second in now
    // is dropped.
    const Case cases[] = {
        {"five minutes from now", 20240315103500, now, 300000},
        {"one second from now", 20240315103001, now, 1000},
        {"exactly now", 20240315103000, now, 3000},
        {"earlier today", 20240315080000, now, 3000},
        {"00:00 today", 20240315000000, now, 3000},
        {"last second of today", 20240315235959, now, 48599000},
        {"half a second into now counts the whole seconds", 20240315103500,
         cal::DateTime{now.days + 0.4 / 86400.0}, 300000},
        {"digits that name no moment", 20240315106100, now, 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminders::reminderDelayMs(c.moment, c.now), c.delayMs) << c.what;
}

// Choices 0 to 4 wait 5 min, 10 min, 30 min, 1 h and 1 day.
TEST(ReminderDelay, EachLaterChoiceWaitsItsOwnTime) {
    struct Case {
        int choice;
        int delayMs;
    };
    // Out of the menu's range falls back to the first choice, as Escape does.
    for (const Case& c : {Case{0, 300000}, Case{1, 600000}, Case{2, 1800000}, Case{3, 3600000},
                          Case{4, 86400000}, Case{-1, 300000}, Case{5, 300000}})
        EXPECT_EQ(reminders::deferDelayMs(c.choice), c.delayMs) << c.choice;
}

// The seconds are dropped from the text. A zero moment or an impossible date such as February 30
// gives an empty string.
TEST(ReminderDelay, DueTimeTextOfTheStoredMoment) {
    EXPECT_EQ(reminders::dueTimeText(20240512093000), "2024-05-12 09:30");
    EXPECT_EQ(reminders::dueTimeText(20261214000800), "2026-12-14 00:08");
    EXPECT_EQ(reminders::dueTimeText(0), "");
    EXPECT_EQ(reminders::dueTimeText(20240230093000), "");
}

// The constructor creates the tables once, and every helper below opens its own DataStore
// connection, just as separate callers would.
class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() : paths_(testsupport::pathsIn(tmp_.path())) {
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
    }

    // The insert must report one row. The id is then read back as the newest reminder, falling
    // back to a default record's id if nothing can be read.
    int32_t add(int64_t moment, int32_t expiry, int16_t status = 0) {
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_EQ(db.insertReminder(ReminderRecord{0, 2, "开会", 20240315, moment, expiry, status}),
                  1);
        return db.newestReminder().value_or(store::ReminderRecord{}).id;
    }

    // Reads the row anew from the database, so changes made by the scheduler show up here.
    ReminderRecord stored(int32_t id) {
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        return db.getReminderById(id).value_or(store::ReminderRecord{});
    }

    // The clock lambda reads now_ through this, so a test moves time just by assigning now_
    // between calls.
    ReminderScheduler scheduler() {
        return ReminderScheduler(paths_, [this] { return now_; });
    }

    testsupport::TempDir tmp_;
    store::AppPaths paths_;
    cal::DateTime now_ = cal::makeDateTime(2024, 3, 15, 10, 30, 0);
};

// None of the three counts: one is due tomorrow, one has an expiry equal to its own day, and one
// already has status 1. So nothing is armed, and the current reminder falls back to a default
// record.
TEST_F(SchedulerTest, NothingDueArmsNothingAndClearsTheCurrentReminder) {
    add(20240316090000, 20240320);     // tomorrow
    add(20240315090000, 20240315);     // expires today
    add(20240315120000, 20240316, 1);  // done
    ReminderScheduler s = scheduler();
    EXPECT_EQ(s.scheduleNextReminder(), std::nullopt);
    EXPECT_EQ(s.currentReminder(), ReminderRecord{});
}

TEST_F(SchedulerTest, ReminderFiveMinutesAheadIsArmedForFiveMinutes) {
    const int32_t id = add(20240315103500, 20240316);
    ReminderScheduler s = scheduler();
    EXPECT_EQ(s.scheduleNextReminder(), 300000);
    EXPECT_EQ(s.currentReminder().id, id);
}

// At 08:00 on the 16th, the 09:00 reminder expiring on the 17th is one hour away, 3600000 ms. The
// one expiring on the 16th is never armed.
TEST_F(SchedulerTest, ReminderForTomorrowFiresTomorrowOnlyWhenItsExpiryIsLater) {
    const int32_t later = add(20240316090000, 20240317);
    add(20240316100000, 20240316);  // expiry day equals its day: never fires
    ReminderScheduler s = scheduler();
    EXPECT_EQ(s.scheduleNextReminder(), std::nullopt);
    now_ = cal::makeDateTime(2024, 3, 16, 8, 0, 0);  // the next start
    EXPECT_EQ(s.scheduleNextReminder(), 3600000);
    EXPECT_EQ(s.currentReminder().id, later);
    EXPECT_TRUE(s.acknowledgeReminder().acknowledged);
    EXPECT_EQ(s.currentReminder().id, 0);
}

// Both are due at 09:00 and the first one inserted comes first. Confirming it sets its status to 1
// and arms the second after 3000 ms, and confirming that one leaves nothing to arm.
TEST_F(SchedulerTest, TwoPastRemindersShowOneAfterTheOtherAsEachIsConfirmed) {
    const int32_t first = add(20240315090000, 20240316);
    const int32_t second = add(20240315090000, 20240316);
    ReminderScheduler s = scheduler();
    EXPECT_EQ(s.scheduleNextReminder(), 3000);
    EXPECT_EQ(s.currentReminder().id, first);

    const reminders::Acknowledgement ack = s.acknowledgeReminder();
    EXPECT_TRUE(ack.acknowledged);
    EXPECT_EQ(ack.armMs, 3000);
    EXPECT_EQ(s.currentReminder().id, second);
    EXPECT_EQ(stored(first).txstatus, 1);

    const reminders::Acknowledgement last = s.acknowledgeReminder();
    EXPECT_TRUE(last.acknowledged);
    EXPECT_EQ(last.armMs, std::nullopt);
    EXPECT_EQ(stored(second).txstatus, 1);
}

// Deferring without a choice waits the first choice's 5 minutes and writes nothing to the row.
TEST_F(SchedulerTest, DeferringWaitsFiveMinutesAndChangesNothing) {
    const int32_t id = add(20240315100000, 20240316);
    ReminderScheduler s = scheduler();
    ASSERT_EQ(s.scheduleNextReminder(), 3000);
    const ReminderRecord before = stored(id);
    EXPECT_EQ(s.deferReminder(), 300000);
    EXPECT_EQ(stored(id), before);
    EXPECT_EQ(s.currentReminder(), before);
}

// An earlier reminder saved while the pop-up shows becomes current. Passing the shown id confirms
// the shown one and leaves the newer row open.
TEST_F(SchedulerTest, ConfirmingActsOnTheReminderShownEvenAfterANewOneWasArmed) {
    const int32_t shown = add(20240315100000, 20240316);
    ReminderScheduler s = scheduler();
    ASSERT_EQ(s.scheduleNextReminder(), 3000);
    // While the pop-up shows `shown`, an earlier reminder is saved and the scheduler runs.
    const int32_t newer = add(20240315093000, 20240316);
    ASSERT_EQ(s.scheduleNextReminder(), 3000);
    ASSERT_EQ(s.currentReminder().id, newer);

    const reminders::Acknowledgement ack = s.acknowledgeReminder(shown);
    EXPECT_TRUE(ack.acknowledged);
    EXPECT_EQ(stored(shown).txstatus, 1);
    EXPECT_EQ(stored(newer).txstatus, 0);
    EXPECT_EQ(s.currentReminder().id, newer);
}

// With a folder at the database path, confirming fails. The shown reminder stays current, and
// scheduling cannot read anything to arm.
TEST_F(SchedulerTest, FailedConfirmationLeavesTheReminderOpenAndArmsNothing) {
    const int32_t id = add(20240315100000, 20240316);
    ReminderScheduler s = scheduler();
    ASSERT_EQ(s.scheduleNextReminder(), 3000);
    // The database file is replaced by a folder: nothing can be read or written any more.
    std::filesystem::rename(paths_.databasePath(), paths_.databasePath() + ".moved");
    std::filesystem::create_directories(paths_.databasePath());

    const reminders::Acknowledgement ack = s.acknowledgeReminder();
    EXPECT_FALSE(ack.acknowledged);
    EXPECT_EQ(ack.armMs, std::nullopt);
    EXPECT_EQ(s.currentReminder().id, id);
    EXPECT_EQ(s.scheduleNextReminder(), std::nullopt);  // unreadable: nothing is armed

    // The folder is empty, so remove() deletes it, and the real file moved back shows the failed
    // confirmation wrote nothing.
    std::filesystem::remove(paths_.databasePath());
    std::filesystem::rename(paths_.databasePath() + ".moved", paths_.databasePath());
    EXPECT_EQ(stored(id).txstatus, 0);
}

}  // namespace
