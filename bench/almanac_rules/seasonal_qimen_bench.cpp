// What one day sheet spends in SeasonalPeriods (two of them) and the Qimen chart.
#include <benchmark/benchmark.h>

#include "almanac/rules/qimen_chart.h"
#include "almanac/rules/seasonal_periods.h"
#include "calendar/datetime.h"

namespace {

// One fixed moment at hour 8 is shared by every benchmark in this file.
const cal::DateTime kMoment = cal::makeDateTime(2013, 10, 14, 8);

void BM_SeasonalPeriodsOfOneSheet(benchmark::State& state) {
    for (auto _ : state) {
        // Two separate objects each get the date, as in one sheet; the cost of setDate is counted
        // twice.
        almanac::SeasonalPeriods first;
        first.setDate(kMoment);
        benchmark::DoNotOptimize(first.dayPeriodText(true));
        almanac::SeasonalPeriods second;
        second.setDate(kMoment);
        benchmark::DoNotOptimize(second.periodDatesText());
    }
}
BENCHMARK(BM_SeasonalPeriodsOfOneSheet);

// Keeps the chart's output in memory, so showChart's cost includes no drawing. Palace 1-9 maps to
// index palace - 1.
class NullBoard : public almanac::QimenBoard {
public:
    [[nodiscard]] std::string palaceText(int palace) const override { return texts[palace - 1]; }
    void setPalaceText(int palace, std::string_view text) override {
        texts[palace - 1] = std::string(text);
    }
    void setSummaryText(std::string_view text) override { summary = std::string(text); }
    std::string texts[9];
    std::string summary;
};

void BM_QimenChartOfOneSheet(benchmark::State& state) {
    // One board is reused across iterations; each showChart overwrites its texts.
    NullBoard board;
    for (auto _ : state) {
        almanac::QimenChart chart(kMoment);
        chart.refresh();
        chart.showChart(board);
        benchmark::DoNotOptimize(board.summary);
    }
}
BENCHMARK(BM_QimenChartOfOneSheet);

}  // namespace
namespace {
// Construction alone, so its cost can be separated from BM_QimenChartOfOneSheet.
void BM_QimenConstruct(benchmark::State& state) {
    for (auto _ : state) {
        almanac::QimenChart chart(kMoment);
        benchmark::DoNotOptimize(chart);
    }
}
BENCHMARK(BM_QimenConstruct);
// refresh alone, repeated on one chart built outside the timed loop.
void BM_QimenRefresh(benchmark::State& state) {
    almanac::QimenChart chart(kMoment);
    for (auto _ : state) {
        chart.refresh();
        benchmark::DoNotOptimize(chart);
    }
}
BENCHMARK(BM_QimenRefresh);
}  // namespace
