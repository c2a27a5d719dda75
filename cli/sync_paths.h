// Which database `qorvel-cal sync` works on: the one of --data FOLDER, or the desktop
// program's own.
#pragma once

#include <string>

#include "store/app_paths.h"

namespace cli {

struct SyncPaths {
    store::AppPaths paths;
    std::string problem;  // why no database can be used; empty when `paths` is good
};

// FOLDER must be a writable folder that holds data/wnl.sdb already: a mistyped FOLDER must not
// start a new, empty database that then pulls the whole calendar.
SyncPaths syncPathsForFolder(const std::string& folder, const platform::Environment& env);

// The desktop program's folder by the program's own rule, applied to the folder this helper
// is in (the desktop program's too): a build tree or a portable copy keeps its data beside
// the programs, an installed copy in $XDG_DATA_HOME/qorvel-wnl/.
SyncPaths defaultSyncPaths(const platform::Environment& env);

}  // namespace cli
