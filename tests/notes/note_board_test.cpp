// The note page and window flows over a real database: save, show the newest waiting note,
// confirm until none is left.
#include "notes/note_board.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "store/data_store.h"
#include "tests/store/test_support.h"

namespace {

using notes::NoteBoard;
using notes::NoteSaveMode;

class NoteBoardTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder with an opened database whose tables already exist, so every
    // board and listing starts from no notes.
    NoteBoardTest() : paths_(testsupport::pathsIn(tmp_.path())) {
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
    }

    NoteBoard board() {
        // The clock reads now_ through this on each call, so changing now_ later in a test changes
        // the times that an existing board records.
        return NoteBoard(paths_, [this] { return now_; });
    }

    std::vector<store::NoteListRow> listed() {
        // Opens its own connection on each call, so it sees only what the board has committed.
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        std::vector<store::NoteListRow> rows;
        db.listNotes(rows);
        return rows;
    }

    testsupport::TempDir tmp_;
    store::AppPaths paths_;
    cal::DateTime now_ = cal::makeDateTime(2024, 3, 15, 21, 5, 9);
};

TEST_F(NoteBoardTest, EmptyOrBlankTextIsRefusedAndNothingStored) {
    NoteBoard b = board();
    // A text of spaces only is refused like an empty one.
    for (const char* text : {"", "     "}) {
        const notes::NoteSaveResult r = b.saveNote(text, NoteSaveMode::PostNow);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.status, "请输入便签内容啊!");
        EXPECT_TRUE(r.focusEditor);
        EXPECT_FALSE(r.clearEditor);
        EXPECT_FALSE(r.showNote);
    }
    EXPECT_TRUE(listed().empty());
}

TEST_F(NoteBoardTest, SavedNoteIsWrappedStoredWithFullWidthQuoteAndShownWithTheAsciiOne) {
    NoteBoard b = board();
    // The input is trimmed, and the full-width letters become ASCII. The apostrophe is stored as
    // the full-width one and shown back as ASCII.
    const notes::NoteSaveResult r = b.saveNote("  it's ＡＢ  ", NoteSaveMode::PostNow);
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.status, "保存便签成功！");
    EXPECT_TRUE(r.clearEditor);
    EXPECT_TRUE(r.showNote);

    const std::vector<store::NoteListRow> rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "it＇s AB");
    // The save time comes from now_ without zero padding, so 21:05:09 is written as 21时5分9秒.
    EXPECT_EQ(rows[0].savedAt, "2024年3月15日21时5分9秒");
    EXPECT_EQ(rows[0].statusText, "未贴出");
    EXPECT_EQ(b.showLatestNote(), "it's AB");
}

TEST_F(NoteBoardTest, SavingForTheNextStartStoresTheSameRowWithoutShowingIt) {
    NoteBoard b = board();
    // A NextStart save stores a row but shows nothing. The PostNow save of the same text right
    // after it gives a second row with the same stored text and status.
    const notes::NoteSaveResult later = b.saveNote("关机前", NoteSaveMode::NextStart);
    EXPECT_TRUE(later.saved);
    EXPECT_FALSE(later.showNote);
    EXPECT_TRUE(b.saveNote("关机前", NoteSaveMode::PostNow).showNote);
    const std::vector<store::NoteListRow> rows = listed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, rows[1].text);
    EXPECT_EQ(rows[0].statusText, rows[1].statusText);
    EXPECT_TRUE(b.notesWaiting());
}

TEST_F(NoteBoardTest, ThreeWaitingNotesShowNewestFirstThenCloseAfterTheLast) {
    NoteBoard b = board();
    for (const char* text : {"一", "二", "三"})
        ASSERT_TRUE(b.saveNote(text, NoteSaveMode::NextStart).saved);

    // A second board over the same database stands in for the next program start.
    NoteBoard afterStart = board();
    ASSERT_TRUE(afterStart.notesWaiting());
    EXPECT_EQ(afterStart.showLatestNote(), "三");
    // Moved forward so the confirmations are stamped with the new time.
    now_ = cal::makeDateTime(2024, 3, 16, 8, 0, 0);

    notes::NoteConfirmResult r = afterStart.confirmNote();
    EXPECT_FALSE(r.closeWindow);
    EXPECT_EQ(r.nextText, "二");
    r = afterStart.confirmNote();
    EXPECT_EQ(r.nextText, "一");
    r = afterStart.confirmNote();
    EXPECT_TRUE(r.closeWindow);
    EXPECT_FALSE(afterStart.notesWaiting());

    for (const store::NoteListRow& row : listed()) {
        EXPECT_EQ(row.statusText, "已贴出");
        // confirmedAt is kept only to the hour.
        EXPECT_EQ(row.confirmedAt, "2024年3月16日8时");
    }
}

TEST_F(NoteBoardTest, FailedSaveKeepsTheTextAndOpensNothing) {
    // A directory where the database file was makes opening it fail.
    std::filesystem::remove(paths_.databasePath());
    std::filesystem::create_directories(paths_.databasePath());
    NoteBoard b = board();
    const notes::NoteSaveResult r = b.saveNote("留下", NoteSaveMode::PostNow);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.status, "保存便签失败！");
    EXPECT_FALSE(r.clearEditor);
    EXPECT_FALSE(r.showNote);
}

TEST_F(NoteBoardTest, FailedConfirmationShowsTheSameNoteAgain) {
    NoteBoard b = board();
    ASSERT_TRUE(b.saveNote("还在", NoteSaveMode::PostNow).saved);
    ASSERT_EQ(b.showLatestNote(), "还在");
    {
        // The rows stay readable but can no longer be updated: the table becomes a view.
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        // runInTransaction returns 1 for the committed rename. After it, reads still succeed but
        // the board's update fails against the view.
        ASSERT_EQ(db.runInTransaction([&] {
            return sqlite3_exec(db.connection(),
                                "ALTER TABLE bianqiantable RENAME TO notes_kept;"
                                "CREATE VIEW bianqiantable AS SELECT * FROM notes_kept;",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        }),
                  1);
    }
    const notes::NoteConfirmResult r = b.confirmNote();
    EXPECT_FALSE(r.closeWindow);
    EXPECT_EQ(r.nextText, "还在");
    // The failed confirmation leaves bqstatus at 0, so the note is still waiting.
    EXPECT_EQ(b.currentNote().bqstatus, 0);
}

}  // namespace
