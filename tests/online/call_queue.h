// The tests' interface thread: calls queued from workers run when the test drains them.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "online/workers.h"

namespace online::testing {

class CallQueue {
public:
    PostToUi poster() {
        return [this](std::function<void()> call) {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        };
    }
    // Runs what is queued now; returns how many calls ran.
    int drain() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard lock(mutex_);
            now.swap(calls_);
        }
        for (auto& call : now) call();
        return static_cast<int>(now.size());
    }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

}  // namespace online::testing
