// Composing a whole day sheet: nineteen sections, the Qimen chart and the twelve readings.
#include <benchmark/benchmark.h>

#include "almanac/sheet/composer.h"
#include "calendar/calendar.h"

namespace {

void BM_ComposeDaySheet(benchmark::State& state) {
    const cal::DateTime m = cal::makeDateTime(2013, 10, 14, 8, 0, 0);
    for (auto _ : state) {
        almanac::DaySheetResult r = almanac::composeDaySheet(m);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ComposeDaySheet);

// Moments spread over the whole range (17 days and one double hour apart), so that the terms,
// pillars and lunar months differ from one sheet to the next.
void BM_ComposeDaySheetStepping(benchmark::State& state) {
    const cal::DateTime first = cal::makeDateTime(1901, 2, 19, 0, 0, 0);
    const cal::DateTime last = cal::makeDateTime(2048, 12, 31, 22, 0, 0);
    cal::DateTime m = first;
    for (auto _ : state) {
        almanac::DaySheetResult r = almanac::composeDaySheet(m);
        benchmark::DoNotOptimize(r);
        m = cal::addSeconds(m, 2 * 3600 + 17 * 86400);
        if (m > last) m = first;
    }
}
BENCHMARK(BM_ComposeDaySheetStepping);

}  // namespace
