// A database that cannot be used fails every operation cleanly, and a write that fails
// leaves what was there before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using store::DataStore;
using testsupport::StoreTest;

// Only the id is set; the other fields keep their defaults, which is enough for operations that
// address a row by id.
store::ReminderRecord reminderWithId(int32_t id) {
    store::ReminderRecord r;
    r.id = id;
    return r;
}

store::NoteRecord noteWithId(int32_t id) {
    store::NoteRecord n;
    n.id = id;
    return n;
}

// failsCleanly answers true when the operation gives the answer it must give on an unusable
// database.
struct Operation {
    const char* name;
    std::function<bool(DataStore&)> failsCleanly;
};

// Every operation with the answer it must give when the database cannot be used.
std::vector<Operation> everyOperation() {
    // These values are captured by copy in the lambdas below, so they outlive this function's
    // return.
    const std::vector<uint8_t> icons = {1, 2, 3};
    const store::DeskItem item{5, "name", "/path"};
    return {
        {"createTables", [](DataStore& db) { return !db.createTables(); }},
        {"addSeenMessage", [](DataStore& db) { return db.addSeenMessage("d") == 0; }},
        {"countSeenMessage", [](DataStore& db) { return !db.countSeenMessage("d"); }},
        {"insertSettings",
         [](DataStore& db) { return db.insertSettings(store::defaultSettings(true)) == 0; }},
        {"countSettingsRows", [](DataStore& db) { return !db.countSettingsRows(); }},
        {"updateSettings",
         [](DataStore& db) { return db.updateSettings(store::defaultSettings(true)) == 0; }},
        {"markDesktopLoaded", [](DataStore& db) { return db.markDesktopLoaded() == 0; }},
        // The program runs on the defaults when the row cannot be read.
        {"loadSettings",
         [](DataStore& db) { return db.loadSettings(false) == store::defaultSettings(false); }},
        {"saveDeskIcons", [=](DataStore& db) { return db.saveDeskIcons(icons) == 0; }},
        {"saveWeatherCity", [](DataStore& db) { return db.saveWeatherCity("c") == 0; }},
        {"insertReminder",
         [](DataStore& db) { return db.insertReminder(store::ReminderRecord{}) == 0; }},
        {"updateReminder", [](DataStore& db) { return db.updateReminder(reminderWithId(1)) == 0; }},
        {"getReminder", [](DataStore& db) { return db.getReminderById(1).failed(); }},
        {"getReminder newest", [](DataStore& db) { return db.newestReminder().failed(); }},
        {"nextDueReminderToday",
         [](DataStore& db) {
             // A look-up result has three states (value, noRow, failed), and here failed is
             // required, not merely no row.
             return db.nextDueReminderToday(cal::makeDateTime(2024, 1, 1)).failed();
         }},
        {"listReminders",
         [](DataStore& db) {
             // Two stale rows go in; on failure the call must answer 0 and leave the vector empty.
             std::vector<store::ReminderListRow> rows(2);
             return db.listReminders(rows) == 0 && rows.empty();
         }},
        {"setReminderStatus", [](DataStore& db) { return db.setReminderStatus(1, 1) == 0; }},
        {"deleteReminders one", [](DataStore& db) { return db.deleteReminder(1) == 0; }},
        {"deleteReminders all", [](DataStore& db) { return db.deleteAllReminders() == 0; }},
        {"insertDeskItem", [=](DataStore& db) { return db.insertDeskItem(item) == 0; }},
        {"updateDeskItem", [=](DataStore& db) { return db.updateDeskItem(item) == 0; }},
        {"getDeskItemById", [=](DataStore& db) { return db.getDeskItemById(item).failed(); }},
        {"getDeskItemByFile", [=](DataStore& db) { return db.getDeskItemByFile(item).failed(); }},
        {"countDeskItemsByFile", [](DataStore& db) { return !db.countDeskItemsByFile("/path"); }},
        {"listDeskItems",
         [](DataStore& db) {
             std::vector<store::DeskListRow> rows(2);
             return db.listDeskItems(rows) == 0 && rows.empty();
         }},
        {"loadDeskItems",
         [](DataStore& db) {
             // On failure, loadDeskItems looks the same as for a store with no rows: one empty
             // string in each list.
             return db.loadDeskItems() == store::DeskItemLists{{""}, {""}};
         }},
        {"deleteDeskItems one", [](DataStore& db) { return db.deleteDeskItem(1) == 0; }},
        {"deleteDeskItems all", [](DataStore& db) { return db.deleteAllDeskItems() == 0; }},
        {"insertNote", [](DataStore& db) { return db.insertNote(store::NoteRecord{}) == 0; }},
        {"markNotePosted", [](DataStore& db) { return db.markNotePosted(noteWithId(1)) == 0; }},
        {"latestUnpostedNote", [](DataStore& db) { return db.latestUnpostedNote().failed(); }},
        {"listNotes",
         [](DataStore& db) {
             std::vector<store::NoteListRow> rows(2);
             return db.listNotes(rows) == 0 && rows.empty();
         }},
        {"deleteNotes one", [](DataStore& db) { return db.deleteNote(1) == 0; }},
        {"deleteNotes all", [](DataStore& db) { return db.deleteAllNotes() == 0; }},
        {"countUnpostedNotes", [](DataStore& db) { return !db.countUnpostedNotes(); }},
        {"runInTransaction",
         [](DataStore& db) { return db.runInTransaction([] { return true; }) == 0; }},
        {"addDeskItemWithIcons",
         [=](DataStore& db) { return db.addDeskItemWithIcons(item, icons) == 0; }},
        {"deleteDeskItemWithIcons",
         [=](DataStore& db) { return db.deleteDeskItemWithIcons(1, icons) == 0; }},
        {"clearDeskItemsWithIcons",
         [=](DataStore& db) { return db.clearDeskItemsWithIcons(icons) == 0; }},
    };
}

// Reads the file's raw bytes so its contents can be compared before and after.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// On a healthy, empty database the same queries answer "nothing" rather than "failed".
TEST_F(StoreTest, AnEmptyDatabaseAnswersNoRowAndZeroNotFailure) {
    // Count results separate failure (which is false under !) from a real count of zero, so these
    // zeros mean the queries ran.
    DataStore db = open();
    const store::DeskItem item{5, "name", "/path"};
    EXPECT_TRUE(db.getReminderById(1).noRow());
    EXPECT_TRUE(db.newestReminder().noRow());
    EXPECT_TRUE(db.nextDueReminderToday(cal::makeDateTime(2024, 1, 1)).noRow());
    EXPECT_TRUE(db.getDeskItemById(item).noRow());
    EXPECT_TRUE(db.getDeskItemByFile(item).noRow());
    EXPECT_TRUE(db.latestUnpostedNote().noRow());
    EXPECT_EQ(db.countSeenMessage("d"), 0);
    EXPECT_EQ(db.countSettingsRows(), 0);
    EXPECT_EQ(db.countDeskItemsByFile("/path"), 0);
    EXPECT_EQ(db.countUnpostedNotes(), 0);
}

// A directory at the database path makes opening fail; every operation must then fail, and the
// directory must not be removed or replaced.
TEST_F(StoreTest, DirectoryWhereTheFileShouldBeFailsEveryOperation) {
    std::filesystem::create_directories(paths_.databasePath());
    DataStore db(paths_);
    EXPECT_FALSE(db.openDatabase());
    for (const Operation& op : everyOperation()) EXPECT_TRUE(op.failsCleanly(db)) << op.name;
    EXPECT_TRUE(std::filesystem::is_directory(paths_.databasePath()));
}

TEST_F(StoreTest, FileOfRandomBytesFailsEveryOperationAndStaysAsItWas) {
    // A fixed seed gives the same 8192 bytes of noise on every run.
    std::mt19937 rng(20240315);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    testsupport::writeFile(paths_.databasePath(), noise);

    DataStore db(paths_);
    (void)db.openDatabase();
    for (const Operation& op : everyOperation()) EXPECT_TRUE(op.failsCleanly(db)) << op.name;
    // Byte-for-byte equality shows that no operation wrote to, truncated or rebuilt the file.
    EXPECT_EQ(readAll(paths_.databasePath()), noise);
}

TEST_F(StoreTest, StoreThatWasNeverOpenedFailsEveryOperation) {
    // A default-constructed store has no paths, so there is nothing to open.
    DataStore db;
    EXPECT_FALSE(db.openDatabase());  // no paths at all
    for (const Operation& op : everyOperation()) EXPECT_TRUE(op.failsCleanly(db)) << op.name;
}

// The setup runs in its own block so the store is closed before the file's bytes are captured.
// loadSettings creates the single settings row that is counted later.
TEST_F(StoreTest, ReadOnlyFileRefusesWritesAndStillReadsItsRows) {
    {
        DataStore db = open();
        (void)db.loadSettings(false);
        ASSERT_EQ(db.insertNote(store::NoteRecord{0, "只读", 20240101080000, 0, 0}), 1);
        ASSERT_EQ(db.insertReminder(
                      store::ReminderRecord{0, 1, "r", 20240101, 20240101090000, 20240102, 0}),
                  1);
    }
    // These bytes are compared at the end to prove nothing was written.
    const std::string before = readAll(paths_.databasePath());
    tmp_.openToAll();
    ::chmod(paths_.databasePath().c_str(), 0444);

    // The paths are copied so the lambda captures a local value.
    const store::AppPaths paths = paths_;
    EXPECT_TRUE(testsupport::runUnprivileged([&] {
        DataStore db(paths);
        if (!db.openDatabase()) return false;
        bool ok = db.insertNote(store::NoteRecord{0, "x", 1, 0, 0}) == 0 &&
                  db.setReminderStatus(1, 1) == 0 &&
                  db.updateSettings(store::defaultSettings(true)) == 0 &&
                  db.deleteAllNotes() == 0 && db.deleteAllReminders() == 0 &&
                  db.saveDeskIcons(std::vector<uint8_t>{1}) == 0 && db.addSeenMessage("d") == 0;
        // Reads still work on the read-only file: the note, the reminder and the default settings
        // row written earlier come back.
        ok = ok && db.latestUnpostedNote().value_or(store::NoteRecord{}).bqtext == "只读" &&
             db.getReminderById(1).value_or(store::ReminderRecord{}).txcontent == "r" &&
             db.loadSettings(false) == store::defaultSettings(false) && db.countSettingsRows() == 1;
        return ok;
    }));
    EXPECT_EQ(readAll(paths_.databasePath()), before);
}

// Twenty notes with rising times fill the file before the cap is set at its current page count.
TEST_F(StoreTest, WriteOnAFullDiskRollsBackAndKeepsEarlierRows) {
    DataStore db = open();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(db.insertNote(
                      store::NoteRecord{0, "note " + std::to_string(i), 20240101000000 + i, 0, 0}),
                  1);
    store::Statement pages(db.connection(), "PRAGMA page_count");
    ASSERT_EQ(pages.step(), store::Statement::Step::Row);
    ASSERT_TRUE(store::execute(db.connection(),
                               "PRAGMA max_page_count=" + std::to_string(pages.int64At(0))));

    // A 100000-byte note and a 50000-byte reminder cannot fit, so each answers 0.
    EXPECT_EQ(db.insertNote(store::NoteRecord{0, std::string(100000, 'x'), 20240102000000, 0, 0}),
              0);
    EXPECT_EQ(db.insertReminder(store::ReminderRecord{0, 1, std::string(50000, 'y'), 1, 1, 1, 0}),
              0);
    // All 20 earlier notes survive and are listed newest first, from "note 19" down to "note 0".
    std::vector<store::NoteListRow> rows;
    ASSERT_EQ(db.listNotes(rows), 20);
    EXPECT_EQ(rows.front().text, "note 19");
    EXPECT_EQ(rows.back().text, "note 0");

    // The connection is usable again once there is room.
    ASSERT_TRUE(store::execute(db.connection(), "PRAGMA max_page_count=1073741823"));
    // Once the cap is lifted, the same insert succeeds, and a second store counts 21 notes, so the
    // write was committed.
    EXPECT_EQ(db.insertNote(store::NoteRecord{0, std::string(100000, 'x'), 20240102000000, 0, 0}),
              1);
    EXPECT_EQ(open().countUnpostedNotes(), 21);
}

}  // namespace
