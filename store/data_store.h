// The short-lived store: a handler creates one with its paths, opens the database, runs a
// few operations and lets it go, which closes the connection.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/list_rows.h"
#include "store/lookup.h"
#include "store/records.h"
#include "store/settings_record.h"

namespace store {

class Statement;

// Write operations answer 1 when their statement and the commit succeeded, else 0 after a
// rollback. Counts are empty when the query failed; single-record look-ups say whether no
// row matched or the query failed (a Lookup); list operations answer their row count, 0 with
// an empty list when the query failed. A store whose database did not open fails every
// operation so.
class DataStore {
public:
    DataStore() = default;
    explicit DataStore(AppPaths paths) : paths_(std::move(paths)) {}
    // Copies share the connection; the last one closes it.

    [[nodiscard]] const AppPaths& paths() const { return paths_; }

    // Opens databasePath, creating the file when missing; waits up to `busyTimeoutMs` for
    // another connection's lock instead of failing at once. The interface thread keeps the
    // short default so that a lock held elsewhere (a backup, the sqlite3 shell) costs it a
    // failed operation, never a frozen window; workers may wait longer.
    [[nodiscard]] bool openDatabase(int busyTimeoutMs = kBusyTimeoutMs);
    [[nodiscard]] bool isOpen() const { return db_ != nullptr; }
    // SQLite's text for the last failure on this connection.
    [[nodiscard]] std::string lastError() const;
    // Whether the last failure was another connection's lock (worth a later retry).
    [[nodiscard]] bool lastFailureWasBusy() const;

    // Creates each of the five tables that is missing, and the anniversary table beside
    // them; true when all exist afterwards. Stops at a lock held elsewhere, which
    // lastFailureWasBusy() then tells.
    [[nodiscard]] bool createTables();
    int addSeenMessage(std::string_view digest);
    [[nodiscard]] std::optional<int> countSeenMessage(std::string_view digest) const;
    int insertSettings(const SettingsRecord& s);
    [[nodiscard]] std::optional<int> countSettingsRows() const;
    int updateSettings(const SettingsRecord& s);
    int markDesktopLoaded();
    // The one settings row; without exactly one row, defaultSettings(startupShortcutExists),
    // which is then written as the new row, except after a failed read.
    SettingsRecord loadSettings(bool startupShortcutExists);
    // The settings row as loadSettings reads it, or nothing when the read itself failed (a
    // lock held elsewhere, a damaged file): then no default row is written either, so a
    // refused read never turns into stored defaults.
    [[nodiscard]] std::optional<SettingsRecord> readSettingsRow(bool startupShortcutExists);
    int saveDeskIcons(std::span<const uint8_t> bytes);
    int saveWeatherCity(std::string_view city);
    // A preference kept by name beside the settings row; NoRow when it was never written.
    int writeOption(std::string_view name, std::string_view value);
    [[nodiscard]] Lookup<std::string> readOption(std::string_view name) const;
    int insertReminder(const ReminderRecord& r);
    int updateReminder(const ReminderRecord& r);
    [[nodiscard]] Lookup<ReminderRecord> getReminderById(int32_t id) const;
    // The reminder written last (the highest id).
    [[nodiscard]] Lookup<ReminderRecord> newestReminder() const;
    // Due on the day of `now`: open, moment within that day, expiry day after it; earliest first.
    [[nodiscard]] Lookup<ReminderRecord> nextDueReminderToday(cal::DateTime now) const;
    int listReminders(std::vector<ReminderListRow>& list) const;
    // Every reminder in id order; none when the query failed (not the same as no rows).
    [[nodiscard]] std::optional<std::vector<ReminderRecord>> reminderRecords() const;
    int setReminderStatus(int32_t id, int status);
    int deleteReminder(int32_t id);
    int deleteAllReminders();
    // The anniversaries (jinianritable); an id of 0 in a result means no such row.
    int insertAnniversary(const AnniversaryRecord& a);
    int updateAnniversary(const AnniversaryRecord& a);
    int deleteAnniversary(int32_t id);
    // Every anniversary in id order; none when the query failed (not the same as no rows).
    std::optional<std::vector<AnniversaryRecord>> listAnniversaries();
    [[nodiscard]] Lookup<AnniversaryRecord> getAnniversaryById(int32_t id) const;
    int insertDeskItem(const DeskItem& item);
    int updateDeskItem(const DeskItem& item);
    // The row with item.id / item.filename.
    [[nodiscard]] Lookup<DeskItem> getDeskItemById(const DeskItem& item) const;
    [[nodiscard]] Lookup<DeskItem> getDeskItemByFile(const DeskItem& item) const;
    [[nodiscard]] std::optional<int> countDeskItemsByFile(std::string_view path) const;
    int listDeskItems(std::vector<DeskListRow>& list) const;
    [[nodiscard]] DeskItemLists loadDeskItems() const;
    int deleteDeskItem(int32_t id);
    int deleteAllDeskItems();
    int insertNote(const NoteRecord& note);
    int markNotePosted(const NoteRecord& note);
    [[nodiscard]] Lookup<NoteRecord> latestUnpostedNote() const;
    int listNotes(std::vector<NoteListRow>& list) const;
    int deleteNote(int32_t id);
    int deleteAllNotes();
    [[nodiscard]] std::optional<int> countUnpostedNotes() const;

    // A delete by what the user saw: Done, or Stale when the row is gone or no longer lists
    // as shown (nothing was deleted then), or Failed. The check and the delete are one
    // transaction, so an id that a sync freed and gave to another item is never hit.
    enum class Guarded : std::uint8_t { Done, Stale, Failed };
    Guarded deleteReminderAsShown(const ReminderListRow& shown);
    Guarded deleteNoteAsShown(const NoteListRow& shown);
    Guarded deleteAnniversaryAsShown(const AnniversaryRecord& shown);
    // Confirming a reminder or a note a window shows: only while the row is exactly that one.
    Guarded setReminderStatusAsShown(const ReminderRecord& shown, int status);
    Guarded markNotePostedAsShown(const NoteRecord& shown, int64_t bqstatime);
    [[nodiscard]] Lookup<NoteRecord> getNoteById(int32_t id) const;
    // SQLite's data_version of this connection: it changes when another connection (another
    // process, a sync, another window) commits. Nothing when it cannot be read.
    [[nodiscard]] std::optional<std::int64_t> dataVersion() const;

    // Runs `body` as one transaction (a savepoint inside an open one): 1 when it returned
    // true and the commit succeeded, else 0 with everything it wrote rolled back. Write
    // operations called inside join it.
    int runInTransaction(const std::function<bool()>& body);

    // The quick desktop keeps its icon list aligned with its rows; these change both at once.
    int addDeskItemWithIcons(const DeskItem& item, std::span<const uint8_t> iconList);
    int deleteDeskItemWithIcons(int32_t id, std::span<const uint8_t> iconList);
    int clearDeskItemsWithIcons(std::span<const uint8_t> iconList);

    // The raw connection, for diagnostics and tests; null when not open.
    [[nodiscard]] sqlite3* connection() const { return db_.get(); }

    static constexpr int kBusyTimeoutMs = 200;
    static constexpr int kWorkerBusyTimeoutMs = 5000;

private:
    // Runs one statement with its parameters bound under the write convention.
    int writeOne(std::string_view sql, const std::function<void(Statement&)>& bindValues);
    // Runs one statement with its parameters bound, outside any transaction.
    int runOne(std::string_view sql, const std::function<void(Statement&)>& bindValues);
    // The count(*) of a query with bound parameters; empty when it cannot run.
    std::optional<int> countRows(std::string_view sql,
                                 const std::function<void(Statement&)>& bindValues) const;

    AppPaths paths_;
    std::shared_ptr<sqlite3> db_;
};

}  // namespace store
