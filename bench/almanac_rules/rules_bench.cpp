// What one day sheet spends in the text rules: each object built, computed and read once,
// as the composer uses them.
#include <benchmark/benchmark.h>

#include <string>

#include "almanac/rules/day_evil_spirits.h"
#include "almanac/rules/day_good_spirits.h"
#include "almanac/rules/hour_spirits.h"
#include "almanac/rules/omen_readings.h"
#include "almanac/rules/pengzu_taboos.h"

namespace {

// Each iteration builds a fresh rule, computes it with the fixed inputs and reads its text once.
// DoNotOptimize keeps that text from being discarded.
void BM_PengzuTaboos(benchmark::State& state) {
    for (auto _ : state) {
        almanac::PengzuTaboos rule;
        rule.compute("癸丑", "平");
        benchmark::DoNotOptimize(rule.resultText());
    }
}
BENCHMARK(BM_PengzuTaboos);

// Same pattern, with the four inputs the evil-spirits rule takes.
void BM_DayEvilSpirits(benchmark::State& state) {
    for (auto _ : state) {
        almanac::DayEvilSpirits rule;
        rule.compute("癸丑", "癸", "丑", 9);
        benchmark::DoNotOptimize(rule.resultText());
    }
}
BENCHMARK(BM_DayEvilSpirits);

void BM_DayGoodSpirits(benchmark::State& state) {
    for (auto _ : state) {
        almanac::DayGoodSpirits rule;
        rule.compute(9, "癸", "丑");
        benchmark::DoNotOptimize(rule.resultText());
    }
}
BENCHMARK(BM_DayGoodSpirits);

// The hour rule takes only the one pillar string.
void BM_HourSpirits(benchmark::State& state) {
    for (auto _ : state) {
        almanac::HourSpirits rule;
        rule.compute("癸丑");
        benchmark::DoNotOptimize(rule.resultText());
    }
}
BENCHMARK(BM_HourSpirits);

// All twelve readings are produced for one fixed branch and joined as the readings box receives
// them.
void BM_OmenReadingsOfOneHour(benchmark::State& state) {
    for (auto _ : state) {
        const almanac::OmenReadings omens;
        std::string box;
        // A list of member-function pointers, so each reading is called through the same
        // expression.
        for (auto read :
             {&almanac::OmenReadings::readEyeTwitch, &almanac::OmenReadings::readFaceFlush,
              &almanac::OmenReadings::readEarRinging, &almanac::OmenReadings::readEarBurning,
              &almanac::OmenReadings::readFireFlare, &almanac::OmenReadings::readPotHum,
              &almanac::OmenReadings::readClothesSnag, &almanac::OmenReadings::readDogHowl,
              &almanac::OmenReadings::readSneeze, &almanac::OmenReadings::readFleshTremor,
              &almanac::OmenReadings::readHeartStart, &almanac::OmenReadings::readMagpieChatter}) {
            // The blank-line separator goes only between readings, never before the first.
            if (!box.empty()) box += "\r\n\r\n";
            box += (omens.*read)("辰");
        }
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_OmenReadingsOfOneHour);

}  // namespace
