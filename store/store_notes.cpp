// The sticky-note rows (bianqiantable): save, confirm, one note by id, the newest waiting
// note, the count of waiting notes and the list of the data management window.
#include "store/data_store.h"
#include "store/row_reader.h"
#include "store/statement.h"

namespace store {

namespace {

constexpr std::string_view kColumns =
    "Select [id],[bqtext],[bqtime],[bqstatus],[bqstatime] From [bianqiantable]";

NoteRecord readNote(const Statement& st) {
    NoteRecord n;
    n.id = st.int32At(0);
    n.bqtext = st.textAt(1);
    n.bqtime = st.int64At(2);
    n.bqstatus = st.int16At(3);
    n.bqstatime = st.int64At(4);
    return n;
}

}  // namespace

int DataStore::insertNote(const NoteRecord& note) {
    // A new note always waits; bqstatime stays NULL until it is confirmed.
    return writeOne("Insert Into [bianqiantable] ([bqtext],[bqtime],[bqstatus]) Values (?,?,0)",
                    [&](Statement& st) { st.bind(1, note.bqtext).bind(2, note.bqtime); });
}

int DataStore::markNotePosted(const NoteRecord& note) {
    return writeOne("Update [bianqiantable] Set [bqstatus]=1,[bqstatime]=? Where [id]=?",
                    [&](Statement& st) { st.bind(1, note.bqstatime).bind(2, int64_t{note.id}); });
}

Lookup<NoteRecord> DataStore::getNoteById(int32_t id) const {
    Statement st(db_.get(), std::string(kColumns).append(" Where [id]=?"));
    st.bind(1, int64_t{id});
    return readSingleRow<NoteRecord>(st, readNote);
}

Lookup<NoteRecord> DataStore::latestUnpostedNote() const {
    Statement st(db_.get(),
                 std::string(kColumns).append(" Where [bqstatus]=0 Order By [id] DESC Limit 1"));
    return readSingleRow<NoteRecord>(st, readNote);
}

int DataStore::listNotes(std::vector<NoteListRow>& list) const {
    list.clear();
    Statement st(db_.get(), std::string(kColumns).append(" Order By [bqtime] DESC"));
    const int rows =
        forEachRow(st, [&](const Statement& s) { list.push_back(noteListRow(readNote(s))); });
    if (rows < 0) list.clear();
    return rows < 0 ? 0 : rows;
}

int DataStore::deleteNote(int32_t id) {
    return writeOne("delete From [bianqiantable] Where [id]=?",
                    [&](Statement& st) { st.bind(1, int64_t{id}); });
}

// A plain statement, as deleteAllReminders explains; the desk table is cleared inside a
// transaction because its icon list changes with it.
int DataStore::deleteAllNotes() { return runOne("DELETE FROM bianqiantable", nullptr); }

std::optional<int> DataStore::countUnpostedNotes() const {
    return countRows("Select count(*) From [bianqiantable] Where [bqstatus]=0", nullptr);
}

}  // namespace store
