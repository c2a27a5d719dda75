// Sync against a Radicale on loopback: the first pass of a thousand items, and a pass with
// nothing to do (goal: one request, under 50 ms). Radicale must be installed.
#include <benchmark/benchmark.h>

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

RadicaleServer* server() {
    static std::unique_ptr<RadicaleServer> s = [] {
        auto r = std::make_unique<RadicaleServer>();
        if (!r->start()) r.reset();
        return r;
    }();
    return s.get();
}

std::string calendarOf(const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return {};
    store::Statement st(db.connection(), "SELECT calendar_url FROM caldav_state");
    return st.step() == store::Statement::Step::Row ? st.textAt(0) : std::string();
}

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
    return {server() ? server()->url() : std::string(), caldavtest::kUser, "bench idle"};
}

bool synced(const store::AppPaths& paths, const caldav::Account& account) {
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
        requests = r.requests;
    }
    state.counters["requests"] = requests;
}
BENCHMARK(BM_FirstSyncOf1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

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
    online::HttpSession session;
    online::HttpRequest rq;
    rq.method = "PROPFIND";
    rq.url = calendarOf(paths);
    rq.headers = {{"Depth", "0"}, {"Content-Type", "application/xml; charset=utf-8"}};
    rq.body = caldav::propfindTagsBody(false, true);
    rq.user = caldavtest::kUser;
    rq.password = caldavtest::kPassword;
    for (auto _ : state) {
        if (session.perform(rq).status != 207) {
            state.SkipWithError("the request failed");
            return;
        }
    }
}
BENCHMARK(BM_TagRequestAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
