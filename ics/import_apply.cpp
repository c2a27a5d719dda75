// Applying an import: each event's UID names the row it became, in a table of its own created
// on first use, so old databases open unchanged and a second import of the same file updates
// the rows instead of doubling them.
#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>

#include "ics/event_mapping.h"
#include "ics/event_reading.h"
#include "store/data_store.h"
#include "store/statement.h"

namespace ics {
namespace {

// imported_uid.kind as stored: 1 a reminder, 2 an anniversary.
constexpr int64_t storedKind(store::ItemKind kind) {
    return kind == store::ItemKind::Reminder ? 1 : 2;
}

constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS imported_uid (uid TEXT NOT NULL, kind INTEGER NOT NULL, "
    "local_id INTEGER NOT NULL, PRIMARY KEY (uid, kind))";

// The UIDs seen before, read once: one query for the whole import instead of one per event.
using UidMap = std::unordered_map<std::string, int32_t>;

std::string mapKey(std::string_view uid, int64_t storedKind) {
    return std::to_string(storedKind) + ":" + std::string(uid);
}
std::string mapKey(std::string_view uid, store::ItemKind kind) {
    return mapKey(uid, storedKind(kind));
}

std::optional<UidMap> loadUids(sqlite3* db) {
    UidMap out;
    store::Statement st(db, "SELECT uid, kind, local_id FROM imported_uid");
    for (;;) {
        switch (st.step()) {
            case store::Statement::Step::Row:
                out[mapKey(st.textAt(0), st.int64At(1))] = st.int32At(2);
                continue;
            case store::Statement::Step::Done:
                return out;
            case store::Statement::Step::Error:
                return std::nullopt;
        }
    }
}

struct Remembered {
    std::string uid;
    store::ItemKind kind;
    int32_t id;
};

// Writes the new UID rows, a few hundred per statement.
bool rememberAll(sqlite3* db, const std::vector<Remembered>& rows) {
    constexpr std::size_t kPerStatement = 300;  // 900 parameters, under SQLite's 999
    for (std::size_t from = 0; from < rows.size(); from += kPerStatement) {
        const std::size_t n = std::min(kPerStatement, rows.size() - from);
        std::string sql = "INSERT OR REPLACE INTO imported_uid (uid, kind, local_id) VALUES ";
        for (std::size_t i = 0; i < n; ++i) sql += i ? ",(?,?,?)" : "(?,?,?)";
        store::Statement st(db, sql);
        for (std::size_t i = 0; i < n; ++i) {
            const Remembered& r = rows[from + i];
            const int at = static_cast<int>(3 * i);
            st.bind(at + 1, r.uid).bind(at + 2, storedKind(r.kind)).bind(at + 3, int64_t{r.id});
        }
        if (!st.run()) return false;
    }
    return true;
}

// The id a UID of our own export names: "reminder-<id>-<written>@…" or "anniversary-<id>@…".
std::optional<int32_t> ownExportId(std::string_view uid, std::string_view prefix,
                                   std::optional<int32_t>* written) {
    if (uid.size() <= kUidDomain.size() ||
        uid.substr(uid.size() - kUidDomain.size()) != kUidDomain ||
        uid.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    uid = uid.substr(prefix.size(), uid.size() - prefix.size() - kUidDomain.size());
    int32_t id = 0;
    auto [end, ec] = std::from_chars(uid.data(), uid.data() + uid.size(), id);
    if (ec != std::errc() || id <= 0) return std::nullopt;
    const std::string_view rest = uid.substr(static_cast<std::size_t>(end - uid.data()));
    if (written) {
        int32_t w = 0;
        if (rest.empty() || rest[0] != '-') return std::nullopt;
        auto [wend, wec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), w);
        if (wec != std::errc() || wend != rest.data() + rest.size()) return std::nullopt;
        *written = w;
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    return id;
}

std::optional<int64_t> largestId(sqlite3* db, std::string_view table) {
    store::Statement st(db, "SELECT COALESCE(MAX(id), 0) FROM " + std::string(table));
    if (st.step() != store::Statement::Step::Row) return std::nullopt;
    return st.int64At(0);
}

// The rows an import may match by our own export's UIDs: those that were there before it
// began and that no other event of it took, so a row added by this import is never mistaken
// for the exported one whose id it happens to reuse.
struct Candidates {
    int64_t largestBefore = 0;
    std::set<int32_t> taken;

    [[nodiscard]] bool open(int32_t id) const { return id <= largestBefore && !taken.contains(id); }
};

// The row an incoming reminder updates, if any; `failed` on a database error.
std::optional<store::ReminderRecord> existingReminder(store::DataStore& db, const UidMap& known,
                                                      std::string_view uid,
                                                      const store::ReminderRecord& in,
                                                      const Candidates& candidates, bool& failed) {
    if (uid.empty()) return std::nullopt;
    // A row id freed by a delete may have been given to another item since: the row must
    // still share its text or its moment with the event.
    if (const auto it = known.find(mapKey(uid, store::ItemKind::Reminder)); it != known.end()) {
        const int32_t id = it->second;
        const store::Lookup<store::ReminderRecord> row = db.getReminderById(id);
        if (row.failed()) failed = true;
        if (row && !candidates.taken.contains(id) &&
            (row->txcontent == in.txcontent || row->txtodate == in.txtodate))
            return *row;
    }
    std::optional<int32_t> written;
    if (const auto id = ownExportId(uid, "reminder-", &written); id && candidates.open(*id)) {
        const store::Lookup<store::ReminderRecord> row = db.getReminderById(*id);
        if (row.failed()) failed = true;
        // Another database's export may use the same id: the written date and either the text
        // or the moment must match as well.
        if (row && row->txwdate == *written &&
            (row->txcontent == in.txcontent || row->txtodate == in.txtodate))
            return *row;
    }
    return std::nullopt;
}

std::optional<store::AnniversaryRecord> existingAnniversary(
    store::DataStore& db, const UidMap& known, std::string_view uid,
    const store::AnniversaryRecord& in, const Candidates& candidates, bool& failed) {
    if (uid.empty()) return std::nullopt;
    if (const auto it = known.find(mapKey(uid, store::ItemKind::Anniversary)); it != known.end()) {
        const int32_t id = it->second;
        const store::Lookup<store::AnniversaryRecord> row = db.getAnniversaryById(id);
        if (row.failed()) failed = true;
        if (row && !candidates.taken.contains(id) &&
            (row->jntitle == in.jntitle || annualDateOf(*row) == annualDateOf(in)))
            return *row;
    }
    if (const auto id = ownExportId(uid, "anniversary-", nullptr); id && candidates.open(*id)) {
        const store::Lookup<store::AnniversaryRecord> row = db.getAnniversaryById(*id);
        if (row.failed()) failed = true;
        if (row && (row->jntitle == in.jntitle || annualDateOf(*row) == annualDateOf(in)))
            return *row;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImportCounts> applyImport(const ImportPlan& plan, const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase() || !db.createTables() || !store::execute(db.connection(), kCreateTable))
        return std::nullopt;
    const auto reminderIds = largestId(db.connection(), "tixingtable");
    const auto anniversaryIds = largestId(db.connection(), "jinianritable");
    std::optional<UidMap> known = loadUids(db.connection());
    if (!reminderIds || !anniversaryIds || !known) return std::nullopt;
    std::vector<Remembered> fresh;
    Candidates reminderRows{*reminderIds, {}}, anniversaryRows{*anniversaryIds, {}};
    ImportCounts counts;
    const int done = db.runInTransaction([&] {
        bool failed = false;
        for (std::size_t i = 0; i < plan.reminders.size(); ++i) {
            const std::string& uid = i < plan.reminderUids.size() ? plan.reminderUids[i] : "";
            store::ReminderRecord r = plan.reminders[i];
            const auto old = existingReminder(db, *known, uid, r, reminderRows, failed);
            if (failed) return false;
            if (old) {
                r.id = old->id;
                if (old->txstatus == 1) r.txstatus = 1;  // a confirmed reminder stays confirmed
                if (r == *old) {
                    ++counts.unchanged;
                } else {
                    if (db.updateReminder(r) != 1) return false;
                    ++counts.updated;
                }
            } else {
                if (db.insertReminder(r) != 1) return false;
                ++counts.added;
                r.id = static_cast<int32_t>(sqlite3_last_insert_rowid(db.connection()));
            }
            reminderRows.taken.insert(r.id);
            if (!uid.empty() &&
                (!old || (*known)[mapKey(uid, store::ItemKind::Reminder)] != r.id)) {
                (*known)[mapKey(uid, store::ItemKind::Reminder)] = r.id;
                fresh.push_back({uid, store::ItemKind::Reminder, r.id});
            }
        }
        for (std::size_t i = 0; i < plan.anniversaries.size(); ++i) {
            const std::string& uid = i < plan.anniversaryUids.size() ? plan.anniversaryUids[i] : "";
            store::AnniversaryRecord a = plan.anniversaries[i];
            const auto old = existingAnniversary(db, *known, uid, a, anniversaryRows, failed);
            if (failed) return false;
            if (old) {
                a.id = old->id;
                if (a == *old) {
                    ++counts.unchanged;
                } else {
                    if (db.updateAnniversary(a) != 1) return false;
                    ++counts.updated;
                }
            } else {
                if (db.insertAnniversary(a) != 1) return false;
                ++counts.added;
                a.id = static_cast<int32_t>(sqlite3_last_insert_rowid(db.connection()));
            }
            anniversaryRows.taken.insert(a.id);
            if (!uid.empty() &&
                (!old || (*known)[mapKey(uid, store::ItemKind::Anniversary)] != a.id)) {
                (*known)[mapKey(uid, store::ItemKind::Anniversary)] = a.id;
                fresh.push_back({uid, store::ItemKind::Anniversary, a.id});
            }
        }
        return rememberAll(db.connection(), fresh);
    });
    if (done != 1) return std::nullopt;
    return counts;
}

std::string importReport(const ImportPlan& plan, const ImportCounts& counts) {
    std::string s = "导入 " + std::to_string(counts.added) + " 个、更新 " +
                    std::to_string(counts.updated) + " 个、未变 " +
                    std::to_string(counts.unchanged) + " 个，跳过 " +
                    std::to_string(plan.skipped.size()) + " 个事件";
    for (const std::string& line : plan.skipped) s += "\n" + line;
    return s;
}

}  // namespace ics
