// data_version is per connection: it moves only for commits made through other connections,
// so the watch keeps one open for as long as the window lives.
#include "store/change_watch.h"

namespace store {

ChangeWatch::ChangeWatch(const AppPaths& paths) : db_(paths) {
    if (db_.openDatabase()) seen_ = db_.dataVersion();
}

bool ChangeWatch::changed() {
    const std::optional<std::int64_t> now = db_.dataVersion();
    if (!now) return false;
    const bool moved = seen_ && *now != *seen_;
    seen_ = now;
    return moved;
}

}  // namespace store
