// The reminder rows (tixingtable): writes, the single-record look-ups, the due query of
// the scheduler and the list of the data management window.
#include "store/compact_date.h"
#include "store/data_store.h"
#include "store/row_reader.h"
#include "store/statement.h"

namespace store {

namespace {

constexpr std::string_view kColumns =
    "Select [id],[txtype],[txcontent],[txwdate],[txtodate],[txenddate],[txstatus] From "
    "[tixingtable]";

ReminderRecord readReminder(const Statement& st) {
    ReminderRecord r;
    r.id = st.int32At(0);
    r.txtype = st.int16At(1);
    r.txcontent = st.textAt(2);
    r.txwdate = st.int32At(3);
    r.txtodate = st.int64At(4);
    r.txenddate = st.int32At(5);
    r.txstatus = st.int16At(6);
    return r;
}

std::string query(std::string_view tail) { return std::string(kColumns).append(tail); }

}  // namespace

// One binder for insert and update: the six columns in the order both statements name them.
void bindReminderColumns(Statement& st, const ReminderRecord& r) {
    st.bind(1, int64_t{r.txtype}).bind(2, r.txcontent).bind(3, int64_t{r.txwdate});
    st.bind(4, r.txtodate).bind(5, int64_t{r.txenddate}).bind(6, int64_t{r.txstatus});
}

int DataStore::insertReminder(const ReminderRecord& r) {
    return writeOne(
        "Insert Into [tixingtable] "
        "([txtype],[txcontent],[txwdate],[txtodate],[txenddate],[txstatus]) "
        "Values (?,?,?,?,?,?)",
        [&](Statement& st) { bindReminderColumns(st, r); });
}

int DataStore::updateReminder(const ReminderRecord& r) {
    return writeOne(
        "Update [tixingtable] Set [txtype]=?,[txcontent]=?,[txwdate]=?,[txtodate]=?,[txenddate]=?,"
        "[txstatus]=? Where [id]=?",
        [&](Statement& st) {
            bindReminderColumns(st, r);
            st.bind(7, int64_t{r.id});
        });
}

Lookup<ReminderRecord> DataStore::getReminderById(int32_t id) const {
    Statement st(db_.get(), query(" Where [id]=?"));
    st.bind(1, int64_t{id});
    return readSingleRow<ReminderRecord>(st, readReminder);
}

Lookup<ReminderRecord> DataStore::newestReminder() const {
    Statement st(db_.get(), query(" Order By [id] DESC Limit 1"));
    return readSingleRow<ReminderRecord>(st, readReminder);
}

Lookup<ReminderRecord> DataStore::nextDueReminderToday(cal::DateTime now) const {
    const int32_t today = compactDate(now);
    if (today == 0) return Miss::NoRow;
    // Equal moments come oldest first, so confirming walks them in the order they were written.
    Statement st(db_.get(),
                 query(" Where [txstatus]=0 And [txtodate]>=? And [txtodate]<=? And [txenddate]>?"
                       " Order By [txtodate] ASC, [id] ASC Limit 1"));
    st.bind(1, dayStartCompact(now)).bind(2, dayEndCompact(now)).bind(3, int64_t{today});
    return readSingleRow<ReminderRecord>(st, readReminder);
}

std::optional<std::vector<ReminderRecord>> DataStore::reminderRecords() const {
    Statement st(db_.get(), query(" Order By [id]"));
    std::vector<ReminderRecord> rows;
    if (forEachRow(st, [&](const Statement& s) { rows.push_back(readReminder(s)); }) < 0)
        return std::nullopt;
    return rows;
}

int DataStore::listReminders(std::vector<ReminderListRow>& list) const {
    list.clear();
    Statement st(db_.get(), query(" Order By [id] DESC"));
    const int rows = forEachRow(
        st, [&](const Statement& s) { list.push_back(reminderListRow(readReminder(s))); });
    if (rows < 0) list.clear();
    return rows < 0 ? 0 : rows;
}

int DataStore::setReminderStatus(int32_t id, int status) {
    return writeOne("Update [tixingtable] Set [txstatus]=? Where [id]=?",
                    [&](Statement& st) { st.bind(1, int64_t{status}).bind(2, int64_t{id}); });
}

int DataStore::deleteReminder(int32_t id) {
    return writeOne("Delete From [tixingtable] Where [id]=?",
                    [&](Statement& st) { st.bind(1, int64_t{id}); });
}

// Clearing the whole list is one DELETE, which SQLite already runs as a transaction of its
// own, and nothing else has to change with it; so it runs as a plain statement, as the note
// list does. The desk table is different: its rows and the icon list in systable must change
// together, so deleteAllDeskItems joins the transaction of clearDeskItemsWithIcons.
int DataStore::deleteAllReminders() { return runOne("DELETE FROM tixingtable", nullptr); }

}  // namespace store
