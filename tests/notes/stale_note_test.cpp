// The note window shows a note while another process (a terminal sync) deletes it and a new
// note takes its freed id, or edits it: confirming must not mark the other note, and the
// window moves on to what is waiting now.
#include <gtest/gtest.h>

#include <functional>

#include "notes/note_board.h"
#include "store/change_watch.h"
#include "store/data_store.h"
#include "tests/store/other_process.h"
#include "tests/store/test_support.h"

namespace {

using notes::NoteBoard;
using store::DataStore;
using store::NoteRecord;

// A database with a posted note (id 1) and the waiting one the window shows (id 2).
struct NoteFile {
    NoteFile() : paths_(testsupport::pathsIn(tmp_.path())) {
        DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        EXPECT_EQ(db.insertNote({0, "旧的", 20240315080000, 0, 0}), 1);
        EXPECT_EQ(db.markNotePosted({1, "", 0, 0, 20240315090000}), 1);
        EXPECT_EQ(db.insertNote({0, "我的便签", 20240315200000, 0, 0}), 1);
    }

    void inAnotherProcess(const std::function<bool(DataStore&)>& change) const {
        testsupport::changeInAnotherProcess(paths_, change);
    }

    [[nodiscard]] NoteRecord stored(int32_t id) const {
        DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        return db.getNoteById(id).value_or(NoteRecord{});
    }

    NoteBoard board() {
        return NoteBoard(paths_, [this] { return now_; });
    }

    testsupport::TempDir tmp_;
    store::AppPaths paths_;
    cal::DateTime now_ = cal::makeDateTime(2024, 3, 16, 8, 0, 0);
};

class StaleNoteTest : public ::testing::Test, protected NoteFile {};

const auto kReuseId = [](DataStore& db) {
    return db.deleteNote(2) == 1 && db.insertNote({0, "别人的便签", 20250101090000, 0, 0}) == 1;
};

TEST_F(StaleNoteTest, ConfirmingANoteWhoseIdWentToAnotherMarksNothing) {
    NoteBoard b = board();
    ASSERT_EQ(b.showLatestNote(), "我的便签");
    store::ChangeWatch watch(paths_);
    inAnotherProcess(kReuseId);
    ASSERT_EQ(stored(2).bqtext, "别人的便签");
    EXPECT_TRUE(watch.changed());

    const notes::NoteConfirmResult r = b.confirmNote();
    EXPECT_TRUE(r.stale);
    EXPECT_EQ(r.status, store::kStaleRowText);
    EXPECT_FALSE(r.closeWindow);
    EXPECT_EQ(r.nextText, "别人的便签");  // the window shows what waits now
    EXPECT_EQ(stored(2), (NoteRecord{2, "别人的便签", 20250101090000, 0, 0}));
    EXPECT_EQ(stored(1).bqstatime, 20240315090000);

    // Confirmed again, the note now shown is the one marked.
    const notes::NoteConfirmResult again = b.confirmNote();
    EXPECT_FALSE(again.stale);
    EXPECT_TRUE(again.closeWindow);
    EXPECT_EQ(stored(2).bqstatus, 1);
    EXPECT_EQ(stored(2).bqstatime, 20240316080000);
}

TEST(StaleNote, AChangeUnderneathMovesTheWindowOnOnlyWhenItsNoteChanged) {
    struct Case {
        const char* what;
        std::function<bool(DataStore&)> change;
        bool changed;
        bool close;
        const char* text;
    };
    const Case cases[] = {
        {"another note added",
         [](DataStore& db) {
             return db.insertNote({0, "新", 1, 0, 0}) == 1;
         },
         false, false, ""},
        {"id reused", kReuseId, true, false, "别人的便签"},
        {"confirmed elsewhere",
         [](DataStore& db) {
             return db.markNotePosted({2, "", 0, 0, 20240316070000}) == 1;
         },
         true, true, ""},
        {"deleted", [](DataStore& db) { return db.deleteNote(2) == 1; }, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteFile fresh;  // each case on its own database
        NoteBoard b = fresh.board();
        ASSERT_EQ(b.showLatestNote(), "我的便签");
        fresh.inAnotherProcess(c.change);
        const notes::NoteRefresh r = b.refreshNote();
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(r.closeWindow, c.close);
        EXPECT_EQ(r.nextText, c.text);
        if (!c.changed) {
            EXPECT_EQ(b.currentNote().bqtext, "我的便签");
        }
    }
}

}  // namespace
