// Loading a holidays.json at the size cap, as every holidays/month command and the desktop's
// start do.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "holidays/holidays_file.h"
#include "holidays/holidays_json.h"

namespace {

// This is the same byte limit the loader enforces.
constexpr std::size_t kCap = holidays::kMaxFileBytes;

// Whole years of 200 days each, as many as fit under the cap.
std::string fileAtCap() {
    // The years start at 1000. Each year holds 200 entries, with month 1 + i/28 and day 1 + i%28.
    // For example, i = 199 gives 8-04. Days stay within 1–28, so every date exists.
    std::string text = "{";
    for (int year = 1000;; ++year) {
        std::string y = "\"" + std::to_string(year) + "\": [";
        for (int i = 0; i < 200; ++i) {
            char day[96];
            std::snprintf(day, sizeof day,
                          "%s{\"date\": \"%d-%02d-%02d\", \"kind\": \"off\", \"name\": \"春节\"}",
                          i ? ", " : "", year, 1 + i / 28, 1 + i % 28);
            y += day;
        }
        y += "]";
        // The `+ 2` reserves room for the separating comma and the closing brace, so the final
        // text never exceeds kCap.
        if (text.size() + y.size() + 2 > kCap) break;
        // The text is still "{" before the first year, so no comma is added then.
        if (text.size() > 1) text += ",";
        text += y;
    }
    return text + "}";
}

void BM_loadHolidaysAtCap(benchmark::State& state) {
    char pattern[] = "/tmp/holidays-bench-XXXXXX";
    if (!::mkdtemp(pattern)) state.SkipWithError("no temporary folder");
    const std::string dir = std::string(pattern) + "/";
    const std::string path = dir + holidays::kUserFileName;
    const std::string text = fileAtCap();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the timed loop reads it.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        // A new table on each pass makes every load start empty.
        cal::HolidayCalendar table;
        auto problems = holidays::loadInto(table, dir);
        // The run stops on any reported problem and shows the first message.
        if (!problems.empty()) state.SkipWithError(problems.front().c_str());
        benchmark::DoNotOptimize(table.years().size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    std::remove(path.c_str());
    ::rmdir(pattern);
}
BENCHMARK(BM_loadHolidaysAtCap)->Unit(benchmark::kMillisecond);

}  // namespace
