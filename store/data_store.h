// The short-lived store: a handler creates one, fills its paths, opens the database, runs
// a few operations and lets it go, which closes the connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/list_rows.h"
#include "store/records.h"
#include "store/settings_record.h"

namespace store {

class Statement;

// Write operations answer 1 when their statement and the commit succeeded, else 0 after a
// rollback. Queries answer a count, a record or list rows; a record no row matched has id 0,
// numbers 0 and empty texts. A store whose database did not open fails every operation so.
class DataStore : public AppPaths {
public:
    DataStore() = default;
    explicit DataStore(const AppPaths& paths) : AppPaths(paths) {}
    ~DataStore() override = default;        // the last sharer closes the connection
    DataStore(const DataStore&) = default;  // copies the paths, shares the connection
    DataStore& operator=(const DataStore&) = default;

    // Opens databasePath, creating the file when missing; waits up to `busyTimeoutMs` for
    // another connection's lock instead of failing at once. The interface thread keeps the
    // short default so that a lock held elsewhere (a backup, the sqlite3 shell) costs it a
    // failed operation, never a frozen window; workers may wait longer.
    bool openDatabase(int busyTimeoutMs = kBusyTimeoutMs);
    bool isOpen() const { return db_ != nullptr; }
    // SQLite's text for the last failure on this connection.
    std::string lastError() const;
    // Whether the last failure was another connection's lock (worth a later retry).
    bool lastFailureWasBusy() const;

    // Creates each of the five tables that is missing, and the anniversary table beside
    // them; true when all exist afterwards. Stops at a lock held elsewhere, which
    // lastFailureWasBusy() then tells.
    bool createTables();
    int addSeenMessage(std::string_view digest);
    int countSeenMessage(std::string_view digest);
    int insertSettings(const SettingsRecord& s);
    int countSettingsRows();
    int updateSettings(const SettingsRecord& s);
    int markDesktopLoaded();
    SettingsRecord loadSettings();
    // The settings row as loadSettings reads it, or nothing when the read itself failed (a
    // lock held elsewhere, a damaged file): then no default row is written either, so a
    // refused read never turns into stored defaults.
    [[nodiscard]] std::optional<SettingsRecord> readSettingsRow();
    int saveDeskIcons(std::span<const uint8_t> bytes);
    int saveWeatherCity(std::string_view city);
    int insertReminder(const ReminderRecord& r);
    int updateReminder(const ReminderRecord& r);
    ReminderRecord getReminder(int32_t id, bool byId);
    // Due on the day of `now`: open, moment within that day, expiry day after it; earliest first.
    ReminderRecord nextDueReminderToday(cal::DateTime now);
    int listReminders(std::vector<ReminderListRow>& list);
    int setReminderStatus(int32_t id, int status);
    int deleteReminders(int32_t id, bool single);
    // The anniversaries (jinianritable); an id of 0 in a result means no such row.
    int insertAnniversary(const AnniversaryRecord& a);
    int updateAnniversary(const AnniversaryRecord& a);
    int deleteAnniversary(int32_t id);
    // Every anniversary in id order; none when the query failed (not the same as no rows).
    std::optional<std::vector<AnniversaryRecord>> listAnniversaries();
    int insertDeskItem(const DeskItem& item);
    int updateDeskItem(const DeskItem& item);
    DeskItem getDeskItemById(const DeskItem& item);
    DeskItem getDeskItemByFile(const DeskItem& item);
    int countDeskItemsByFile(std::string_view path);
    int listDeskItems(std::vector<DeskListRow>& list);
    DeskItemLists loadDeskItems();
    int deleteDeskItems(int32_t id, bool single);
    int insertNote(const NoteRecord& note);
    int markNotePosted(const NoteRecord& note);
    NoteRecord latestUnpostedNote();
    int listNotes(std::vector<NoteListRow>& list);
    int deleteNotes(int32_t id, bool single);
    int countUnpostedNotes();

    // Runs `body` as one transaction (a savepoint inside an open one): 1 when it returned
    // true and the commit succeeded, else 0 with everything it wrote rolled back. Write
    // operations called inside join it.
    int runInTransaction(const std::function<bool()>& body);

    // The quick desktop keeps its icon list aligned with its rows; these change both at once.
    int addDeskItemWithIcons(const DeskItem& item, std::span<const uint8_t> iconList);
    int deleteDeskItemWithIcons(int32_t id, std::span<const uint8_t> iconList);
    int clearDeskItemsWithIcons(std::span<const uint8_t> iconList);

    // The raw connection, for diagnostics and tests; null when not open.
    sqlite3* connection() const { return db_.get(); }

    static constexpr int kBusyTimeoutMs = 200;
    static constexpr int kWorkerBusyTimeoutMs = 5000;

private:
    // Runs one statement with its parameters bound under the write convention.
    int writeOne(std::string_view sql, const std::function<void(Statement&)>& bindValues);
    // Runs one statement with its parameters bound, outside any transaction.
    int runOne(std::string_view sql, const std::function<void(Statement&)>& bindValues);
    // The count(*) of a query with bound parameters; 0 when it cannot run.
    int countRows(std::string_view sql, const std::function<void(Statement&)>& bindValues);

    std::shared_ptr<sqlite3> db_;
};

}  // namespace store
