// Short-lived worker threads for network requests. A worker runs one routine and ends;
// it hands results to the interface thread only through queued calls, and the program
// stops them at exit: it cancels their requests, waits a little, and abandons the rest,
// whose later results are dropped.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace online {

// Queues a call to run later on the interface thread (a queued call in the desktop,
// a plain queue in tests). It must be safe to call from any thread.
using PostToUi = std::function<void(std::function<void()> call)>;

class WorkerContext;

class Workers {
public:
    explicit Workers(PostToUi post);
    // Stops as shutdown(kExitWait) does, unless shutdown already ran: then it waits no more.
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Runs `routine` on a new detached thread. false after shutdown (nothing is started).
    // The routine may keep only what it owns or shares by shared_ptr: after an abandoning
    // shutdown it can outlive everything else.
    bool startWorker(std::function<void(WorkerContext&)> routine);

    // Refuses new work, drops every later post, asks running workers to cancel their
    // requests and waits up to `wait` for them to end. true when none is left running.
    bool shutdown(std::chrono::milliseconds wait);

    [[nodiscard]] int running() const;

    // A cancelled request ends within about a second (libcurl polls once a second when idle).
    static constexpr std::chrono::milliseconds kExitWait{3000};

    struct State;

private:
    std::shared_ptr<State> state_;
};

class WorkerContext {
public:
    explicit WorkerContext(std::shared_ptr<Workers::State> state) : state_(std::move(state)) {}

    // Set once the program is stopping; requests given this flag end early.
    [[nodiscard]] const std::atomic<bool>* cancelFlag() const;
    [[nodiscard]] bool cancelled() const;

    // Queues `call` on the interface thread; dropped once the workers are shut down.
    void post(std::function<void()> call);

private:
    std::shared_ptr<Workers::State> state_;
};

}  // namespace online
