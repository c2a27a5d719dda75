// An in-memory stand-in for the database's table of announcements already shown.
#pragma once

#include <mutex>
#include <set>
#include <string>

#include "online/announcement.h"

namespace online::testing {

// Shared by every fake built on it, so several fakes see one set of digests; the mutex guards both
// digests and failWrites.
class SeenTable {
public:
    std::set<std::string> digests;
    // When true, writes are refused and nothing is recorded.
    bool failWrites = false;
    std::mutex mutex;
};

class SeenMessagesFake : public SeenMessages {
public:
    explicit SeenMessagesFake(SeenTable& table) : table_(table) {}
    std::optional<int> countSeenMessage(std::string_view digest) override {
        std::lock_guard lock(table_.mutex);
        // A set holds each digest once, so the count is 0 or 1 and never empty.
        return static_cast<int>(table_.digests.count(std::string(digest)));
    }
    bool addSeenMessage(std::string_view digest) override {
        std::lock_guard lock(table_.mutex);
        if (table_.failWrites) return false;
        table_.digests.insert(std::string(digest));
        return true;
    }

private:
    // Held by reference: the table must outlive the fake.
    SeenTable& table_;
};

}  // namespace online::testing
