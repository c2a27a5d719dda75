// The pattern every handler follows: open a store, run one write and one query, close it,
// over a database that already holds 1 000 reminders and 1 000 notes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/data_store.h"

namespace {

class BenchDatabase {
public:
    BenchDatabase() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qorvel-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) != nullptr) dir_ = buf.data();
        paths_.fillPaths(dir_ + "/qorvel-wnl", platform::Environment{dir_ + "/home", "", ""});
        store::DataStore db(paths_);
        (void)db.openDatabase();
        (void)db.createTables();
        db.loadSettings(false);
        db.runInTransaction([&] {
            for (int i = 0; i < 1000; ++i) {
                // Spread over ten days around the benchmark's "today", a few due today.
                const int64_t day = 20240310 + i % 10;
                db.insertReminder(store::ReminderRecord{
                    0, static_cast<int16_t>(1 + i % 4), "提醒 " + std::to_string(i), 20240301,
                    day * 1000000 + int64_t{i % 24} * 10000, 20240401,
                    static_cast<int16_t>(i % 3 == 0 ? 0 : 1)});
                db.insertNote(store::NoteRecord{0, "便签内容 " + std::to_string(i),
                                                20240301000000 + i, static_cast<int16_t>(i % 2),
                                                0});
            }
            return true;
        });
    }
    ~BenchDatabase() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    [[nodiscard]] const store::AppPaths& paths() const { return paths_; }

private:
    std::string dir_;
    store::AppPaths paths_;
};

const cal::DateTime kToday = cal::makeDateTime(2024, 3, 15, 10, 30, 0);

// Confirming a reminder: mark it done, then find the next one due today.
void BM_HandlerRoundReminder(benchmark::State& state) {
    BenchDatabase bench;
    int status = 0;
    for (auto _ : state) {
        store::DataStore db(bench.paths());
        (void)db.openDatabase();
        benchmark::DoNotOptimize(db.setReminderStatus(6, status ^= 1));
        benchmark::DoNotOptimize(db.nextDueReminderToday(kToday).value_or(store::ReminderRecord{}));
    }
}
BENCHMARK(BM_HandlerRoundReminder)->Unit(benchmark::kMillisecond);

// Saving a note, then reading the newest waiting one.
void BM_HandlerRoundNote(benchmark::State& state) {
    BenchDatabase bench;
    for (auto _ : state) {
        store::DataStore db(bench.paths());
        (void)db.openDatabase();
        benchmark::DoNotOptimize(
            db.insertNote(store::NoteRecord{0, "新的便签", 20240315103000, 0, 0}));
        benchmark::DoNotOptimize(db.latestUnpostedNote().value_or(store::NoteRecord{}));
    }
}
BENCHMARK(BM_HandlerRoundNote)->Unit(benchmark::kMillisecond);

// The read-only part alone: open, the due query, close.
void BM_HandlerRoundQueryOnly(benchmark::State& state) {
    BenchDatabase bench;
    for (auto _ : state) {
        store::DataStore db(bench.paths());
        (void)db.openDatabase();
        benchmark::DoNotOptimize(db.nextDueReminderToday(kToday).value_or(store::ReminderRecord{}));
    }
}
BENCHMARK(BM_HandlerRoundQueryOnly)->Unit(benchmark::kMillisecond);

}  // namespace
