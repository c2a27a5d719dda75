// Another process (a backup, the sqlite3 shell) holding the database locked: the store fails
// the refused operation and never mistakes the refusal for an empty table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

// A second connection that holds the file the way another process would.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~OtherHolder() { sqlite3_close_v2(db_); }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    void lockExclusive() { exec("BEGIN EXCLUSIVE"); }
    void release() { exec("COMMIT"); }

private:
    void exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3* db_ = nullptr;
};

class LockedFileTest : public StoreTest {
protected:
    void SetUp() override {
        store::DataStore db = open();
        stored_ = db.loadSettings(false);
        stored_.weathercity = "合肥";
        stored_.startwz = 3;
        ASSERT_EQ(db.updateSettings(stored_), 1);
    }
    store::SettingsRecord stored_;
};

TEST_F(LockedFileTest, ARefusedSettingsReadIsNoRowAndWritesNothing) {
    OtherHolder other(paths_.databasePath());
    other.lockExclusive();
    store::DataStore db(paths_);
    ASSERT_TRUE(db.openDatabase());
    EXPECT_FALSE(db.createTables());
    EXPECT_TRUE(db.lastFailureWasBusy());
    EXPECT_EQ(db.readSettingsRow(false), std::nullopt);
    EXPECT_TRUE(db.lastFailureWasBusy());
    // The program may run on defaults, but only in memory.
    EXPECT_EQ(db.loadSettings(false).weathercity, "");
    other.release();

    store::DataStore after = open();
    EXPECT_EQ(after.countSettingsRows(), 1);
    EXPECT_EQ(after.readSettingsRow(false), stored_);
}

// The lock ends while the store would write the defaults: before, the refused read was
// taken for "no row" and a second, default row went in, so every later start read defaults.
TEST_F(LockedFileTest, ALockReleasedAfterARefusedReadLeavesTheOneRow) {
    OtherHolder other(paths_.databasePath());
    other.lockExclusive();
    store::DataStore db(paths_);
    ASSERT_TRUE(db.openDatabase());
    struct Waits {
        OtherHolder* other;
        int calls = 0;
    } waits{&other};
    // The first wait (the read) gives up at once; the next one lets the holder finish and
    // retries, as a busy timeout would once the lock is gone.
    sqlite3_busy_handler(
        db.connection(),
        [](void* arg, int) -> int {
            auto* w = static_cast<Waits*>(arg);
            if (++w->calls == 1) return 0;
            if (w->calls == 2) w->other->release();
            return 1;
        },
        &waits);
    const store::SettingsRecord shown = db.loadSettings(false);
    EXPECT_EQ(shown.weathercity, "");  // defaults for this run
    if (waits.calls < 2) other.release();

    store::DataStore after = open();
    EXPECT_EQ(after.countSettingsRows(), 1);
    EXPECT_EQ(after.readSettingsRow(false), stored_);
}

TEST_F(LockedFileTest, AWriteRefusedByTheLockSaysSoAndLandsOnceItIsGone) {
    OtherHolder other(paths_.databasePath());
    other.lockExclusive();
    store::DataStore db(paths_);
    ASSERT_TRUE(db.openDatabase());
    store::SettingsRecord changed = stored_;
    changed.weathercity = "安庆";
    EXPECT_EQ(db.updateSettings(changed), 0);
    EXPECT_TRUE(db.lastFailureWasBusy());
    other.release();
    EXPECT_EQ(db.updateSettings(changed), 1);
    EXPECT_EQ(open().readSettingsRow(false), changed);
}

}  // namespace
