// The settings row (systable): insert, update, load with defaults, and the three single
// columns written on their own (opcount, deskpic, weathercity).
#include "store/data_store.h"
#include "store/statement.h"

namespace store {

namespace {

void bindSettings(Statement& st, const SettingsRecord& s) {
    const uint32_t colours[] = {s.ymcolour,    s.daycolour,     s.weekdaycolour, s.timecolour,
                                s.nlrqcolour,  s.sizhucolour,   s.taisuicolour,  s.richongcolour,
                                s.jiericolour, s.weathercolour, s.bqcolour};
    int index = 1;
    for (const uint32_t c : colours) st.bind(index++, int64_t{c});
    st.bind(index++, s.bqbackdrop);
    st.bind(index++, int64_t{s.isstart});
    st.bind(index++, int64_t{s.startwz});
    st.bind(index, s.weathercity);
}

SettingsRecord readSettings(const Statement& st) {
    SettingsRecord s;
    uint32_t* colours[] = {&s.ymcolour,    &s.daycolour,     &s.weekdaycolour, &s.timecolour,
                           &s.nlrqcolour,  &s.sizhucolour,   &s.taisuicolour,  &s.richongcolour,
                           &s.jiericolour, &s.weathercolour, &s.bqcolour};
    int column = 0;
    for (uint32_t* c : colours) *c = static_cast<uint32_t>(st.int64At(column++));
    s.bqbackdrop = st.textAt(column++);
    s.isstart = st.int16At(column++);
    s.startwz = st.int16At(column++);
    s.weathercity = st.textAt(column++);
    s.opcount = st.int16At(column++);
    s.deskpic = st.blobAt(column);
    return s;
}

}  // namespace

int DataStore::insertSettings(const SettingsRecord& s) {
    // opcount starts at 0 and deskpic is left to saveDeskIcons.
    return writeOne(
        "Insert Into [systable] ([ymcolour],[daycolour],[weekdaycolour],[timecolour],[nlrqcolour],"
        "[sizhucolour],[taisuicolour],[richongcolour],[jiericolour],[weathercolour],[bqcolour],"
        "[bqbackdrop],[isstart],[startwz],[weathercity],[opcount]) "
        "Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0)",
        [&](Statement& st) { bindSettings(st, s); });
}

std::optional<int> DataStore::countSettingsRows() const {
    return countRows("Select count(*) From [systable]", nullptr);
}

int DataStore::updateSettings(const SettingsRecord& s) {
    // No WHERE: the table holds the one row. opcount and deskpic stay as they are.
    return writeOne(
        "Update [systable] Set [ymcolour]=?,[daycolour]=?,[weekdaycolour]=?,[timecolour]=?,"
        "[nlrqcolour]=?,[sizhucolour]=?,[taisuicolour]=?,[richongcolour]=?,[jiericolour]=?,"
        "[weathercolour]=?,[bqcolour]=?,[bqbackdrop]=?,[isstart]=?,[startwz]=?,[weathercity]=?",
        [&](Statement& st) { bindSettings(st, s); });
}

int DataStore::markDesktopLoaded() {
    return writeOne("Update [systable] Set [opcount]=1", nullptr);
}

SettingsRecord DataStore::loadSettings(bool startupShortcutExists) {
    if (std::optional<SettingsRecord> row = readSettingsRow(startupShortcutExists))
        return *std::move(row);
    // The read failed: the program runs on the defaults, and the stored row stays as it is.
    return defaultSettings(startupShortcutExists);
}

std::optional<SettingsRecord> DataStore::readSettingsRow(bool startupShortcutExists) {
    Statement st(
        db_.get(),
        "Select [ymcolour],[daycolour],[weekdaycolour],[timecolour],[nlrqcolour],[sizhucolour],"
        "[taisuicolour],[richongcolour],[jiericolour],[weathercolour],[bqcolour],[bqbackdrop],"
        "[isstart],[startwz],[weathercity],[opcount],[deskpic] From [systable]");
    // A statement that prepared and then failed to step was refused (locked, damaged): no
    // row count is known, so no default row may be added. A statement that did not prepare
    // at all (no table yet) counts as no rows.
    if (!st.ok() && (!db_ || lastFailureWasBusy())) return std::nullopt;
    int rows = 0;
    SettingsRecord found;
    Statement::Step step = st.step();
    for (; step == Statement::Step::Row; step = st.step()) {
        if (++rows == 1) found = readSettings(st);
    }
    if (st.ok() && step == Statement::Step::Error) return std::nullopt;
    if (step == Statement::Step::Done && rows == 1) return found;

    // Not exactly one row (a new file): the defaults, written as the new row. The write is
    // allowed to fail; the program runs on the defaults either way.
    const SettingsRecord defaults = defaultSettings(startupShortcutExists);
    (void)insertSettings(defaults);
    return defaults;
}

int DataStore::saveDeskIcons(std::span<const uint8_t> bytes) {
    // The one settings row by its rowid; without exactly one row a row of its own.
    Statement rows(db_.get(), "Select rowid From [systable]");
    int count = 0;
    int64_t rowid = 0;
    Statement::Step step = rows.step();
    for (; step == Statement::Step::Row; step = rows.step()) {
        if (++count == 1) rowid = rows.int64At(0);
    }
    if (step != Statement::Step::Done) return 0;
    if (count == 1) {
        return runOne("Update [systable] Set [deskpic]=? Where rowid=?", [&](Statement& st) {
            st.bindBlob(1, bytes);
            st.bind(2, rowid);
        });
    }
    return runOne("Insert Into [systable] ([deskpic]) Values (?)",
                  [&](Statement& st) { st.bindBlob(1, bytes); });
}

int DataStore::saveWeatherCity(std::string_view city) {
    return writeOne("Update [systable] Set [weathercity]=?",
                    [&](Statement& st) { st.bind(1, city); });
}

}  // namespace store
