// First run, second run and a hand-dropped table: the file, the five tables column for
// column, and the default settings row.
#include "store/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/autostart.h"
#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

std::vector<std::string> column(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    store::Statement st(db, sql);
    while (st.step() == store::Statement::Step::Row) out.push_back(st.textAt(0));
    return out;
}

TEST_F(StoreTest, FirstRunCreatesTheFileFiveTablesAndTheDefaultRow) {
    ASSERT_FALSE(std::filesystem::exists(paths_.databasePath()));
    store::DataStore db = open();
    EXPECT_TRUE(std::filesystem::is_regular_file(paths_.databasePath()));
    const store::SettingsRecord loaded = db.loadSettings(false);

    EXPECT_EQ(
        column(db.connection(), "Select name From sqlite_master Where type='table' Order By rowid"),
        (std::vector<std::string>{"systable", "tixingtable", "desktable", "bianqiantable",
                                  "infotable", "jinianritable"}));
    EXPECT_EQ(db.countSettingsRows(), 1);
    EXPECT_EQ(loaded, store::defaultSettings(false));
    EXPECT_EQ(open().loadSettings(false), store::defaultSettings(false));
    EXPECT_EQ(
        column(db.connection(), "Select quote(opcount) || ',' || quote(deskpic) From systable"),
        (std::vector<std::string>{"0,NULL"}));
}

TEST_F(StoreTest, TablesAreCreatedExactlyAsTheStoredFilesHaveThem) {
    store::DataStore db = open();
    const std::vector<std::string> expected = {
        "CREATE TABLE systable (ymcolour INTEGER, daycolour INTEGER, weekdaycolour INTEGER, "
        "timecolour INTEGER, "
        "nlrqcolour INTEGER, sizhucolour INTEGER, taisuicolour INTEGER, richongcolour INTEGER, "
        "jiericolour INTEGER, "
        "weathercolour INTEGER, bqcolour INTEGER, bqbackdrop TEXT, isstart INTEGER, startwz "
        "INTEGER, "
        "weathercity TEXT(30), opcount INTEGER, deskpic BLOB)",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): statements split over lines
        "CREATE TABLE tixingtable (id INTEGER PRIMARY KEY, txtype INTEGER, txcontent TEXT, txwdate "
        "INTEGER, "
        "txtodate INTEGER, txenddate INTEGER, txstatus INTEGER)",
        "CREATE TABLE desktable (id INTEGER PRIMARY KEY, deskname TEXT(200), filename TEXT)",
        "CREATE TABLE bianqiantable (id INTEGER PRIMARY KEY, bqtext TEXT, bqtime INTEGER, bqstatus "
        "INTEGER, "
        "bqstatime INTEGER)",
        "CREATE TABLE infotable (id INTEGER PRIMARY KEY, myzw TEXT(32))",
        "CREATE TABLE jinianritable (id INTEGER PRIMARY KEY, jntype INTEGER, jntitle TEXT, "
        "jnlunar INTEGER, jnmonth INTEGER, jnday INTEGER, jnleap INTEGER, jnahead INTEGER)",
    };
    EXPECT_EQ(
        column(db.connection(), "Select sql From sqlite_master Where type='table' Order By rowid"),
        expected);
}

TEST_F(StoreTest, SecondRunLeavesRowsAndADroppedTableComesBackEmpty) {
    {
        store::DataStore db = open();
        db.loadSettings(false);
        ASSERT_EQ(db.insertNote(store::NoteRecord{0, "留着", 20240101120000, 0, 0}), 1);
        ASSERT_EQ(db.insertDeskItem(store::DeskItem{0, "编辑器", "/usr/bin/editor"}), 1);
        ASSERT_EQ(db.addSeenMessage("0123456789abcdef0123456789abcdef"), 1);
        ASSERT_TRUE(store::execute(db.connection(), "DROP TABLE tixingtable"));
    }
    store::DataStore db = open();
    db.loadSettings(false);
    EXPECT_EQ(db.countSettingsRows(), 1);
    EXPECT_EQ(db.countUnpostedNotes(), 1);
    EXPECT_EQ(db.countDeskItemsByFile("/usr/bin/editor"), 1);
    EXPECT_EQ(db.countSeenMessage("0123456789abcdef0123456789abcdef"), 1);
    std::vector<store::ReminderListRow> reminders{store::ReminderListRow{}};
    EXPECT_EQ(db.listReminders(reminders), 0);
    EXPECT_TRUE(reminders.empty());
    EXPECT_EQ(db.insertReminder(
                  store::ReminderRecord{0, 1, "again", 20240101, 20240101120000, 20240102, 0}),
              1);
}

TEST_F(StoreTest, AViewOfTheSameNameCountsAsPresent) {
    store::DataStore raw(paths_);
    ASSERT_TRUE(raw.openDatabase());
    ASSERT_TRUE(
        store::execute(raw.connection(), "CREATE VIEW infotable AS SELECT 1 AS id, 'x' AS myzw"));
    EXPECT_TRUE(raw.createTables());
    EXPECT_EQ(column(raw.connection(), "Select type From sqlite_master Where name='infotable'"),
              (std::vector<std::string>{"view"}));
    EXPECT_EQ(raw.countSeenMessage("x"), 1);
}

TEST_F(StoreTest, DefaultIsstartFollowsTheStartupEntry) {
    for (const bool entryExists : {false, true}) {
        testsupport::TempDir dir;
        const store::AppPaths paths = testsupport::pathsIn(dir.path());
        std::filesystem::create_directories(dir.path() + "/home/.config");
        if (entryExists) {
            ASSERT_TRUE(platform::ensureStartupShortcut("/opt/q/wnl", paths.environment()));
        }
        store::DataStore db(paths);
        ASSERT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        EXPECT_EQ(db.loadSettings(platform::startupShortcutExists(paths.environment())).isstart,
                  entryExists ? 1 : 0);
        // Once written, the row decides, not the entry.
        platform::removeStartupShortcut(paths.environment());
        EXPECT_EQ(db.loadSettings(platform::startupShortcutExists(paths.environment())).isstart,
                  entryExists ? 1 : 0);
    }
}

}  // namespace
