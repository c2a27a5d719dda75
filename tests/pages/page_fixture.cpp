/*
 * Builds the shared fixture for page tests: a temporary folder holding a program folder with a
 * marker file, HOME and XDG folders, and a newly created database whose settings row fills the
 * context. Each helper opens its own store over that database through `context_.paths`. Because of
 * that, SQL run by `exec`, a change made by `inAnotherProcess` and a page's own writes are all
 * seen by the next `open`, `scalar` or `storedSettings` call.
 */
#include "tests/pages/page_fixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/program_location.h"

namespace pagetest {

// Paths must be filled before `open()` runs, since every store is built from `context_.paths`. The
// marker file is written into the program folder before `fillPaths` is given a program path inside
// that folder.
PageTest::PageTest() {
    EXPECT_TRUE(dir_.isValid());
    platform::Environment env;
    env.home = root() + "/home";
    env.xdgConfigHome = root() + "/home/.config";
    env.xdgDataHome = root() + "/home/.local/share";
    QDir().mkpath(QString::fromStdString(env.xdgConfigHome));
    QDir().mkpath(QString::fromStdString(root() + "/program"));
    QFile(QString::fromStdString(root() + "/program/" + platform::kPortableMarker))
        .open(QIODevice::WriteOnly);
    EXPECT_TRUE(context_.paths.fillPaths(root() + "/program/qorvel-wnl", env));
    context_.services = {&clock_, &screen_, &launcher_, nullptr};
    store::DataStore db = open();
    EXPECT_TRUE(db.createTables());
    context_.settings = db.loadSettings(false);
}

// The forked child opens its own connection and reports through its exit code: 0 only if the
// database opened and `change` returned true. `_exit` stops the child from running the parent's
// atexit handlers and static destructors. A failed ASSERT here only returns from this helper.
void PageTest::inAnotherProcess(const std::function<bool(store::DataStore&)>& change) const {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store::DataStore db(context_.paths);
        ::_exit(db.openDatabase() && change(db) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

store::DataStore PageTest::open() const {
    store::DataStore db(context_.paths);
    EXPECT_TRUE(db.openDatabase());
    return db;
}

void PageTest::exec(const std::string& sql) const {
    store::DataStore db = open();
    char* error = nullptr;
    // On failure the message carries SQLite's error text, or nothing if none was set, followed by
    // the SQL that failed.
    ASSERT_EQ(sqlite3_exec(db.connection(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << " in " << sql;
}

// Only the first column of the first row is read. The result is -1 when the SQL fails to prepare
// or gives no row, so a count of 0 can still be told apart from an error.
int64_t PageTest::scalar(const std::string& sql) const {
    store::DataStore db = open();
    sqlite3_stmt* st = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db.connection(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

store::SettingsRecord PageTest::storedSettings() const { return open().loadSettings(false); }

// Truncate keeps a shorter write from leaving the old file's tail behind. The execute bits are
// added to the existing permissions.
void writeFile(const QString& path, const QByteArray& bytes, bool executable) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                         QFileDevice::ExeGroup);
}

}  // namespace pagetest
