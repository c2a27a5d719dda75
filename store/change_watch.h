// Tells a window that lists rows when the database changed underneath it (a terminal sync,
// another process, another window), through SQLite's data_version on a connection of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "store/data_store.h"

namespace store {

// Shown when the selected row changed or went since the window showed it (a sync, another
// program); nothing is done to it and the window shows the rows anew.
inline constexpr std::string_view kStaleRowText = "该记录已被修改，已刷新";
// How often a window that shows rows looks at the watch, besides when it is activated.
inline constexpr int kChangeWatchMs = 2000;

class ChangeWatch {
public:
    explicit ChangeWatch(const AppPaths& paths);
    // True when another connection committed since the last call (or since construction).
    // A database that cannot be read reports no change.
    bool changed();

private:
    DataStore db_;
    std::optional<std::int64_t> seen_;
};

}  // namespace store
