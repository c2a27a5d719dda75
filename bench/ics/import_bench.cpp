// Importing a 10 000-event file through 数据管理 → 导入日历: planning (reading and checking
// every event) and applying (one transaction into an empty database). The file is our own
// export of 7 000 reminders and 3 000 anniversaries, the largest the import accepts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "ics/event_mapping.h"
#include "store/data_store.h"
#include "tests/store/test_support.h"

namespace {

// The same fixed day is given to both export and planning, so both sides see the same "today".
constexpr cal::CalendarDay kToday{2025, 6, 1};

// The static lambda runs once on first use. Both benchmarks share its text, and building it is
// never timed.
const std::string& tenThousandEvents() {
    static const std::string text = [] {
        std::vector<store::ReminderRecord> reminders;
        reminders.reserve(7000);
        // Reminders get ids 1–7000, and the second field cycles 1–4. The text contains a semicolon
        // and a full-width colon. The time is 20250601080000 + (i%12)·10000; for example, i = 5
        // gives 20250601130000.
        for (int i = 0; i < 7000; ++i)
            reminders.push_back({i + 1, static_cast<int16_t>(i % 4 + 1),
                                 "提醒 " + std::to_string(i) + "：记得带上文件; 还有钥匙", 20250101,
                                 20250601080000 + int64_t{i % 12} * 10000, 20260101, 0});
        std::vector<store::AnniversaryRecord> anniversaries;
        anniversaries.reserve(3000);
        // The small fields cycle through i%3+1, i%2, i%12+1, i%28+1 and i%4, so day values stay
        // within 1–28.
        for (int i = 0; i < 3000; ++i)
            anniversaries.push_back(
                {i + 1, static_cast<int16_t>(i % 3 + 1), "纪念日 " + std::to_string(i),
                 static_cast<int16_t>(i % 2), static_cast<int16_t>(i % 12 + 1),
                 static_cast<int16_t>(i % 28 + 1), 0, static_cast<int16_t>(i % 4)});
        return ics::exportEvents(reminders, anniversaries, "20250601T000000Z", kToday);
    }();
    return text;
}

void BM_PlanImport(benchmark::State& state) {
    const std::string& text = tenThousandEvents();
    for (auto _ : state) {
        // Each pass plans from the same text; a missing plan stops the run with the planner's
        // error.
        const ics::ImportResult r = ics::planImport(text, kToday);
        if (!r.plan) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.plan);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlanImport)->Unit(benchmark::kMillisecond);

void BM_ApplyImport(benchmark::State& state) {
    // Planning happens once, outside the loop, so only the apply step is measured.
    const ics::ImportResult planned = ics::planImport(tenThousandEvents(), kToday);
    if (!planned.plan) {
        state.SkipWithError(planned.error.c_str());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The pid and round counter give each pass its own new folder, so no run sees an earlier
        // run's database.
        const std::string dir =
            (std::filesystem::temp_directory_path() /
             ("qorvel-import-bench-" + std::to_string(::getpid()) + "-" + std::to_string(round++)))
                .string();
        std::filesystem::create_directories(dir);
        const store::AppPaths paths = testsupport::pathsIn(dir);
        state.ResumeTiming();
        // Only applyImport runs with the timer going; folder setup and removal are paused.
        if (!ics::applyImport(*planned.plan, paths)) state.SkipWithError("apply failed");
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyImport)->Unit(benchmark::kMillisecond);

}  // namespace
