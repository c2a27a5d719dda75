// One rebuild of the month grid: 42 lunar conversions, the festival lookups and the
// tooltips, as at each navigation step. Goal: under 15 microseconds.
#include <benchmark/benchmark.h>

#include "calendar/calendar.h"
#include "calpage/month_grid.h"

namespace {

void BM_BuildMonthGrid(benchmark::State& state) {
    calpage::MonthGrid grid;
    const calpage::TodayDate today{2013, 10, 14};
    int month = 0;
    for (auto _ : state) {
        // Walk through the months of 2013 so that every rebuild has different cells.
        cal::DateTime date = cal::makeDateTime(2013, month % 12 + 1, 1);
        benchmark::DoNotOptimize(calpage::buildMonthGrid(date, today, grid));
        benchmark::DoNotOptimize(grid.cells[41].tooltip.data());
        ++month;
    }
}
BENCHMARK(BM_BuildMonthGrid);

void BM_BuildMonthGridFresh(benchmark::State& state) {
    const calpage::TodayDate today{2013, 10, 14};
    const cal::DateTime date = cal::makeDateTime(2013, 10, 1);
    for (auto _ : state) {
        calpage::MonthGrid grid = calpage::buildMonthGrid(date, today);
        benchmark::DoNotOptimize(grid.cells[41].tooltip.data());
    }
}
BENCHMARK(BM_BuildMonthGridFresh);

}  // namespace
