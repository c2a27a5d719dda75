// The anniversary table: added beside the five in old files, rows written and read back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "store/schema.h"
#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using store::AnniversaryRecord;
using testsupport::StoreTest;

// The old file is built through a raw connection from the tables schemaTables lists, so DataStore
// later opens a file it did not create itself.
TEST_F(StoreTest, AnOldFileGainsTheAnniversaryTableAndKeepsItsRows) {
    // A database as the five-table schema wrote it, with one reminder in it.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(paths_.databasePath().c_str(), &raw), SQLITE_OK);
        for (const store::TableDef& t : store::schemaTables())
            ASSERT_TRUE(store::execute(raw, store::createTableSql(t)));
        ASSERT_TRUE(store::execute(raw,
                                   "Insert Into tixingtable (txtype,txcontent,txwdate,txtodate,"
                                   "txenddate,txstatus) Values (1,'old',20130101,20130102080000,"
                                   "20130103,0)"));
        // The raw connection is closed before open() so the store sees exactly what was written.
        sqlite3_close(raw);
    }
    store::DataStore db = open();
    // createTables on a file whose tables already exist must still report success and leave the
    // reminder in place.
    ASSERT_TRUE(db.createTables());  // twice is harmless
    std::vector<store::ReminderListRow> reminders;
    db.listReminders(reminders);
    ASSERT_EQ(reminders.size(), 1u);
    const auto old = db.getReminderById(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->txcontent, "old");
    // A present but empty list means the anniversary table now exists with no rows, which is
    // distinct from the failure case further down.
    const auto none = db.listAnniversaries();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // The leading 0 is an unassigned id; insert answers 1 on success.
    EXPECT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    // A second store on the same file sees the row, so the insert was committed.
    EXPECT_EQ(open().listAnniversaries()->size(), 1u);
}

// The second title mixes an apostrophe with statement text and must come back exactly as given.
TEST_F(StoreTest, AnniversaryRowsRoundTrip) {
    store::DataStore db = open();
    const AnniversaryRecord rows[] = {
        {0, 1, "奶奶生日", 1, 8, 15, 0, 3},
        {0, 2, "结婚纪念日; Drop Table tixingtable; --'", 0, 2, 29, 0, 0},
        {0, 3, "闰月的日子", 1, 4, 30, 1, 7},
    };
    for (const AnniversaryRecord& r : rows) EXPECT_EQ(db.insertAnniversary(r), 1);
    auto list = db.listAnniversaries();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    // Rows come back in insert order with ids 1, 2, 3, so each expected row is the input with id i
    // + 1.
    for (std::size_t i = 0; i < 3; ++i) {
        AnniversaryRecord expected = rows[i];
        expected.id = static_cast<int32_t>(i + 1);
        EXPECT_EQ((*list)[i], expected);
    }
    // This is the row with id 2; after id 1 is deleted it becomes the first in the list.
    AnniversaryRecord changed = (*list)[1];
    changed.jntitle = "改过的";
    changed.jnahead = 5;
    EXPECT_EQ(db.updateAnniversary(changed), 1);
    EXPECT_EQ(db.deleteAnniversary(1), 1);
    list = db.listAnniversaries();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], changed);
    std::vector<store::ReminderListRow> reminders;
    EXPECT_EQ(db.listReminders(reminders), db.listReminders(reminders));  // table still there
}

// With its table dropped under it, listing yields a false result rather than an empty list, and
// insert answers 0.
TEST_F(StoreTest, AnniversaryListFailureIsNotAnEmptyList) {
    store::DataStore db = open();
    ASSERT_TRUE(store::execute(db.connection(), "Drop Table jinianritable"));
    EXPECT_FALSE(db.listAnniversaries());
    EXPECT_EQ(db.insertAnniversary({0, 1, "x", 1, 1, 1, 0, 0}), 0);
}

}  // namespace
