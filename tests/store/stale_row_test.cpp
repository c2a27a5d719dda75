// A list shown in one process while another (a terminal sync) deletes the row and a new item
// takes its freed id: a delete by what was shown must not hit the newcomer, and the watch
// must tell the window to reload.

#include <algorithm>
#include <functional>

#include "store/change_watch.h"
#include "tests/store/other_process.h"
#include "tests/store/store_fixture.h"

namespace {

using store::DataStore;
using testsupport::StoreTest;

class StaleRowTest : public StoreTest {
protected:
    // Runs `change` in another process with its own connection, as the sync tool would.
    void inAnotherProcess(const std::function<bool(DataStore&)>& change) const {
        testsupport::changeInAnotherProcess(paths_, change);
    }
};

TEST_F(StaleRowTest, ADeleteByAReusedIdLeavesTheNewItemAlone) {
    {
        DataStore db = open();
        for (const char* text : {"提醒0", "提醒1", "提醒2"})
            ASSERT_EQ(db.insertReminder({0, 1, text, 20240512, 20240512100000, 20240520, 0}), 1);
        ASSERT_EQ(db.insertNote({0, "便签0", 20240512090000, 0, 0}), 1);
    }
    store::ChangeWatch watch(paths_);
    std::vector<store::ReminderListRow> shown;
    std::vector<store::NoteListRow> notes;
    open().listReminders(shown);
    open().listNotes(notes);
    EXPECT_FALSE(watch.changed());
    const auto reminder2 =
        std::find_if(shown.begin(), shown.end(), [](const auto& r) { return r.id == "3"; });
    ASSERT_NE(reminder2, shown.end());
    ASSERT_EQ(reminder2->content, "提醒2");

    // Delete both rows and add others: the newcomers get the freed ids.
    inAnotherProcess([](DataStore& db) {
        return db.deleteReminder(3) == 1 && db.deleteNote(1) == 1 &&
               db.insertReminder({0, 2, "别人的提醒", 20250101, 20250101080000, 20250102, 0}) ==
                   1 &&
               db.insertNote({0, "别人的便签", 20250101090000, 0, 0}) == 1;
    });
    ASSERT_EQ(open().getReminderById(3)->txcontent, "别人的提醒");

    EXPECT_TRUE(watch.changed());
    EXPECT_FALSE(watch.changed());  // once per change
    DataStore db = open();
    EXPECT_EQ(db.deleteReminderAsShown(*reminder2), DataStore::Guarded::Stale);
    EXPECT_EQ(db.deleteNoteAsShown(notes.at(0)), DataStore::Guarded::Stale);
    EXPECT_EQ(db.getReminderById(3)->txcontent, "别人的提醒");
    std::vector<store::NoteListRow> after;
    db.listNotes(after);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, "别人的便签");

    // Rows that are still as shown are deleted.
    const auto reminder0 =
        std::find_if(shown.begin(), shown.end(), [](const auto& r) { return r.id == "1"; });
    ASSERT_NE(reminder0, shown.end());
    EXPECT_EQ(db.deleteReminderAsShown(*reminder0), DataStore::Guarded::Done);
    EXPECT_EQ(db.deleteNoteAsShown(after[0]), DataStore::Guarded::Done);
    // A row gone since is stale too, not a failure.
    EXPECT_EQ(db.deleteReminderAsShown(*reminder0), DataStore::Guarded::Stale);
}

// A changed status is a change of what was shown: nothing is deleted on its account either.
TEST_F(StaleRowTest, AnEditOfTheShownRowIsStaleToo) {
    DataStore db = open();
    ASSERT_EQ(db.insertReminder({0, 1, "提醒", 20240512, 20240512100000, 20240520, 0}), 1);
    std::vector<store::ReminderListRow> shown;
    db.listReminders(shown);
    inAnotherProcess([](DataStore& other) { return other.setReminderStatus(1, 1) == 1; });
    EXPECT_EQ(db.deleteReminderAsShown(shown.at(0)), DataStore::Guarded::Stale);
    EXPECT_TRUE(db.getReminderById(1));
}

}  // namespace
