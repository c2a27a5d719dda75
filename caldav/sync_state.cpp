// The sync tables. Local change times come from triggers on the two record tables, so the
// desktop program, the terminal tool and an import all stamp them without knowing of sync.
#include "caldav/sync_state.h"

#include <array>
#include <cstdio>
#include <map>
#include <string_view>

#include "online/http.h"
#include "store/statement.h"

namespace caldav {
namespace {

using store::Statement;

// Three tables and six triggers. Each trigger stamps caldav_changes with INSERT OR REPLACE on the
// (kind, local_id) key, so a record keeps only its latest change time. Kind 0 is a reminder row of
// tixingtable and kind 1 an anniversary row of jinianritable. The delete triggers use OLD.id, so a
// deletion gets stamped as well. CHECK (id = 1) allows caldav_state only one row. Because SQLite
// treats NULLs in a UNIQUE constraint as distinct, any number of Other rows with a NULL local_id
// can coexist.
constexpr std::array<std::string_view, 9> kCreate = {
    "CREATE TABLE IF NOT EXISTS caldav_items (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
    "local_id INTEGER, uid TEXT NOT NULL, href TEXT NOT NULL UNIQUE, etag TEXT, hash TEXT, "
    "UNIQUE (kind, local_id))",
    "CREATE TABLE IF NOT EXISTS caldav_state (id INTEGER PRIMARY KEY CHECK (id = 1), "
    "account TEXT, calendar_url TEXT, sync_token TEXT, ctag TEXT, last_sync INTEGER, "
    "last_outcome INTEGER)",
    "CREATE TABLE IF NOT EXISTS caldav_changes (kind INTEGER NOT NULL, local_id INTEGER NOT "
    "NULL, changed INTEGER NOT NULL, PRIMARY KEY (kind, local_id))",
    "CREATE TRIGGER IF NOT EXISTS caldav_reminder_insert AFTER INSERT ON tixingtable BEGIN "
    "INSERT OR REPLACE INTO caldav_changes VALUES (0, NEW.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
    "CREATE TRIGGER IF NOT EXISTS caldav_reminder_update AFTER UPDATE ON tixingtable BEGIN "
    "INSERT OR REPLACE INTO caldav_changes VALUES (0, NEW.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
    "CREATE TRIGGER IF NOT EXISTS caldav_reminder_delete AFTER DELETE ON tixingtable BEGIN "
    "INSERT OR REPLACE INTO caldav_changes VALUES (0, OLD.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
    "CREATE TRIGGER IF NOT EXISTS caldav_anniversary_insert AFTER INSERT ON jinianritable "
    "BEGIN INSERT OR REPLACE INTO caldav_changes VALUES (1, NEW.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
    "CREATE TRIGGER IF NOT EXISTS caldav_anniversary_update AFTER UPDATE ON jinianritable "
    "BEGIN INSERT OR REPLACE INTO caldav_changes VALUES (1, NEW.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
    "CREATE TRIGGER IF NOT EXISTS caldav_anniversary_delete AFTER DELETE ON jinianritable "
    "BEGIN INSERT OR REPLACE INTO caldav_changes VALUES (1, OLD.id, CAST(strftime('%s', 'now') AS "
    "INTEGER)); END",
};

// The outcomes in the order version 1 stored them by position.
constexpr std::array<std::string_view, 8> kLegacyOutcomes = {
    "ok",          "unreachable",  "login-refused", "insecure",
    "no-calendar", "server-error", "local-error",   "cancelled"};

// Maps a stored position to its key. A negative position, or one of 8 or more, gives "unknown"
// instead of reading past the array.
std::string legacyOutcomeKey(std::int64_t n) {
    if (n < 0 || n >= static_cast<std::int64_t>(kLegacyOutcomes.size())) return "unknown";
    return std::string(kLegacyOutcomes[static_cast<std::size_t>(n)]);
}

// The reverse lookup, a linear search over the eight keys. A key outside this list gives nothing,
// so writeState then leaves last_outcome NULL.
std::optional<std::int64_t> legacyOutcomeNumber(std::string_view key) {
    for (std::size_t i = 0; i < kLegacyOutcomes.size(); ++i)
        if (kLegacyOutcomes[i] == key) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
class Fnv {
public:
    // FNV-1a: each byte is XORed in and then multiplied by the 64-bit FNV prime. Every call ends
    // with the separator, so the field boundaries feed into the hash.
    Fnv& add(std::string_view bytes) {
        for (unsigned char ch : bytes) {
            value_ ^= ch;
            value_ *= 0x100000001b3ULL;
        }
        value_ ^= 0x1f;  // a separator, so "ab","c" and "a","bc" differ
        value_ *= 0x100000001b3ULL;
        return *this;
    }
    // Integers are hashed as their decimal text. The fixed field order in contentHash keeps this
    // unambiguous.
    Fnv& add(std::int64_t n) { return add(std::to_string(n)); }
    // Always 16 lowercase hex digits, because the value is zero-padded. For example, a value of
    // 0x1f gives "000000000000001f".
    [[nodiscard]] std::string hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value_));
        return out;
    }

private:
    // The standard FNV-1a 64-bit offset basis. Changing it, the prime or the separator would
    // change every stored hash.
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace

// The leading kind tag keeps a reminder and an anniversary with matching fields from hashing
// alike. Adding, removing or reordering a field changes every hash, so pendingChanges would then
// count every mapped record as pending.
std::string contentHash(const store::ReminderRecord& r) {
    return Fnv()
        .add("reminder")
        .add(r.txtype)
        .add(r.txcontent)
        .add(r.txwdate)
        .add(r.txtodate)
        .add(r.txenddate)
        .add(r.txstatus)
        .hex();
}

// Same scheme as the reminder hash: tag first, then the content fields in a fixed order, with the
// id left out.
std::string contentHash(const store::AnniversaryRecord& a) {
    return Fnv()
        .add("anniversary")
        .add(a.jntype)
        .add(a.jntitle)
        .add(a.jnlunar)
        .add(a.jnmonth)
        .add(a.jnday)
        .add(a.jnleap)
        .add(a.jnahead)
        .hex();
}

// With no caldav_version table the answer is 1, even when no sync table exists at all. The max of
// an empty version table is NULL, and a max not above zero also counts as 1. Nothing comes back
// only when a query fails.
std::optional<int> SyncStore::schemaVersion() const {
    Statement has(db_.connection(),
                  "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                  "'caldav_version'");
    if (has.step() != Statement::Step::Row) return std::nullopt;
    if (has.int64At(0) == 0) return 1;
    Statement st(db_.connection(), "SELECT max(version) FROM caldav_version");
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return st.int64At(0) > 0 ? static_cast<int>(st.int64At(0)) : 1;
}

// The kCreate tables are created first and the version is read afterwards. A fresh database
// therefore gets the version-1 shape, reads as 1 and always goes through the step to 2. A version
// above kSyncSchemaVersion makes the lambda answer false.
bool SyncStore::createTables() {
    return db_.runInTransaction([&] {
        for (std::string_view sql : kCreate)
            if (!store::execute(db_.connection(), sql)) return false;
        const std::optional<int> version = schemaVersion();
        if (!version || *version > kSyncSchemaVersion) return false;
        // Forward, one step at a time; each step keeps every row.
        if (*version < 2) {
            // ALTER TABLE ADD COLUMN fails when the column already exists. Only the version row,
            // written in the same transaction, stops this step from running twice. DELETE followed
            // by INSERT leaves exactly one version row.
            for (std::string_view sql : {
                     "ALTER TABLE caldav_items ADD COLUMN sent_hash TEXT",
                     "ALTER TABLE caldav_items ADD COLUMN server_text TEXT",
                     "ALTER TABLE caldav_state ADD COLUMN outcome_key TEXT",
                     "CREATE TABLE IF NOT EXISTS caldav_version (version INTEGER NOT NULL)",
                     "DELETE FROM caldav_version",
                     "INSERT INTO caldav_version VALUES (2)",
                 })
                if (!store::execute(db_.connection(), sql)) return false;
        }
        return true;
    }) == 1;
}

// Looks only for caldav_state; the other tables are assumed to come with it.
std::optional<bool> SyncStore::tablesExist() const {
    Statement st(db_.connection(),
                 "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                 "'caldav_state'");
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return st.int64At(0) > 0;
}

// With tables but no state row, the answer is a blank SyncState, not nothing. Nothing comes back
// only on a query error.
std::optional<SyncState> SyncStore::readState() const {
    // readStatus reads a database it does not bring forward: older tables lack new columns.
    const bool current = schemaVersion().value_or(1) >= 2;
    Statement st(db_.connection(),
                 current ? "SELECT account, calendar_url, sync_token, ctag, last_sync, "
                           "last_outcome, outcome_key FROM caldav_state WHERE id = 1"
                         : "SELECT account, calendar_url, sync_token, ctag, last_sync, "
                           "last_outcome, NULL FROM caldav_state WHERE id = 1");
    SyncState s;
    switch (st.step()) {
        case Statement::Step::Row:
            s.account = st.textAt(0);
            s.calendarUrl = st.textAt(1);
            s.syncToken = st.textAt(2);
            s.ctag = st.textAt(3);
            // writeState stores a missing lastSync as 0, so 0 reads back as none.
            if (st.int64At(4) != 0) s.lastSync = st.int64At(4);
            // Version 1 stored the outcome's position in the enum of its day.
            if (auto key = st.optionalTextAt(6))
                s.lastOutcome = std::move(*key);
            else if (st.optionalTextAt(5))
                s.lastOutcome = legacyOutcomeKey(st.int64At(5));
            return s;
        case Statement::Step::Done:
            return s;
        case Statement::Step::Error:
            break;
    }
    return std::nullopt;
}

// account holds the URL on its first line. When there is no newline, find gives npos and substr
// keeps the whole string.
bool SyncStore::writeState(const SyncState& s) {
    // The calendar always lives on the account's own origin; anything else is a fault
    // upstream and must not be kept for the next pass to send the password to.
    const std::string accountUrl = s.account.substr(0, s.account.find('\n'));
    // An empty calendarUrl, as before discovery, is always accepted.
    if (!s.calendarUrl.empty() && !online::sameOrigin(s.calendarUrl, accountUrl)) return false;
    Statement st(db_.connection(),
                 "INSERT OR REPLACE INTO caldav_state (id, account, calendar_url, sync_token, "
                 "ctag, last_sync, last_outcome, outcome_key) VALUES (1, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, s.account).bind(2, s.calendarUrl).bind(3, s.syncToken).bind(4, s.ctag);
    st.bind(5, s.lastSync.value_or(0));
    // The old column too, for an older build reading this database.
    if (const auto legacy = legacyOutcomeNumber(s.lastOutcome)) st.bind(6, *legacy);
    if (!s.lastOutcome.empty()) st.bind(7, s.lastOutcome);
    return st.ok() && st.run();
}

// Rows come in caldav_items id order. Version-1 tables have no sent_hash, so NULL is selected in
// its place and sent reads as none.
std::optional<std::vector<MapRow>> SyncStore::readMap() const {
    const bool current = schemaVersion().value_or(1) >= 2;
    Statement st(db_.connection(),
                 current ? "SELECT id, kind, local_id, uid, href, etag, hash, sent_hash "
                           "FROM caldav_items ORDER BY id"
                         : "SELECT id, kind, local_id, uid, href, etag, hash, NULL "
                           "FROM caldav_items ORDER BY id");
    std::vector<MapRow> rows;
    for (;;) {
        switch (st.step()) {
            case Statement::Step::Row: {
                MapRow r;
                r.rowId = st.int64At(0);
                const std::int64_t kind = st.int64At(1);
                // Any kind code other than 0 or 1 is read as Other.
                r.kind = kind == 0   ? ItemKind::Reminder
                         : kind == 1 ? ItemKind::Anniversary
                                     : ItemKind::Other;
                r.localId = st.int32At(2);
                r.uid = st.textAt(3);
                r.href = st.textAt(4);
                // An unconfirmed etag must stay "none", apart from an empty one.
                r.etag = st.optionalTextAt(5);
                r.hash = st.optionalTextAt(6);
                r.sent = st.optionalTextAt(7);
                rows.push_back(std::move(r));
                break;
            }
            case Statement::Step::Done:
                return rows;
            case Statement::Step::Error:
                return std::nullopt;
        }
    }
}

namespace {

// The kind codes of caldav_items and caldav_changes, as the triggers above write them.
std::int64_t kindNumber(ItemKind k) {
    // Other is 2, a code the triggers never write, so caldav_changes only ever holds 0 and 1.
    return k == ItemKind::Reminder ? 0 : k == ItemKind::Anniversary ? 1 : 2;
}

// Placeholder positions follow the column order shared by insertRow and updateRow. Unbound ones
// stay NULL: an Other row gets a NULL local_id, and a none etag, hash or sent becomes NULL rather
// than empty text, matching readMap's optionalTextAt.
void bindRow(Statement& st, const MapRow& row) {
    st.bind(1, kindNumber(row.kind));
    st.bind(3, row.uid).bind(4, row.href);
    if (row.kind != ItemKind::Other) st.bind(2, std::int64_t{row.localId});
    if (row.etag) st.bind(5, *row.etag);
    if (row.hash) st.bind(6, *row.hash);
    if (row.sent) st.bind(7, *row.sent);
}

}  // namespace

// Breaking the UNIQUE constraints on href or on (kind, local_id) makes run fail and the answer
// false. The new rowId is taken from the connection's last insert.
bool SyncStore::insertRow(MapRow& row) {
    Statement st(db_.connection(),
                 "INSERT INTO caldav_items (kind, local_id, uid, href, etag, hash, sent_hash) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
    bindRow(st, row);
    if (!st.ok() || !st.run()) return false;
    row.rowId = sqlite3_last_insert_rowid(db_.connection());
    return true;
}

// Rewrites every mapped column, so a none optional clears the stored value. server_text is not
// touched.
bool SyncStore::updateRow(const MapRow& row) {
    Statement st(db_.connection(),
                 "UPDATE caldav_items SET kind = ?, local_id = ?, uid = ?, href = ?, etag = ?, "
                 "hash = ?, sent_hash = ? WHERE id = ?");
    bindRow(st, row);
    st.bind(8, row.rowId);
    return st.ok() && st.run();
}

// Removing the row also drops its server_text.
bool SyncStore::deleteRow(std::int64_t rowId) {
    Statement st(db_.connection(), "DELETE FROM caldav_items WHERE id = ?");
    st.bind(1, rowId);
    return st.ok() && st.run();
}

// Version-1 tables have no server_text column, so the answer is nothing. The same goes for a
// missing row or a NULL text.
std::optional<std::string> SyncStore::serverText(std::int64_t rowId) const {
    if (schemaVersion().value_or(1) < 2) return std::nullopt;
    Statement st(db_.connection(), "SELECT server_text FROM caldav_items WHERE id = ?");
    st.bind(1, rowId);
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return st.optionalTextAt(0);
}

// Needs the version-2 server_text column, which createTables adds.
bool SyncStore::setServerText(std::int64_t rowId, std::string_view text) {
    Statement st(db_.connection(), "UPDATE caldav_items SET server_text = ? WHERE id = ?");
    st.bind(1, text).bind(2, rowId);
    return st.ok() && st.run();
}

// Empties the whole map, server texts included. The state row and the change times stay.
bool SyncStore::clearMap() { return store::execute(db_.connection(), "DELETE FROM caldav_items"); }

// Nothing when no trigger has fired for the record, for example for rows written before the
// triggers existed, or when the query fails.
std::optional<std::int64_t> SyncStore::changeTime(ItemKind kind, std::int32_t id) const {
    Statement st(db_.connection(),
                 "SELECT changed FROM caldav_changes WHERE kind = ? AND local_id = ?");
    st.bind(1, kindNumber(kind)).bind(2, std::int64_t{id});
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return st.int64At(0);
}

// If either query fails, the answer is nothing, never a partial set.
std::optional<LocalRecords> SyncStore::readRecords() const {
    auto reminders = db_.reminderRecords();
    auto anniversaries = db_.listAnniversaries();
    if (!reminders || !anniversaries) return std::nullopt;
    return LocalRecords{std::move(*reminders), std::move(*anniversaries)};
}

// Example: the map holds confirmed reminders 1 and 2 and anniversary 5. Locally, reminder 1 is
// unchanged, reminder 2 was edited, reminder 3 is new and anniversary 5 is gone. Reminder 2 has a
// different hash (1) and reminder 3 is unmapped (2), with seen at 2. Then 3 mapped minus 2 seen
// adds 1, giving 3.
int pendingChanges(const LocalRecords& local, const std::vector<MapRow>& map) {
    std::map<std::pair<ItemKind, std::int32_t>, const MapRow*> byLocal;
    for (const MapRow& row : map)
        if (row.kind != ItemKind::Other) byLocal[{row.kind, row.localId}] = &row;
    int pending = 0;
    std::size_t seen = 0;
    const auto count = [&](ItemKind kind, std::int32_t id, const std::string& hash) {
        auto it = byLocal.find({kind, id});
        if (it == byLocal.end()) {
            ++pending;
            return;
        }
        ++seen;
        // A row whose PUT is still unconfirmed (no etag) counts as pending even when the hashes
        // match.
        if (!it->second->etag || it->second->hash != hash) ++pending;
    };
    for (const auto& r : local.reminders) count(ItemKind::Reminder, r.id, contentHash(r));
    for (const auto& a : local.anniversaries) count(ItemKind::Anniversary, a.id, contentHash(a));
    // Mapped rows whose record is gone are deletions still to send.
    return pending + static_cast<int>(byLocal.size() - seen);
}

}  // namespace caldav
