// Two worker threads' stores writing the same file at once: both wait for each other on the
// workers' busy timeout instead of failing. (The interface thread waits only briefly, so a
// lock held elsewhere fails its operation instead of freezing the window: locked_file_test.)
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

TEST_F(StoreTest, TwoStoresInTwoThreadsWritingAtOnceBothSucceed) {
    open().loadSettings(false);
    constexpr int kWrites = 150;
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    const store::AppPaths paths = paths_;

    auto worker = [&](bool announcements) {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kWrites; ++i) {
            // A store per write, as every handler opens one.
            store::DataStore db(paths);
            if (!db.openDatabase(store::DataStore::kWorkerBusyTimeoutMs)) {
                ++failures;
                continue;
            }
            const int ok = announcements
                               ? (db.countSeenMessage(std::to_string(i)) == 0
                                      ? db.addSeenMessage(std::to_string(i))
                                      : 0)
                               : db.insertNote(store::NoteRecord{0, "n" + std::to_string(i),
                                                                 20240101000000 + i, 0, 0});
            const int city = db.saveWeatherCity(announcements ? "worker" : "ui");
            if (ok != 1 || city != 1) ++failures;
        }
    };
    std::thread a(worker, true);
    std::thread b(worker, false);
    go = true;
    a.join();
    b.join();

    EXPECT_EQ(failures.load(), 0);
    store::DataStore db = open();
    EXPECT_EQ(db.countUnpostedNotes(), kWrites);
    for (int i = 0; i < kWrites; i += 37) EXPECT_EQ(db.countSeenMessage(std::to_string(i)), 1) << i;
    EXPECT_EQ(db.countSettingsRows(), 1);
}

}  // namespace
