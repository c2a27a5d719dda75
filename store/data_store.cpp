// Opening the database, creating the tables, and the transaction convention every write
// operation runs under.
#include "store/data_store.h"

#include "store/schema.h"
#include "store/statement.h"

namespace store {

bool DataStore::openDatabase(int busyTimeoutMs) {
    db_.reset();
    const std::string path = paths_.databasePath();
    // An empty name would make SQLite open a private temporary database.
    if (path.empty()) return false;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        return false;
    }
    // A worker's write and the interface's write meeting on the file wait for each other.
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    db_.reset(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    return true;
}

bool DataStore::createTables() {
    if (!db_) return false;
    bool all = true;
    for (const TableDef& table : schemaTables()) {
        Statement probe(
            db_.get(),
            "Select count(*) From sqlite_master Where type In ('table','view') And name Like ?");
        probe.bind(1, table.name);
        const Statement::Step step = probe.step();
        // Locked elsewhere: every further table would wait out its own timeout.
        if (step == Statement::Step::Error && lastFailureWasBusy()) return false;
        const bool present = step == Statement::Step::Row && probe.int64At(0) > 0;
        if (present) continue;
        // One table failing does not stop the others.
        if (!execute(db_.get(), createTableSql(table))) all = false;
    }
    // Newer than the five: IF NOT EXISTS leaves older files as they are but for the addition.
    if (!execute(db_.get(), anniversaryTableSql())) all = false;
    return all;
}

std::string DataStore::lastError() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "the database is not open";
}

bool DataStore::lastFailureWasBusy() const {
    if (!db_) return false;
    const int code = sqlite3_errcode(db_.get()) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

int DataStore::runInTransaction(const std::function<bool()>& body) {
    sqlite3* db = db_.get();
    if (db == nullptr) return 0;
    if (sqlite3_get_autocommit(db) == 0) {
        // Already inside a transaction: a savepoint lets this part fail on its own.
        if (!execute(db, "SAVEPOINT store_write")) return 0;
        if (body() && execute(db, "RELEASE store_write")) return 1;
        execute(db, "ROLLBACK TO store_write");
        execute(db, "RELEASE store_write");
        return 0;
    }
    // IMMEDIATE takes the write lock up front, so two writers queue on the busy timeout
    // instead of deadlocking on a read lock each of them holds.
    if (!execute(db, "BEGIN IMMEDIATE TRANSACTION")) return 0;
    if (body() && execute(db, "COMMIT TRANSACTION")) return 1;
    // SQLite may already have rolled back on its own (a full disk, for one).
    if (sqlite3_get_autocommit(db) == 0) execute(db, "ROLLBACK TRANSACTION");
    return 0;
}

int DataStore::runOne(std::string_view sql, const std::function<void(Statement&)>& bindValues) {
    Statement st(db_.get(), sql);
    if (bindValues) bindValues(st);
    return st.ok() && st.run() ? 1 : 0;
}

int DataStore::writeOne(std::string_view sql, const std::function<void(Statement&)>& bindValues) {
    return runInTransaction([&] { return runOne(sql, bindValues) == 1; });
}

std::optional<int> DataStore::countRows(std::string_view sql,
                                        const std::function<void(Statement&)>& bindValues) const {
    Statement st(db_.get(), sql);
    if (bindValues) bindValues(st);
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return static_cast<int>(st.int64At(0));
}

}  // namespace store
