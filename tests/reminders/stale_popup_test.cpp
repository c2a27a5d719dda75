// A pop-up shows a reminder while another process (a terminal sync) changes it, or deletes it
// and gives its freed id to another item: confirming or putting off the shown reminder must
// not touch the other row, and what is due now is armed instead.
#include <gtest/gtest.h>

#include <functional>

#include "reminders/reminder_scheduler.h"
#include "store/change_watch.h"
#include "store/data_store.h"
#include "tests/store/other_process.h"
#include "tests/store/test_support.h"

namespace {

using reminders::ReminderScheduler;
using store::DataStore;
using store::ReminderRecord;

class StalePopupTest : public ::testing::Test {
protected:
    StalePopupTest() : paths_(testsupport::pathsIn(tmp_.path())) {
        DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
    }

    // Runs `change` in another process with its own connection, as the sync tool would.
    void inAnotherProcess(const std::function<bool(DataStore&)>& change) const {
        testsupport::changeInAnotherProcess(paths_, change);
    }

    [[nodiscard]] ReminderRecord stored(int32_t id) const {
        DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        return db.getReminderById(id).value_or(ReminderRecord{});
    }

    testsupport::TempDir tmp_;
    store::AppPaths paths_;
    cal::DateTime now_ = cal::makeDateTime(2024, 3, 15, 10, 30, 0);
};

// Due at 12:00 today, 90 minutes after the test's now.
const ReminderRecord kOther{0, 3, "别人的提醒", 20240315, 20240315120000, 20240316, 0};
constexpr int kOtherDelayMs = 90 * 60 * 1000;

TEST_F(StalePopupTest, ConfirmOrDeferOfAChangedReminderLeavesTheRowAsItIs) {
    struct Case {
        const char* what;
        std::function<bool(DataStore&)> change;  // null: nothing changes underneath
        bool confirm;                            // else "remind me later"
        ReminderRecord after;                    // row 1 when done (id set below)
    };
    ReminderRecord replaced = kOther;
    ReminderRecord retyped{0, 2, "改过的会", 20240315, 20240315100000, 20240316, 0};
    ReminderRecord shownDone{0, 2, "开会", 20240315, 20240315100000, 20240316, 1};
    ReminderRecord shownOpen = shownDone;
    shownOpen.txstatus = 0;
    const auto reuseId = [](DataStore& db) {
        return db.deleteReminder(1) == 1 && db.insertReminder(kOther) == 1;
    };
    const auto retype = [&](DataStore& db) {
        ReminderRecord r = retyped;
        r.id = 1;
        return db.updateReminder(r) == 1;
    };
    const Case cases[] = {
        {"unchanged, confirmed", nullptr, true, shownDone},
        {"unchanged, put off", nullptr, false, shownOpen},
        {"id reused, confirmed", reuseId, true, replaced},
        {"id reused, put off", reuseId, false, replaced},
        {"text edited, confirmed", retype, true, retyped},
        {"text edited, put off", retype, false, retyped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            DataStore db(paths_);
            ASSERT_TRUE(db.openDatabase());
            ASSERT_GE(db.deleteAllReminders(), 0);
            ASSERT_EQ(db.insertReminder(shownOpen), 1);
        }
        ReminderScheduler s(paths_, [this] { return now_; });
        ASSERT_EQ(s.scheduleNextReminder(), reminders::kDueNowDelayMs);
        const ReminderRecord shown = s.currentReminder();  // what the pop-up holds
        ASSERT_EQ(shown.id, 1);
        store::ChangeWatch watch(paths_);
        if (c.change) inAnotherProcess(c.change);
        EXPECT_EQ(watch.changed(), c.change != nullptr);
        EXPECT_EQ(s.stillAsShown(shown), c.change == nullptr);

        const bool stale = c.change != nullptr;
        if (c.confirm) {
            const reminders::Acknowledgement ack = s.acknowledgeReminder(shown);
            EXPECT_EQ(ack.acknowledged, !stale);
            EXPECT_EQ(ack.stale, stale);
            // The replacement is due at 12:00 and gets armed; the edited one is due now.
            if (c.change) {
                EXPECT_TRUE(ack.armMs.has_value());
            }
        } else {
            const reminders::Deferral d = s.deferReminder(shown, 1);
            EXPECT_EQ(d.stale, stale);
            if (stale) {
                EXPECT_TRUE(d.armMs.has_value());
            } else {
                EXPECT_EQ(d.shMs, 10 * 60000);
            }
        }
        ReminderRecord expected = c.after;
        expected.id = 1;
        EXPECT_EQ(stored(1), expected);
        if (stale) {
            EXPECT_EQ(s.currentReminder(), expected);  // what is due now, armed anew
        }
    }
}

TEST_F(StalePopupTest, TheItemThatTookTheIdIsArmedForItsOwnTime) {
    {
        DataStore db(paths_);
        ASSERT_TRUE(db.openDatabase());
        ASSERT_EQ(db.insertReminder({0, 2, "开会", 20240315, 20240315100000, 20240316, 0}), 1);
    }
    ReminderScheduler s(paths_, [this] { return now_; });
    ASSERT_EQ(s.scheduleNextReminder(), reminders::kDueNowDelayMs);
    const ReminderRecord shown = s.currentReminder();
    inAnotherProcess(
        [](DataStore& db) { return db.deleteReminder(1) == 1 && db.insertReminder(kOther) == 1; });
    const reminders::Acknowledgement ack = s.acknowledgeReminder(shown);
    EXPECT_TRUE(ack.stale);
    EXPECT_EQ(ack.armMs, kOtherDelayMs);
    EXPECT_EQ(stored(1).txstatus, 0);
}

}  // namespace
