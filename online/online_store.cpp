// The online services' two uses of the DataStore.
#include "online/online_store.h"

#include "store/data_store.h"

namespace online {
namespace {

class StoreSeenMessages : public SeenMessages {
public:
    explicit StoreSeenMessages(store::DataStore db) : db_(std::move(db)) {}
    std::optional<int> countSeenMessage(std::string_view digest) override {
        return db_.countSeenMessage(digest);
    }
    bool addSeenMessage(std::string_view digest) override {
        // The add counts as done only when the store reports exactly one row written; any other
        // count gives false.
        return db_.addSeenMessage(digest) == 1;
    }

private:
    store::DataStore db_;
};

}  // namespace

// Each call opens a connection of its own, which the returned object keeps until it is destroyed;
// when opening fails the caller gets null rather than a store that cannot work.
std::unique_ptr<SeenMessages> openSeenMessages(const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase(store::DataStore::kWorkerBusyTimeoutMs)) return nullptr;
    return std::make_unique<StoreSeenMessages>(std::move(db));
}

bool saveLocatedCity(const store::AppPaths& paths, store::SettingsRecord& settings,
                     const std::string& city) {
    // The city goes into the in-memory settings before the database is touched, so the settings
    // hold it even when opening fails or the save reports anything but one row.
    settings.weathercity = city;
    store::DataStore db(paths);
    return db.openDatabase(store::DataStore::kWorkerBusyTimeoutMs) && db.saveWeatherCity(city) == 1;
}

}  // namespace online
