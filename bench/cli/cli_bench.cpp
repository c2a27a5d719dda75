// The terminal tool as a whole process: start, answer, exit (output to /dev/null).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Spawns QORVEL_CAL with `args`, waits for it to exit and returns the child's peak resident size
// from wait4's rusage. `args` is taken by value, so the inserted argv[0] and terminator stay
// local.
long runOnce(std::vector<const char*> args) {
    args.insert(args.begin(), QORVEL_CAL);
    // posix_spawn needs argv to end with a null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is reopened on /dev/null, so the child still does all its writing but nothing
    // reaches the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    // The cast is needed because posix_spawn takes `char* const[]`.
    posix_spawn(&pid, QORVEL_CAL, &actions, nullptr, const_cast<char**>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // wait4 waits for this child only, and its rusage covers that one process.
    wait4(pid, &status, 0, &usage);
    return usage.ru_maxrss;  // kilobytes
}

void BM_lunarOneDay(benchmark::State& state) {
    long rss = 0;
    // `rss` is overwritten on each run, so the counter shows the last run's peak.
    for (auto _ : state) rss = runOnce({"lunar", "2013-10-01"});
    state.counters["maxRSS_kB"] = static_cast<double>(rss);
}
// Real time is used because the work runs in the child; the bench process's own CPU time would
// miss it.
BENCHMARK(BM_lunarOneDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_lunarWholeRangeJson(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) rss = runOnce({"lunar", "1901-02-19", "2048-12-31", "--json"});
    state.counters["maxRSS_kB"] = static_cast<double>(rss);
}
BENCHMARK(BM_lunarWholeRangeJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every day the engine has, 1900-01-01 ... 2199-12-31: 109,573 lines.
void BM_lunarEveryDayJson(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) rss = runOnce({"lunar", "1900-01-01", "2199-12-31", "--json"});
    state.counters["maxRSS_kB"] = static_cast<double>(rss);
}
BENCHMARK(BM_lunarEveryDayJson)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every option: festivals, terms, rest days and the lunar date of each day, 1901-2048.
void BM_icsWholeRangeEveryOption(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) rss = runOnce({"ics", "1901", "2048", "--lunar-days"});
    state.counters["maxRSS_kB"] = static_cast<double>(rss);
}
BENCHMARK(BM_icsWholeRangeEveryOption)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_moonsOneYear(benchmark::State& state) {
    long rss = 0;
    for (auto _ : state) rss = runOnce({"moons", "2013", "--json"});
    state.counters["maxRSS_kB"] = static_cast<double>(rss);
}
BENCHMARK(BM_moonsOneYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
