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

int DataStore::insertReminder(const ReminderRecord& r) {
    return writeOne(
        "Insert Into [tixingtable] "
        "([txtype],[txcontent],[txwdate],[txtodate],[txenddate],[txstatus]) "
        "Values (?,?,?,?,?,?)",
        [&](Statement& st) {
            st.bind(1, int64_t{r.txtype}).bind(2, r.txcontent).bind(3, int64_t{r.txwdate});
            st.bind(4, r.txtodate).bind(5, int64_t{r.txenddate}).bind(6, int64_t{r.txstatus});
        });
}

int DataStore::updateReminder(const ReminderRecord& r) {
    return writeOne(
        "Update [tixingtable] Set [txtype]=?,[txcontent]=?,[txwdate]=?,[txtodate]=?,[txenddate]=?,"
        "[txstatus]=? Where [id]=?",
        [&](Statement& st) {
            st.bind(1, int64_t{r.txtype}).bind(2, r.txcontent).bind(3, int64_t{r.txwdate});
            st.bind(4, r.txtodate).bind(5, int64_t{r.txenddate}).bind(6, int64_t{r.txstatus});
            st.bind(7, int64_t{r.id});
        });
}

ReminderRecord DataStore::getReminder(int32_t id, bool byId) {
    ReminderRecord r;
    if (byId) {
        Statement st(db_.get(), query(" Where [id]=?"));
        st.bind(1, int64_t{id});
        readSingleRow(st, readReminder, r);
    } else {
        Statement st(db_.get(), query(" Order By [id] DESC Limit 1"));
        readSingleRow(st, readReminder, r);
    }
    return r;
}

ReminderRecord DataStore::nextDueReminderToday(cal::DateTime now) {
    ReminderRecord r;
    const int32_t today = compactDate(now);
    if (today == 0) return r;
    // Equal moments come oldest first, so confirming walks them in the order they were written.
    Statement st(db_.get(),
                 query(" Where [txstatus]=0 And [txtodate]>=? And [txtodate]<=? And [txenddate]>?"
                       " Order By [txtodate] ASC, [id] ASC Limit 1"));
    st.bind(1, dayStartCompact(now)).bind(2, dayEndCompact(now)).bind(3, int64_t{today});
    readSingleRow(st, readReminder, r);
    return r;
}

int DataStore::listReminders(std::vector<ReminderListRow>& list) {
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

int DataStore::deleteReminders(int32_t id, bool single) {
    if (single)
        return writeOne("Delete From [tixingtable] Where [id]=?",
                        [&](Statement& st) { st.bind(1, int64_t{id}); });
    return runOne("DELETE FROM tixingtable", nullptr);
}

}  // namespace store
