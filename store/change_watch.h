// Tells a window that lists rows when the database changed underneath it (a terminal sync,
// another process, another window), through SQLite's data_version on a connection of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "store/data_store.h"

namespace store {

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
