// Where the online services meet the database: the announcement worker's table of seen
// digests, and saving the city the first weather refresh located.
#pragma once

#include <memory>
#include <string>

#include "online/announcement.h"
#include "store/app_paths.h"
#include "store/settings_record.h"

namespace online {

// A store of the calling worker's own over the database at `paths`, closed when the
// object goes; null when the database does not open.
std::unique_ptr<SeenMessages> openSeenMessages(const store::AppPaths& paths);

// Stores a located city in the settings in memory and saves it; true when it was saved.
// Called on the interface thread with the settings record the program holds.
bool saveLocatedCity(const store::AppPaths& paths, store::SettingsRecord& settings,
                     const std::string& city);

}  // namespace online
