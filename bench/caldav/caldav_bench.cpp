// Sync against a Radicale on loopback: the first pass of a thousand items, a pass with
// nothing to do (goal: one request, under 50 ms), and both over a hundred large items that
// another client wrote. Radicale must be installed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "caldav/dav_xml.h"
#include "caldav/sync.h"
#include "online/http.h"
#include "store/data_store.h"
#include "store/statement.h"
#include "tests/caldav/radicale_server.h"
#include "tests/store/test_support.h"

namespace {

using caldavtest::RadicaleServer;

// The server is started once, on the first call, and kept for the process. If start fails, the
// pointer is reset, and every later call returns null without trying again.
RadicaleServer* server() {
    static std::unique_ptr<RadicaleServer> s = [] {
        auto r = std::make_unique<RadicaleServer>();
        if (!r->start()) r.reset();
        return r;
    }();
    return s.get();
}

// Reads the first row's calendar_url. It returns an empty string when the database does not open
// or holds no row.
std::string calendarOf(const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return {};
    store::Statement st(db.connection(), "SELECT calendar_url FROM caldav_state");
    return st.step() == store::Statement::Step::Row ? st.textAt(0) : std::string();
}

// Even indices become reminders and odd ones anniversaries, all in one transaction; an insert not
// returning 1 fails the whole fill. For example, i = 30 gives a reminder at 20260101080000 + 2 *
// 1000000 = 20260103080000, while i = 3 gives anniversary fields 1, 4 and 4.
bool fill(const store::AppPaths& paths, int count) {
    store::DataStore db(paths);
    if (!db.openDatabase() || !db.createTables()) return false;
    return db.runInTransaction([&] {
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                const store::ReminderRecord r{0,
                                              2,
                                              "事项 " + std::to_string(i),
                                              20260101,
                                              20260101080000 + int64_t{i % 28} * 1000000,
                                              20260201,
                                              0};
                if (db.insertReminder(r) != 1) return false;
            } else {
                const store::AnniversaryRecord a{0,
                                                 2,
                                                 "纪念 " + std::to_string(i),
                                                 static_cast<int16_t>(i / 2 % 2),
                                                 static_cast<int16_t>(i % 12 + 1),
                                                 static_cast<int16_t>(i % 28 + 1),
                                                 0,
                                                 0};
                if (db.insertAnniversary(a) != 1) return false;
            }
        }
        return true;
    }) == 1;
}

// One calendar of 200 items that the idle passes share.
caldav::Account idleAccount() {
    // The URL is empty when no server runs; idleReady checks the server before this account is
    // synced.
    return {server() ? server()->url() : std::string(), caldavtest::kUser, "bench idle"};
}

bool synced(const store::AppPaths& paths, const caldav::Account& account) {
    // Runs once per process, with the account of the first call. It fills a throwaway folder with
    // 200 items and syncs them up, so later calls only pull that calendar into their own folder.
    static const bool filled = [&] {
        testsupport::TempDir first;
        const store::AppPaths p = testsupport::pathsIn(first.path());
        return fill(p, 200) &&
               caldav::syncOnce(p, account, caldavtest::kPassword).outcome == caldav::Outcome::Ok;
    }();
    return filled &&
           caldav::syncOnce(paths, account, caldavtest::kPassword).outcome == caldav::Outcome::Ok;
}

// Skips the benchmark, saying why, unless `paths` is synced with the idle calendar.
bool idleReady(benchmark::State& state, const store::AppPaths& paths,
               const caldav::Account& account) {
    if (!RadicaleServer::available() || server() == nullptr) {
        state.SkipWithError("radicale is not available");
        return false;
    }
    if (!synced(paths, account)) {
        state.SkipWithError("could not prepare the calendar");
        return false;
    }
    return true;
}

// Each round uses a fresh folder and a calendar name of its own. The fill is left out of the
// timing, and only the sync of 1000 items counts; a round fails unless all 1000 were sent.
void BM_FirstSyncOf1000(benchmark::State& state) {
    if (!RadicaleServer::available() || server() == nullptr) {
        state.SkipWithError("radicale is not available");
        return;
    }
    int round = 0;
    double requests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TempDir dir;
        const store::AppPaths paths = testsupport::pathsIn(dir.path());
        // A calendar of its own each round, so every round starts empty.
        const caldav::Account account{server()->url(), caldavtest::kUser,
                                      "bench " + std::to_string(++round)};
        if (!fill(paths, 1000)) {
            state.SkipWithError("could not fill the database");
            return;
        }
        state.ResumeTiming();
        const caldav::Report r = caldav::syncOnce(paths, account, caldavtest::kPassword);
        if (r.outcome != caldav::Outcome::Ok || r.sent != 1000) {
            state.SkipWithError("the sync failed");
            return;
        }
        // Only the last round's request count reaches the counter.
        requests = r.requests;
    }
    state.counters["requests"] = requests;
}
BENCHMARK(BM_FirstSyncOf1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The folder is synced before the loop, so each timed pass finds nothing to send or receive. The
// counter shows how many requests such a pass makes.
void BM_SyncWithNothingToDo(benchmark::State& state) {
    testsupport::TempDir dir;
    const store::AppPaths paths = testsupport::pathsIn(dir.path());
    const caldav::Account account = idleAccount();
    if (!idleReady(state, paths, account)) return;
    double requests = 0;
    for (auto _ : state) {
        const caldav::Report r = caldav::syncOnce(paths, account, caldavtest::kPassword);
        if (r.outcome != caldav::Outcome::Ok) {
            state.SkipWithError("the sync failed");
            return;
        }
        requests = r.requests;
    }
    state.counters["requests"] = requests;
}
BENCHMARK(BM_SyncWithNothingToDo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server's share of that pass: the same one PROPFIND, sent alone.
void BM_TagRequestAlone(benchmark::State& state) {
    testsupport::TempDir dir;
    const store::AppPaths paths = testsupport::pathsIn(dir.path());
    const caldav::Account account = idleAccount();
    if (!idleReady(state, paths, account)) return;
    // One session is reused for every request, so connection setup stays out of most rounds.
    online::HttpSession session;
    online::HttpRequest rq;
    rq.method = "PROPFIND";
    rq.url = calendarOf(paths);
    // Depth 0 asks about the collection itself, not its members.
    rq.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    rq.body = caldav::propfindTagsBody(false, true);
    rq.user = caldavtest::kUser;
    rq.password = caldavtest::kPassword;
    for (auto _ : state) {
        // 207 is the WebDAV multi-status success; any other status ends the benchmark.
        if (session.perform(rq).status != 207) {
            state.SkipWithError("the request failed");
            return;
        }
    }
}
BENCHMARK(BM_TagRequestAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Another client's event with a description of about 200 KB, folded as a writer folds it.
std::string largeItem(int i) {
    std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n"
        "BEGIN:VEVENT\r\nUID:large-" +
        std::to_string(i) +
        "@bench\r\nDTSTAMP:20260101T000000Z\r\n"
        "DTSTART:20270101T090000\r\nSUMMARY:大事项 " +
        std::to_string(i) + "\r\nDESCRIPTION:";
    // Lines of 74 characters: every line after the first starts with CRLF and a space, the folded
    // form. For 200 << 10 = 204800 characters this gives 2768 full chunks, 204832 characters.
    constexpr std::size_t kChunk = 74;
    constexpr std::size_t kSize = 200u << 10;
    const std::string words = "minutes of the meeting, with every figure and every name ";
    for (std::size_t n = 0; n < kSize; n += kChunk) {
        if (n > 0) text += "\r\n ";
        // Indexing by n + k lets the words run on across chunk boundaries instead of restarting
        // each line.
        for (std::size_t k = 0; k < kChunk; ++k) text += words[(n + k) % words.size()];
    }
    return text + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A calendar of its own holding 100 large items, and a data folder that has not synced it.
bool prepareLarge(const store::AppPaths& paths, const caldav::Account& account) {
    // An empty first pass makes the calendar and learns its address.
    {
        // The target folder gets empty tables only, so it has never synced this calendar.
        store::DataStore db(paths);
        if (!db.openDatabase() || !db.createTables()) return false;
    }
    testsupport::TempDir scratch;
    const store::AppPaths maker = testsupport::pathsIn(scratch.path());
    // A scratch folder with no items syncs once, creating the calendar on the server and recording
    // its URL.
    if (!fill(maker, 0) ||
        caldav::syncOnce(maker, account, caldavtest::kPassword).outcome != caldav::Outcome::Ok)
        return false;
    const std::string calendar = calendarOf(maker);
    if (calendar.empty()) return false;
    online::HttpSession session;
    for (int i = 0; i < 100; ++i) {
        online::HttpRequest rq;
        rq.method = "PUT";
        rq.url =
            calendar + (calendar.back() == '/' ? "" : "/") + "large-" + std::to_string(i) + ".ics";
        // With If-None-Match set to *, the PUT only creates; an item that already exists is
        // refused.
        rq.headers = {{"Content-Type", "text/calendar; charset=utf-8"}, {"If-None-Match", "*"}};
        rq.body = largeItem(i);
        rq.user = caldavtest::kUser;
        rq.password = caldavtest::kPassword;
        const long status = session.perform(rq).status;
        // 201 and 204 are the accepted results; anything else fails the preparation.
        if (status != 201 && status != 204) return false;
    }
    return true;
}

// The first pass takes in 100 large items; the counters give the pass after it, which has
// nothing to do (its time and requests).
void BM_PassOver100LargeItems(benchmark::State& state) {
    // Only the first pass is timed by the framework. The pass after it runs with timing paused and
    // is measured by its own clock.
    if (!RadicaleServer::available() || server() == nullptr) {
        state.SkipWithError("radicale is not available");
        return;
    }
    int round = 0;
    double requests = 0, idleRequests = 0, idleMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::TempDir dir;
        const store::AppPaths paths = testsupport::pathsIn(dir.path());
        const caldav::Account account{server()->url(), caldavtest::kUser,
                                      "bench large " + std::to_string(++round)};
        if (!prepareLarge(paths, account)) {
            state.SkipWithError("could not prepare the calendar");
            return;
        }
        state.ResumeTiming();
        const caldav::Report r = caldav::syncOnce(paths, account, caldavtest::kPassword);
        state.PauseTiming();
        // The first pass must take in exactly 100 items, and the pass after it none.
        if (r.outcome != caldav::Outcome::Ok || r.received != 100) {
            state.SkipWithError("the first pass failed");
            return;
        }
        requests = r.requests;
        const auto start = std::chrono::steady_clock::now();
        const caldav::Report idle = caldav::syncOnce(paths, account, caldavtest::kPassword);
        // Timed by hand because the framework's timer is paused around this pass.
        idleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        if (idle.outcome != caldav::Outcome::Ok || idle.received != 0) {
            state.SkipWithError("the pass after it failed");
            return;
        }
        idleRequests = idle.requests;
        // Resuming here pairs with the pause above, so the timer runs at the end of each
        // iteration.
        state.ResumeTiming();
    }
    state.counters["requests"] = requests;
    state.counters["idle_requests"] = idleRequests;
    state.counters["idle_ms"] = idleMs;
}
BENCHMARK(BM_PassOver100LargeItems)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
