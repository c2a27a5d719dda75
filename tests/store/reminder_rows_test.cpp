// The reminder table: writes, look-ups, the due rule and the list rows.
#include <gtest/gtest.h>

#include <vector>

#include "store/list_rows.h"
#include "tests/store/store_fixture.h"

namespace {

using store::ReminderRecord;
using testsupport::StoreTest;

// The fixed "now" for the due tests: 10:30:00 on 15 March 2024, against which "today" is judged.
const cal::DateTime kNow = cal::makeDateTime(2024, 3, 15, 10, 30, 0);

// Builds a reminder with kind 2 and saved date 20240301. moment is yyyymmddhhmmss and expiry
// yyyymmdd. id is 0 because the table assigns the real id on insert.
ReminderRecord reminder(int64_t moment, int32_t expiry, int16_t status = 0,
                        std::string text = "开会") {
    return ReminderRecord{0, 2, std::move(text), 20240301, moment, expiry, status};
}

TEST_F(StoreTest, ReminderRoundTripAndLookUps) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertReminder(reminder(20240315090000, 20240316)), 1);
    ASSERT_EQ(db.insertReminder(reminder(20240320090000, 20240321, 0, "生日快乐")), 1);

    ReminderRecord first = reminder(20240315090000, 20240316);
    // The first insert got id 1, so with that id the built record equals the stored row.
    first.id = 1;
    EXPECT_EQ(db.getReminderById(1).value_or(store::ReminderRecord{}), first);
    // Id 2, the later insert, which also has the later moment, is returned as the newest.
    EXPECT_EQ(db.newestReminder().value_or(store::ReminderRecord{}).id, 2);  // the newest
    // An unknown id gives no value rather than a failure, so value_or yields the default record.
    EXPECT_EQ(db.getReminderById(99).value_or(store::ReminderRecord{}),
              ReminderRecord{});  // no such id

    first.txcontent = "改过";
    first.txstatus = 1;
    // After the update the whole stored row equals the changed record, content and status
    // included.
    ASSERT_EQ(db.updateReminder(first), 1);
    EXPECT_EQ(db.getReminderById(1).value_or(store::ReminderRecord{}), first);
    // setReminderStatus takes the id and the new status; here it sets the status back to 0.
    ASSERT_EQ(db.setReminderStatus(1, 0), 1);
    EXPECT_EQ(db.getReminderById(1).value_or(store::ReminderRecord{}).txstatus, 0);
}

// A reminder is due when its status is 0, its moment is on kNow's day at any hour (even before
// 10:30), and its expiry day is after today. An expiry equal to today, as in "expiry day is
// today", is not due.
TEST_F(StoreTest, DueRuleTakesOpenRemindersOfTodayBeforeTheirExpiryDay) {
    struct Case {
        const char* what;
        ReminderRecord r;
        bool due;
    };
    const Case cases[] = {
        {"later today", reminder(20240315170000, 20240316), true},
        {"earlier today", reminder(20240315080000, 20240316), true},
        {"00:00 today", reminder(20240315000000, 20240316), true},
        {"23:59:59 today", reminder(20240315235959, 20240316), true},
        {"expires long after", reminder(20240315120000, 20991231), true},
        {"done", reminder(20240315170000, 20240316, 1), false},
        {"tomorrow", reminder(20240316000000, 20240317), false},
        {"yesterday, never confirmed", reminder(20240314235959, 20240316), false},
        {"expiry day is today", reminder(20240315170000, 20240315), false},
        {"expired before", reminder(20240315170000, 20240101), false},
    };
    // Each case has a fresh database, so its only row has id 1. An id of 0 from the default record
    // means nothing was due.
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        store::DataStore db(testsupport::pathsIn(dir.path()));
        ASSERT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        ASSERT_EQ(db.insertReminder(c.r), 1);
        EXPECT_EQ(db.nextDueReminderToday(kNow).value_or(store::ReminderRecord{}).id, c.due ? 1 : 0)
            << c.what;
    }
}

// Among due reminders the earliest moment wins, and equal moments go by lower id. Reminder 4 is
// never due because its moment is yesterday, and 1 comes only after 2 and 3 are marked done.
TEST_F(StoreTest, EarliestDueReminderComesFirstAndEqualMomentsInWrittenOrder) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertReminder(reminder(20240315180000, 20240316)), 1);  // 1
    ASSERT_EQ(db.insertReminder(reminder(20240315070000, 20240316)), 1);  // 2
    ASSERT_EQ(db.insertReminder(reminder(20240315070000, 20240316)), 1);  // 3
    ASSERT_EQ(db.insertReminder(reminder(20240314070000, 20240316)), 1);  // 4, yesterday
    EXPECT_EQ(db.nextDueReminderToday(kNow).value_or(store::ReminderRecord{}).id, 2);
    ASSERT_EQ(db.setReminderStatus(2, 1), 1);
    EXPECT_EQ(db.nextDueReminderToday(kNow).value_or(store::ReminderRecord{}).id, 3);
    ASSERT_EQ(db.setReminderStatus(3, 1), 1);
    EXPECT_EQ(db.nextDueReminderToday(kNow).value_or(store::ReminderRecord{}).id, 1);
}

// Rows come highest id first. Kinds 1 and 4 show their kind text, while kind 9 has none and shows
// an empty column. Status 0 and status 1 each map to a fixed text, and stored digits pass through
// as they are.
TEST_F(StoreTest, ReminderListRowsNewestFirstWithKindAndStatusTexts) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertReminder(
                  ReminderRecord{0, 1, "妈妈＇s 生日", 20240301, 20240315090000, 20240316, 0}),
              1);
    ASSERT_EQ(
        db.insertReminder(ReminderRecord{0, 4, "春节", 20240302, 20240210000000, 20240211, 1}), 1);
    ASSERT_EQ(
        db.insertReminder(ReminderRecord{0, 9, "odd kind", 20240303, 20240301000000, 20240302, 0}),
        1);
    // rows holds five default entries on entry; listReminders clears it before filling, leaving
    // exactly three.
    std::vector<store::ReminderListRow> rows(5);  // emptied first
    ASSERT_EQ(db.listReminders(rows), 3);
    const std::vector<store::ReminderListRow> expected = {
        {"3", "odd kind", "", "20240303", "20240301000000", "20240302", "未处理"},
        {"2", "春节", "节日", "20240302", "20240210000000", "20240211", "已处理"},
        {"1", "妈妈＇s 生日", "生日", "20240301", "20240315090000", "20240316", "未处理"},
    };
    EXPECT_EQ(rows, expected);
}

// listDateText dashes only eight digits that name a real day, and listDateTimeText only fourteen;
// seconds appear only when nonzero. Anything else passes through unchanged: 20240230 has no such
// day, and 20241314250000 has month 13.
TEST(ListTexts, StoredDigitsShowAsDashedDatesAndMinutes) {
    struct Case {
        const char* digits;
        const char* date;      // read as a compactDate
        const char* dateTime;  // read as a compactDateTime
    } cases[] = {
        {"20261214000800", "20261214000800", "2026-12-14 00:08"},
        {"20240315090000", "20240315090000", "2024-03-15 09:00"},
        {"20240315090005", "20240315090005", "2024-03-15 09:00:05"},
        {"20261214", "2026-12-14", "20261214"},
        {"19010101", "1901-01-01", "19010101"},
        // Digits that name no day stay as they are: an odd row is shown, not blanked.
        {"20240230", "20240230", "20240230"},
        {"20241314250000", "20241314250000", "20241314250000"},
        {"0", "0", "0"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store::listDateText(c.digits), c.date) << c.digits;
        EXPECT_EQ(store::listDateTimeText(c.digits), c.dateTime) << c.digits;
    }
}

TEST_F(StoreTest, DeletingRemindersOneByOneOrAll) {
    store::DataStore db = open();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(db.insertReminder(reminder(20240315090000, 20240316)), 1);
    EXPECT_EQ(db.deleteReminder(2), 1);
    // Deleting an id that is already gone still returns 1; getReminderById then finds nothing for
    // 2, while 3 remains.
    EXPECT_EQ(db.deleteReminder(2), 1);  // no such row any more: still 1
    EXPECT_EQ(db.getReminderById(2).value_or(store::ReminderRecord{}).id, 0);
    EXPECT_EQ(db.getReminderById(3).value_or(store::ReminderRecord{}).id, 3);
    // After deleteAllReminders the list is empty and listReminders returns 0.
    EXPECT_EQ(db.deleteAllReminders(), 1);
    std::vector<store::ReminderListRow> rows;
    EXPECT_EQ(db.listReminders(rows), 0);
}

}  // namespace
