// The quick-desktop rows (desktable), and the operations that change rows and the icon
// list together so the two never drift apart.
#include "store/data_store.h"
#include "store/row_reader.h"
#include "store/statement.h"

namespace store {

namespace {

// Column 0 is the id, 1 the name and 2 the file; every desk query in this file selects these three
// in this order.
DeskItem readDeskItem(const Statement& st) {
    DeskItem d;
    d.id = st.int32At(0);
    d.deskname = st.textAt(1);
    d.filename = st.textAt(2);
    return d;
}

}  // namespace

int DataStore::insertDeskItem(const DeskItem& item) {
    return writeOne("Insert Into [desktable] ([deskname],[filename]) Values (?,?)",
                    [&](Statement& st) { st.bind(1, item.deskname).bind(2, item.filename); });
}

int DataStore::updateDeskItem(const DeskItem& item) {
    return writeOne("Update [desktable] Set [deskname]=?,[filename]=? Where [id]=?",
                    [&](Statement& st) {
                        st.bind(1, item.deskname).bind(2, item.filename).bind(3, int64_t{item.id});
                    });
}

// Only item.id is used to find the row; the other fields of item play no part.
Lookup<DeskItem> DataStore::getDeskItemById(const DeskItem& item) const {
    Statement st(db_.get(), "Select [id],[deskname],[filename] From [desktable] Where [id]=?");
    st.bind(1, int64_t{item.id});
    return readSingleRow<DeskItem>(st, readDeskItem);
}

// Matches item.filename against the stored text exactly, bound as a parameter; the id and name of
// item are ignored.
Lookup<DeskItem> DataStore::getDeskItemByFile(const DeskItem& item) const {
    Statement st(db_.get(),
                 "Select [id],[deskname],[filename] From [desktable] Where [filename]=?");
    st.bind(1, item.filename);
    return readSingleRow<DeskItem>(st, readDeskItem);
}

std::optional<int> DataStore::countDeskItemsByFile(std::string_view path) const {
    return countRows("Select count(*) From [desktable] Where [filename]=?",
                     [&](Statement& st) { st.bind(1, path); });
}

// iconIndex is the row's position in id order (0, 1, 2, ...), not its id; the window uses it to
// pick the row's picture from the stored icon list. A failed read empties the list and returns 0,
// so to the caller a failure looks like no rows.
int DataStore::listDeskItems(std::vector<DeskListRow>& list) const {
    list.clear();
    Statement st(db_.get(), "Select [id],[deskname],[filename] From [desktable] Order By [id] ASC");
    const int rows = forEachRow(st, [&](const Statement& s) {
        const DeskItem d = readDeskItem(s);
        list.push_back(DeskListRow{d.deskname, static_cast<int>(list.size()), d.id});
    });
    if (rows < 0) list.clear();
    return rows < 0 ? 0 : rows;
}

// rows <= 0 covers a failed read as well as an empty table, and any rows pushed before a failure
// are thrown away by the reset below.
DeskItemLists DataStore::loadDeskItems() const {
    DeskItemLists lists;
    Statement st(db_.get(), "Select [id],[deskname],[filename] From [desktable] Order By [id] ASC");
    const int rows = forEachRow(st, [&](const Statement& s) {
        const DeskItem d = readDeskItem(s);
        lists.names.push_back(d.deskname);
        lists.files.push_back(d.filename);
    });
    // No rows: each list holds one empty text, which the quick desktop reads as "no items".
    if (rows <= 0) lists = DeskItemLists{{std::string()}, {std::string()}};
    return lists;
}

int DataStore::deleteDeskItem(int32_t id) {
    return writeOne("Delete From [desktable] Where [id]=?",
                    [&](Statement& st) { st.bind(1, int64_t{id}); });
}

// Inside a write transaction, unlike the reminder and note lists: the rows go together with
// the icon list (clearDeskItemsWithIcons), and a failure must take both back.
int DataStore::deleteAllDeskItems() { return writeOne("DELETE FROM desktable", nullptr); }

// Both writes must report 1. The && stops at the first that does not, so the icon list is not
// saved after a failed insert, and the lambda's false is what runInTransaction receives.
int DataStore::addDeskItemWithIcons(const DeskItem& item, std::span<const uint8_t> iconList) {
    return runInTransaction(
        [&] { return insertDeskItem(item) == 1 && saveDeskIcons(iconList) == 1; });
}

// Same shape as addDeskItemWithIcons: a delete that reports anything but 1 skips the icon save and
// returns false to the transaction.
int DataStore::deleteDeskItemWithIcons(int32_t id, std::span<const uint8_t> iconList) {
    return runInTransaction(
        [&] { return deleteDeskItem(id) == 1 && saveDeskIcons(iconList) == 1; });
}

// The clear and the icon save share one transaction, so a failed icon save leaves the lambda
// returning false after the rows are deleted.
int DataStore::clearDeskItemsWithIcons(std::span<const uint8_t> iconList) {
    return runInTransaction(
        [&] { return deleteAllDeskItems() == 1 && saveDeskIcons(iconList) == 1; });
}

}  // namespace store
