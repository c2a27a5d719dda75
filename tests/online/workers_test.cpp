// Workers hand results back through the interface thread's queue, and the program can
// stop while one is still in a request: it cancels and waits, or abandons it safely.
#include "online/workers.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "online/http.h"
#include "tests/online/call_queue.h"
#include "tests/online/loopback_server.h"

namespace online {
namespace {

using namespace std::chrono_literals;

void waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(10ms);
}

TEST(Workers, ResultsComeBackOnTheInterfaceThread) {
    testing::CallQueue ui;
    Workers workers(ui.poster());
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id ranOn, deliveredOn;
    ASSERT_TRUE(workers.startWorker([&ranOn, &deliveredOn](WorkerContext& ctx) {
        ranOn = std::this_thread::get_id();
        ctx.post([&deliveredOn] { deliveredOn = std::this_thread::get_id(); });
    }));
    waitUntil([&] { return workers.running() == 0; });
    EXPECT_EQ(ui.drain(), 1);
    EXPECT_NE(ranOn, uiThread);
    EXPECT_EQ(deliveredOn, uiThread);
}

TEST(Workers, ExitCancelsAHeldRequestAndDropsItsResult) {
    testing::LoopbackServer server;
    server.serve("/held", {.body = "late", .held = true});
    testing::CallQueue ui;
    auto workers = std::make_unique<Workers>(ui.poster());
    auto fetched = std::make_shared<FetchResult>();
    FetchLimits patient;  // the shipped 10 s / 30 s: only the cancel can end it early
    workers->startWorker([url = server.base() + "/held", patient, fetched](WorkerContext& ctx) {
        *fetched = fetchUrl(url, patient, ctx.cancelFlag());
        ctx.post([] { FAIL() << "a result reached the interface after exit"; });
    });
    ASSERT_TRUE(server.waitHeld(1));

    EXPECT_TRUE(workers->shutdown(Workers::kExitWait));
    EXPECT_EQ(workers->running(), 0);
    EXPECT_EQ(fetched->error, FetchError::Cancelled);
    EXPECT_EQ(fetched->body, "");
    EXPECT_FALSE(workers->startWorker([](WorkerContext&) {}));
    workers.reset();
    EXPECT_EQ(ui.drain(), 0);
}

TEST(Workers, AnAbandonedWorkerOutlivesTheProgramObjectsSafely) {
    testing::LoopbackServer server;
    server.serve("/held", {.body = "late", .held = true});
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        testing::CallQueue ui;
        Workers workers(ui.poster());
        workers.startWorker([url = server.base() + "/held", finished](WorkerContext& ctx) {
            // No cancel flag: this request ignores the exit and runs to its end.
            std::string body = fetchUrl(url).body;
            ctx.post([body] { FAIL() << "posted after exit: " << body; });
            *finished = true;
        });
        ASSERT_TRUE(server.waitHeld(1));
        EXPECT_FALSE(workers.shutdown(0ms));
        EXPECT_EQ(workers.running(), 1);
    }  // the queue and the workers object are gone while the worker still runs
    EXPECT_FALSE(finished->load());
    server.release();
    waitUntil([&] { return finished->load(); });
    EXPECT_TRUE(finished->load());
}

TEST(Workers, AnOwnerThatShutDownIsNotWaitedForAgainOnDestruction) {
    testing::CallQueue ui;
    auto workers = std::make_unique<Workers>(ui.poster());
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    workers->startWorker([opened](WorkerContext&) { opened.wait(); });
    EXPECT_FALSE(workers->shutdown(0ms));
    // The worker cannot end before the gate opens, so a destructor that waited for it would
    // only come back after kExitWait.
    std::atomic<bool> destroyed{false};
    std::thread owner([&] {
        workers.reset();
        destroyed = true;
    });
    for (int i = 0; i < 250 && !destroyed; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(destroyed.load());
    gate->set_value();
    owner.join();
}

}  // namespace
}  // namespace online
