// Engine speed: per-call figures over the whole range of each operation.
#include <benchmark/benchmark.h>

#include <vector>

#include "calendar/calendar.h"

namespace {

// Builds one DateTime per day from 1901-02-19 through 2048-12-31 at the given hour, stepping with
// addDays. The `<=` test keeps the last day in the list.
std::vector<cal::DateTime> everyDay(int hour) {
    std::vector<cal::DateTime> days;
    for (cal::DateTime t = cal::makeDateTime(1901, 2, 19, hour);
         t <= cal::makeDateTime(2048, 12, 31, hour); t = cal::addDays(t, 1))
        days.push_back(t);
    return days;
}

void BM_toLunar(benchmark::State& state) {
    // The day list is built before the timed loop, so only the conversions are measured.
    const std::vector<cal::DateTime> days = everyDay(0);
    for (auto _ : state) {
        for (cal::DateTime t : days) {
            cal::LunarDate l;
            benchmark::DoNotOptimize(cal::toLunar(t, l));
            // The output parameter is also kept alive, so the work that fills it cannot be
            // dropped.
            benchmark::DoNotOptimize(l);
        }
    }
    // Items are days converted, so the reported rate is per call rather than per pass over the
    // range.
    state.SetItemsProcessed(state.iterations() * days.size());
}
BENCHMARK(BM_toLunar)->Unit(benchmark::kMillisecond);

void BM_fromLunar(benchmark::State& state) {
    struct L {
        int y, m, d;
        bool leap;
    };
    std::vector<L> dates;
    // Inputs come from toLunar's own results, and a day is kept only when toLunar returns true.
    // The list can therefore be shorter than the day list, and fromLunar only ever sees dates the
    // engine produced.
    for (cal::DateTime t : everyDay(0)) {
        cal::LunarDate l;
        if (cal::toLunar(t, l)) dates.push_back({l.year, l.month, l.day, l.leap});
    }
    for (auto _ : state) {
        for (const L& l : dates) {
            int y, m, d;
            benchmark::DoNotOptimize(cal::fromLunar(l.y, l.m, l.d, l.leap, y, m, d));
        }
    }
    // The count uses `dates`, not the day list, because failed conversions were left out.
    state.SetItemsProcessed(state.iterations() * dates.size());
}
BENCHMARK(BM_fromLunar)->Unit(benchmark::kMillisecond);

void BM_fourPillars(benchmark::State& state) {
    // Days are taken at 12:00 rather than 0:00, because fourPillars receives the time of day.
    const std::vector<cal::DateTime> days = everyDay(12);
    for (auto _ : state) {
        for (cal::DateTime t : days) {
            int y, m, d, h;
            benchmark::DoNotOptimize(cal::fourPillars(t, &y, &m, &d, &h));
            benchmark::DoNotOptimize(h);
        }
    }
    state.SetItemsProcessed(state.iterations() * days.size());
}
BENCHMARK(BM_fourPillars)->Unit(benchmark::kMillisecond);

void BM_solarTermOfDay(benchmark::State& state) {
    for (auto _ : state) {
        for (int y = 1880; y <= 2079; ++y)
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= 28; d += 3)
                    benchmark::DoNotOptimize(cal::solarTermOfDay(y, m, d));
    }
    state.SetItemsProcessed(state.iterations() * 200 * 12 * 10);
}
BENCHMARK(BM_solarTermOfDay);

void BM_solarTermTime(benchmark::State& state) {
    for (auto _ : state) {
        for (int y = 1880; y <= 2079; ++y)
            for (int n = 1; n <= 24; ++n)
                benchmark::DoNotOptimize(cal::solarTermTime(y, cal::term(n)));
    }
    state.SetItemsProcessed(state.iterations() * 200 * 24);
}
BENCHMARK(BM_solarTermTime);

}  // namespace
