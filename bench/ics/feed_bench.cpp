// The whole public calendar over the engine's range with every option: what `qorvel-cal ics
// 1900 2199 --lunar-days` writes. Goal: well under a second.
#include <benchmark/benchmark.h>

#include "ics/calendar_feed.h"

namespace {

void BM_WholeFeed(benchmark::State& state) {
    ics::FeedOptions o;
    o.fromYear = ics::kFirstFeedYear;
    o.toYear = ics::kLastFeedYear;
    o.lunarDays = true;
    o.holidays = true;
    o.stamp = "20250101T000000Z";
    std::string out;
    for (auto _ : state) {
        out.clear();
        ics::writeCalendarFeed(o, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_WholeFeed)->Unit(benchmark::kMillisecond);

}  // namespace
