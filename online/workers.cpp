// Detached workers whose shared state lives as long as the last of them.
#include "online/workers.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace online {

struct Workers::State {
    std::mutex mutex;
    std::condition_variable idle;
    PostToUi post;  // emptied by shutdown, under the mutex
    int running = 0;
    bool stopping = false;
    std::atomic<bool> cancel{false};
};

Workers::Workers(PostToUi post) : state_(std::make_shared<State>()) {
    state_->post = std::move(post);
}

Workers::~Workers() {
    // An owner that already shut down has had its wait; a second one would double the time
    // the program takes to end when a worker hangs.
    bool stopped = false;
    {
        std::lock_guard lock(state_->mutex);
        stopped = state_->stopping;
    }
    if (!stopped) shutdown(kExitWait);
}

bool Workers::startWorker(std::function<void(WorkerContext&)> routine) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return false;
        ++state_->running;
    }
    try {
        std::thread([state = state_, routine = std::move(routine)]() mutable {
            {
                WorkerContext ctx(state);
                routine(ctx);
                // The routine's captures go before the count drops, so a waiting shutdown
                // never returns while a worker still holds something of the program's.
                routine = nullptr;
            }
            std::lock_guard lock(state->mutex);
            --state->running;
            state->idle.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(state_->mutex);
        --state_->running;
        return false;
    }
    return true;
}

bool Workers::shutdown(std::chrono::milliseconds wait) {
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->post = nullptr;
    state_->cancel.store(true);
    return state_->idle.wait_for(lock, wait, [this] { return state_->running == 0; });
}

int Workers::running() const {
    std::lock_guard lock(state_->mutex);
    return state_->running;
}

const std::atomic<bool>* WorkerContext::cancelFlag() const { return &state_->cancel; }

bool WorkerContext::cancelled() const { return state_->cancel.load(); }

void WorkerContext::post(std::function<void()> call) {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping && state_->post) state_->post(std::move(call));
}

}  // namespace online
