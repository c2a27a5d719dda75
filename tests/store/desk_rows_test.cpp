// The quick-desktop rows, and the operations that must keep rows and icons in step.
#include <gtest/gtest.h>

#include <vector>

#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using store::DeskItem;
using testsupport::StoreTest;

// A look-up returns a result whose value_or hands back the probe unchanged unless exactly one row
// matches; "/usr/bin/dup" has two rows, so the look-up by file declines.
TEST_F(StoreTest, DeskItemLookUpsFillOnlyOnExactlyOneMatch) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "终端", "/usr/bin/term"}), 1);
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "twice-a", "/usr/bin/dup"}), 1);
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "twice-b", "/usr/bin/dup"}), 1);

    // Ids start at 1, so the first inserted row is id 1.
    EXPECT_EQ(db.getDeskItemById(DeskItem{1, "", ""}).value_or(DeskItem{1, "", ""}),
              (DeskItem{1, "终端", "/usr/bin/term"}));
    const DeskItem missing{42, "asked", "for"};
    // No row has id 42, so the probe comes back with its own name and file untouched.
    EXPECT_EQ(db.getDeskItemById(missing).value_or(missing), missing);
    EXPECT_EQ(db.getDeskItemByFile(DeskItem{0, "", "/usr/bin/term"})
                  .value_or(DeskItem{0, "", "/usr/bin/term"}),
              (DeskItem{1, "终端", "/usr/bin/term"}));
    const DeskItem ambiguous{0, "", "/usr/bin/dup"};
    EXPECT_EQ(db.getDeskItemByFile(ambiguous).value_or(ambiguous), ambiguous);
    EXPECT_EQ(db.countDeskItemsByFile("/usr/bin/dup"), 2);
    EXPECT_EQ(db.countDeskItemsByFile("/usr/bin/DUP"), 0);  // compared exactly

    // Update finds the row by id and replaces both its name and its file.
    ASSERT_EQ(db.updateDeskItem(DeskItem{1, "命令行", "/usr/bin/term2"}), 1);
    EXPECT_EQ(db.getDeskItemById(DeskItem{1, "", ""}).value_or(DeskItem{1, "", ""}),
              (DeskItem{1, "命令行", "/usr/bin/term2"}));
}

TEST_F(StoreTest, DeskListsInIdOrderWithIconPositions) {
    store::DataStore db = open();
    // With no rows at all, each list holds one empty string rather than being empty.
    EXPECT_EQ(db.loadDeskItems(),
              (store::DeskItemLists{{""}, {""}}));  // no rows: one empty text each
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "a", "/a"}), 1);
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "b", "/b"}), 1);
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "c", "/c"}), 1);
    // Deleting id 2 leaves a gap, so the remaining ids are 1 and 3.
    ASSERT_EQ(db.deleteDeskItem(2), 1);

    // The vector starts with one stale element, which listDeskItems must replace rather than
    // append to. In {"c", 1, 3}, the middle value is the position among the listed rows and 3 is
    // the id.
    std::vector<store::DeskListRow> rows(1);
    ASSERT_EQ(db.listDeskItems(rows), 2);
    EXPECT_EQ(rows, (std::vector<store::DeskListRow>{{"a", 0, 1}, {"c", 1, 3}}));
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{"a", "c"}, {"/a", "/c"}}));

    // The answer 1 here marks success, not the number of rows removed, which is two.
    EXPECT_EQ(db.deleteAllDeskItems(), 1);
    EXPECT_EQ(db.listDeskItems(rows), 0);
    EXPECT_TRUE(rows.empty());
}

// A full disk is simulated by capping the file at the pages it already has.
void capFileAtCurrentSize(sqlite3* db) {
    // page_count gives the pages already in use; capping max_page_count at that number makes any
    // write that needs a new page fail, as on a full disk.
    store::Statement pages(db, "PRAGMA page_count");
    ASSERT_EQ(pages.step(), store::Statement::Step::Row);
    ASSERT_TRUE(store::execute(db, "PRAGMA max_page_count=" + std::to_string(pages.int64At(0))));
}

// loadSettings runs first so the settings row that holds deskpic exists. Adding "b" with {1, 2}
// leaves deskpic equal to {1, 2}, so the icons replace the earlier ones instead of being appended.
TEST_F(StoreTest, RowAndIconsChangeTogetherOrNotAtAll) {
    store::DataStore db = open();
    db.loadSettings(false);
    const std::vector<uint8_t> one = {1};
    ASSERT_EQ(db.addDeskItemWithIcons(DeskItem{0, "a", "/a"}, one), 1);
    const std::vector<uint8_t> two = {1, 2};
    ASSERT_EQ(db.addDeskItemWithIcons(DeskItem{0, "b", "/b"}, two), 1);
    EXPECT_EQ(db.loadSettings(false).deskpic, two);

    // The new row fits, its icons do not: neither may stay.
    capFileAtCurrentSize(db.connection());
    // A row of a few bytes might fit in free space inside the existing pages, but 200000 icon
    // bytes cannot, so the whole operation must roll back, the row included.
    const std::vector<uint8_t> huge(200000, 7);
    EXPECT_EQ(db.addDeskItemWithIcons(DeskItem{0, "c", "/c"}, huge), 0);
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{"a", "b"}, {"/a", "/b"}}));
    EXPECT_EQ(db.loadSettings(false).deskpic, two);
    // Delete and clear fail under the same cap and leave both rows in place.
    EXPECT_EQ(db.deleteDeskItemWithIcons(1, huge), 0);
    EXPECT_EQ(db.clearDeskItemsWithIcons(huge), 0);
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{"a", "b"}, {"/a", "/b"}}));

    // Raising the cap to a large value makes writes possible again on the same connection.
    ASSERT_TRUE(store::execute(db.connection(), "PRAGMA max_page_count=1073741823"));
    EXPECT_EQ(db.deleteDeskItemWithIcons(1, std::vector<uint8_t>{2}), 1);
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{"b"}, {"/b"}}));
    EXPECT_EQ(db.loadSettings(false).deskpic, (std::vector<uint8_t>{2}));
    // Clearing with an empty icon list leaves deskpic empty.
    EXPECT_EQ(db.clearDeskItemsWithIcons(std::vector<uint8_t>{}), 1);
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{""}, {""}}));
    EXPECT_TRUE(db.loadSettings(false).deskpic.empty());
}

// When the body returns false, runInTransaction answers 0 and undoes writes to two different
// tables, the desk row and the note.
TEST_F(StoreTest, TransactionBodyThatFailsRollsBackEveryWriteInIt) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertDeskItem(DeskItem{0, "kept", "/kept"}), 1);
    EXPECT_EQ(db.runInTransaction([&] {
        EXPECT_EQ(db.insertDeskItem(DeskItem{0, "x", "/x"}), 1);
        EXPECT_EQ(db.insertNote(store::NoteRecord{0, "n", 1, 0, 0}), 1);
        return false;
    }),
              0);
    EXPECT_EQ(db.loadDeskItems(), (store::DeskItemLists{{"kept"}, {"/kept"}}));
    EXPECT_EQ(db.countUnpostedNotes(), 0);
    // A failed part inside a larger transaction only undoes itself.
    EXPECT_EQ(db.runInTransaction([&] {
        db.runInTransaction([&] {
            db.insertNote(store::NoteRecord{0, "inner", 1, 0, 0});
            return false;
        });
        return db.insertDeskItem(DeskItem{0, "outer", "/outer"}) == 1;
    }),
              1);
    EXPECT_EQ(db.countUnpostedNotes(), 0);
    EXPECT_EQ(db.countDeskItemsByFile("/outer"), 1);
}

}  // namespace
