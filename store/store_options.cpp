// Small preferences that have no column in systable, by name (optiontable). The table is made on
// first write, so older files open unchanged and a missing table reads as "never set".
#include "store/data_store.h"
#include "store/row_reader.h"
#include "store/statement.h"

namespace store {

namespace {
constexpr std::string_view kCreateOptionTable =
    "CREATE TABLE IF NOT EXISTS optiontable (name TEXT PRIMARY KEY, value TEXT)";
}  // namespace

int DataStore::writeOption(std::string_view name, std::string_view value) {
    if (!db_ || !execute(db_.get(), kCreateOptionTable)) return 0;
    return writeOne("Insert Or Replace Into [optiontable] ([name],[value]) Values (?,?)",
                    [&](Statement& st) {
                        st.bind(1, name);
                        st.bind(2, value);
                    });
}

Lookup<std::string> DataStore::readOption(std::string_view name) const {
    if (!db_) return Miss::Failed;
    const std::optional<int> tables =
        countRows("Select count(*) From sqlite_master Where type='table' And name='optiontable'",
                  [](Statement&) {});
    if (!tables) return Miss::Failed;
    if (*tables == 0) return Miss::NoRow;
    Statement st(db_.get(), "Select [value] From [optiontable] Where [name]=?");
    st.bind(1, name);
    return readSingleRow<std::string>(st, [](const Statement& s) { return s.textAt(0); });
}

}  // namespace store
