// What the sync keeps in the program's database beside the user's rows: the map of items
// to server resources, the account's state, and the local change times the triggers write.
// All three tables and the triggers are created with IF NOT EXISTS, so an old database
// opens unchanged until the first sync.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_store.h"
#include "store/lookup.h"
#include "store/records.h"

namespace caldav {

// The program's one kind of item; the map stores it by its own codes (kindNumber).
using ItemKind = store::ItemKind;

// One server resource we know. Other: an event we leave alone (no local row).
struct MapRow {
    std::int64_t rowId = 0;
    ItemKind kind = ItemKind::Other;
    std::int32_t localId = 0;  // 0 for Other
    std::string uid;
    std::string href;                 // the path on the server
    std::optional<std::string> etag;  // none while a new item's PUT is unconfirmed
    std::optional<std::string> hash;  // content hash of what the server last confirmed
    // The intent: the content hash of what was last sent and not yet confirmed. Written
    // before the request, so a pass that ends after the server took it still knows.
    std::optional<std::string> sent;
};

struct SyncState {
    std::string account;      // url, user and calendar the cache below belongs to
    std::string calendarUrl;  // found by discovery; empty until then
    std::string syncToken;
    std::string ctag;
    std::optional<std::int64_t> lastSync;
    std::string lastOutcome;  // outcomeKey() of the last pass; empty before the first
};

// The version of the sync tables this build writes. 1: the first tables (no version row);
// 2: intents (caldav_items.sent_hash), each item's last server text (server_text) and the
// outcome by key (caldav_state.outcome_key).
inline constexpr int kSyncSchemaVersion = 2;

// A stable hash of a record's content, its id left out.
std::string contentHash(const store::ReminderRecord& r);
std::string contentHash(const store::AnniversaryRecord& a);

// Every reminder and anniversary, by id; nothing when the query failed.
struct LocalRecords {
    std::vector<store::ReminderRecord> reminders;
    std::vector<store::AnniversaryRecord> anniversaries;
};

class SyncStore {
public:
    explicit SyncStore(store::DataStore& db) : db_(db) {}

    // Creates the tables, or brings older ones forward to kSyncSchemaVersion; a database
    // written by a newer version is refused (false) rather than misread.
    [[nodiscard]] bool createTables();
    [[nodiscard]] std::optional<int> schemaVersion() const;
    // Whether the sync tables exist (readStatus does not create them).
    [[nodiscard]] std::optional<bool> tablesExist() const;

    [[nodiscard]] std::optional<SyncState> readState() const;
    [[nodiscard]] bool writeState(const SyncState& s);

    [[nodiscard]] std::optional<std::vector<MapRow>> readMap() const;
    // Adds the row (rowId is filled in); false when it failed or the item already had one.
    [[nodiscard]] bool insertRow(MapRow& row);
    [[nodiscard]] bool updateRow(const MapRow& row);
    [[nodiscard]] bool deleteRow(std::int64_t rowId);
    [[nodiscard]] bool clearMap();
    // The item's text as the server last gave or took it, which a write-back edits; kept
    // apart from the map rows, which are read whole on every pass.
    [[nodiscard]] std::optional<std::string> serverText(std::int64_t rowId) const;
    [[nodiscard]] bool setServerText(std::int64_t rowId, std::string_view text);

    // When the record was last written locally (Unix seconds), as the triggers saw it.
    [[nodiscard]] std::optional<std::int64_t> changeTime(ItemKind kind, std::int32_t id) const;

    [[nodiscard]] std::optional<LocalRecords> readRecords() const;

private:
    store::DataStore& db_;
};

// Local changes not yet on the server: new records, changed ones, deleted ones.
int pendingChanges(const LocalRecords& local, const std::vector<MapRow>& map);

}  // namespace caldav
