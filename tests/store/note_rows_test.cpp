// The note table: a new note always waits, confirming stamps it, and the list texts.
#include <gtest/gtest.h>

#include <vector>

#include "tests/store/store_fixture.h"

namespace {

using store::NoteRecord;
using testsupport::StoreTest;

TEST_F(StoreTest, NewNotesWaitAndTheNewestWaitingOneComesFirst) {
    store::DataStore db = open();
    // With no notes, latestUnpostedNote gives no value, so value_or yields the default NoteRecord.
    EXPECT_EQ(db.latestUnpostedNote().value_or(store::NoteRecord{}), NoteRecord{});
    // Status and confirmation time of the argument are ignored on insert.
    ASSERT_EQ(db.insertNote(NoteRecord{7, "第一", 20240301080000, 1, 20240301090000}), 1);
    // Ids come from the table, not the argument: the first insert got id 1 although 7 was passed,
    // and this one gets 2.
    ASSERT_EQ(db.insertNote(NoteRecord{0, "第二", 20240302080000, 0, 0}), 1);
    EXPECT_EQ(db.countUnpostedNotes(), 2);
    // Both notes wait; note 2, the later one by id and stamp, is returned first.
    EXPECT_EQ(db.latestUnpostedNote().value_or(store::NoteRecord{}),
              (NoteRecord{2, "第二", 20240302080000, 0, 0}));

    // Only the id and the confirmation time are taken from the argument. Once note 2 is stamped,
    // note 1 is the only waiting note left.
    ASSERT_EQ(db.markNotePosted(NoteRecord{2, "", 0, 0, 20240302100000}), 1);
    EXPECT_EQ(db.latestUnpostedNote().value_or(store::NoteRecord{}),
              (NoteRecord{1, "第一", 20240301080000, 0, 0}));
    EXPECT_EQ(db.countUnpostedNotes(), 1);
}

TEST_F(StoreTest, NoteListRowsNewestSavedFirstWithDateTimeTexts) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertNote(NoteRecord{0, "it＇s", 20131014080000, 0, 0}), 1);
    ASSERT_EQ(db.insertNote(NoteRecord{0, "晚", 20131015203005, 0, 0}), 1);
    ASSERT_EQ(db.markNotePosted(NoteRecord{2, "", 0, 0, 20131016000000}), 1);
    // The vector starts with three entries but ends holding exactly the two listed rows, so
    // listNotes replaces its contents.
    std::vector<store::NoteListRow> rows(3);
    ASSERT_EQ(db.listNotes(rows), 2);
    // A time shows down to its last nonzero part. 20131015203005 keeps its seconds, 20131014080000
    // stops at the hour, and the all-zero posting time shows just the date. An unposted note has
    // an empty posting column.
    EXPECT_EQ(rows, (std::vector<store::NoteListRow>{
                        {"2", "晚", "2013年10月15日20时30分5秒", "已贴出", "2013年10月16日"},
                        {"1", "it＇s", "2013年10月14日8时", "未贴出", ""},
                    }));
}

TEST_F(StoreTest, DeletingNotesOneByOneOrAll) {
    store::DataStore db = open();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(db.insertNote(NoteRecord{0, "n", 20240101000000, 0, 0}), 1);
    EXPECT_EQ(db.deleteNote(2), 1);
    // Deleting an id that does not exist still returns 1, so the result says the statement ran,
    // not that a row went.
    EXPECT_EQ(db.deleteNote(99), 1);
    EXPECT_EQ(db.countUnpostedNotes(), 2);
    // deleteAllNotes also returns 1, and no waiting note is left after it.
    EXPECT_EQ(db.deleteAllNotes(), 1);
    EXPECT_EQ(db.countUnpostedNotes(), 0);
}

}  // namespace
