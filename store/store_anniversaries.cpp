// The anniversary rows (jinianritable): the editor's writes and the list that the grid, the
// today panel and the reminder machinery read.
#include "store/data_store.h"
#include "store/row_reader.h"
#include "store/statement.h"

namespace store {

namespace {

// Binds the seven editable columns as parameters 1 to 7, in the order both the insert and the
// update name them; the update then binds the id as parameter 8. Each small field is widened to
// int64_t, the one integer bind the statement offers.
void bindFields(Statement& st, const AnniversaryRecord& a) {
    st.bind(1, int64_t{a.jntype}).bind(2, a.jntitle).bind(3, int64_t{a.jnlunar});
    st.bind(4, int64_t{a.jnmonth}).bind(5, int64_t{a.jnday}).bind(6, int64_t{a.jnleap});
    st.bind(7, int64_t{a.jnahead});
}

// The column order here is the index order readAnniversary reads (id at 0, jnahead at 7), so a
// column added or moved must change both. Callers append their own Where or Order By to this text.
constexpr std::string_view kColumns =
    "Select [id],[jntype],[jntitle],[jnlunar],[jnmonth],[jnday],[jnleap],[jnahead] "
    "From [jinianritable]";

AnniversaryRecord readAnniversary(const Statement& st) {
    AnniversaryRecord a;
    a.id = st.int32At(0);
    a.jntype = st.int16At(1);
    a.jntitle = st.textAt(2);
    a.jnlunar = st.int16At(3);
    a.jnmonth = st.int16At(4);
    a.jnday = st.int16At(5);
    a.jnleap = st.int16At(6);
    a.jnahead = st.int16At(7);
    return a;
}

}  // namespace

// The id is not bound: the insert leaves it to the table, and updateAnniversary and
// deleteAnniversary then address the row by it.
int DataStore::insertAnniversary(const AnniversaryRecord& a) {
    return writeOne(
        "Insert Into [jinianritable] "
        "([jntype],[jntitle],[jnlunar],[jnmonth],[jnday],[jnleap],[jnahead]) "
        "Values (?,?,?,?,?,?,?)",
        [&](Statement& st) { bindFields(st, a); });
}

int DataStore::updateAnniversary(const AnniversaryRecord& a) {
    return writeOne(
        "Update [jinianritable] Set [jntype]=?,[jntitle]=?,[jnlunar]=?,[jnmonth]=?,[jnday]=?,"
        "[jnleap]=?,[jnahead]=? Where [id]=?",
        [&](Statement& st) {
            bindFields(st, a);
            st.bind(8, int64_t{a.id});
        });
}

int DataStore::deleteAnniversary(int32_t id) {
    return writeOne("Delete From [jinianritable] Where [id]=?",
                    [&](Statement& st) { st.bind(1, int64_t{id}); });
}

// A failed read returns nothing rather than a partial list, so a caller can tell a failure from an
// empty table, which gives an empty vector.
std::optional<std::vector<AnniversaryRecord>> DataStore::listAnniversaries() {
    Statement st(db_.get(), std::string(kColumns) + " Order By [id]");
    std::vector<AnniversaryRecord> rows;
    if (forEachRow(st, [&](const Statement& s) { rows.push_back(readAnniversary(s)); }) < 0)
        return std::nullopt;
    return rows;
}

// Reads the same columns as the list, so a record from here compares field by field with one from
// listAnniversaries.
Lookup<AnniversaryRecord> DataStore::getAnniversaryById(int32_t id) const {
    Statement st(db_.get(), std::string(kColumns) + " Where [id]=?");
    st.bind(1, int64_t{id});
    return readSingleRow<AnniversaryRecord>(st, readAnniversary);
}

}  // namespace store
