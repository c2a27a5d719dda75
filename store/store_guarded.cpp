// Deletes that act only on the row the user saw, and the version mark that tells a window
// its rows may have changed underneath it.
#include <charconv>

#include "store/data_store.h"
#include "store/statement.h"

namespace store {

namespace {

// Accepts only a whole decimal int32: "12" gives 12, while "", "12a", " 12" or a number beyond
// int32 give nothing, because from_chars fails or stops before the end.
std::optional<int32_t> idOf(std::string_view text) {
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// Runs check-then-write in one transaction: `current` reads the row (a Lookup), `same`
// compares it with what was shown, `bind` fills the statement `sql` that changes exactly it.
template <class Read, class Same, class Bind>
DataStore::Guarded guardedWrite(DataStore& db, Read current, Same same, std::string_view sql,
                                Bind bind) {
    // Set only inside the transaction, to tell a row that vanished or changed (Stale) apart from a
    // refused read or write (Failed).
    bool stale = false;
    const int done = db.runInTransaction([&] {
        const auto row = current();
        // A read that failed says nothing about the row, so this ends as Failed, not Stale.
        if (row.failed()) return false;
        // No row (deleted meanwhile) or a row that no longer equals what was shown: nothing is
        // written and the caller hears Stale.
        if (!row || !same(*row)) {
            stale = true;
            return false;
        }
        Statement st(db.connection(), sql);
        bind(st);
        // Exactly one changed row counts as success; a statement that ran but touched no row makes
        // the lambda return false.
        return st.ok() && st.run() && sqlite3_changes(db.connection()) == 1;
    });
    if (done == 1) return DataStore::Guarded::Done;
    return stale ? DataStore::Guarded::Stale : DataStore::Guarded::Failed;
}

template <class Read, class Same>
DataStore::Guarded guardedDelete(DataStore& db, Read current, Same same, std::string_view sql,
                                 int32_t id) {
    return guardedWrite(db, current, same, sql, [id](Statement& st) { st.bind(1, int64_t{id}); });
}

}  // namespace

// An id text that is not a number cannot name a row, so it reports Stale without touching the
// database. The stored record is rebuilt into a list row and compared with the shown one, so any
// visible column that changed makes it Stale.
DataStore::Guarded DataStore::deleteReminderAsShown(const ReminderListRow& shown) {
    const std::optional<int32_t> id = idOf(shown.id);
    if (!id) return Guarded::Stale;
    return guardedDelete(
        *this, [&] { return getReminderById(*id); },
        [&](const ReminderRecord& r) { return reminderListRow(r) == shown; },
        "Delete From [tixingtable] Where [id]=?", *id);
}

DataStore::Guarded DataStore::deleteNoteAsShown(const NoteListRow& shown) {
    const std::optional<int32_t> id = idOf(shown.id);
    if (!id) return Guarded::Stale;
    return guardedDelete(
        *this, [&] { return getNoteById(*id); },
        [&](const NoteRecord& n) { return noteListRow(n) == shown; },
        "Delete From [bianqiantable] Where [id]=?", *id);
}

// Here the whole stored record must equal the shown one, every field including the id.
DataStore::Guarded DataStore::deleteAnniversaryAsShown(const AnniversaryRecord& shown) {
    return guardedDelete(
        *this, [&] { return getAnniversaryById(shown.id); },
        [&](const AnniversaryRecord& a) { return a == shown; },
        "Delete From [jinianritable] Where [id]=?", shown.id);
}

DataStore::Guarded DataStore::setReminderStatusAsShown(const ReminderRecord& shown, int status) {
    return guardedWrite(
        *this, [&] { return getReminderById(shown.id); },
        [&](const ReminderRecord& r) { return r == shown; },
        "Update [tixingtable] Set [txstatus]=? Where [id]=?",
        [&](Statement& st) { st.bind(1, int64_t{status}).bind(2, int64_t{shown.id}); });
}

DataStore::Guarded DataStore::markNotePostedAsShown(const NoteRecord& shown, int64_t bqstatime) {
    return guardedWrite(
        *this, [&] { return getNoteById(shown.id); },
        [&](const NoteRecord& n) { return n == shown; },
        "Update [bianqiantable] Set [bqstatus]=1,[bqstatime]=? Where [id]=?",
        [&](Statement& st) { st.bind(1, bqstatime).bind(2, int64_t{shown.id}); });
}

// SQLite's data_version changes when another connection commits to the file, not for this
// connection's own writes; no row means no value is known.
std::optional<std::int64_t> DataStore::dataVersion() const {
    Statement st(db_.get(), "PRAGMA data_version");
    if (st.step() != Statement::Step::Row) return std::nullopt;
    return st.int64At(0);
}

}  // namespace store
