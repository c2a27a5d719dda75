// Each way a pass can fail before it touches anything gives its own outcome, and an address
// that would expose the password is refused before any request is made.
#include <gtest/gtest.h>

#include "caldav/sync.h"
#include "platform/instance_lock.h"
#include "tests/caldav/sync_fixture.h"
#include "tests/online/loopback_server.h"
#include "tests/store/test_support.h"

namespace {

using caldav::Outcome;
using online::testing::Answer;
using online::testing::LoopbackServer;

// Each address must yield its outcome with zero requests made. Plain http to a non-loopback host
// and any non-http scheme count as Insecure; text that is not an address gives NoCalendar.
TEST(SyncOutcome, AddressesThatWouldExposeThePasswordSendNothing) {
    struct Case {
        const char* url;
        Outcome outcome;
    };
    const Case cases[] = {
        {"http://192.0.2.1/dav/", Outcome::Insecure},
        {"http://dav.example.com/", Outcome::Insecure},
        {"ftp://127.0.0.1/dav/", Outcome::Insecure},
        {"not an address", Outcome::NoCalendar},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const auto r = caldav::syncOnce(testsupport::pathsIn(dir.path()), {c.url, "u", ""}, "pw");
        EXPECT_EQ(r.outcome, c.outcome) << c.url;
        EXPECT_EQ(r.requests, 0) << c.url;
    }
}

TEST(SyncOutcome, ServerAnswers) {
    // A document whose entities expand one another must end as NoCalendar, like any other
    // unreadable answer, and not be expanded.
    const std::string laughs =
        R"(<?xml version="1.0"?><!DOCTYPE m [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">]>
        <multistatus xmlns="DAV:"><response><href>&b;</href></response></multistatus>)";
    struct Case {
        const char* name;
        Answer answer;
        Outcome outcome;
    };
    const Case cases[] = {
        {"login refused", Answer{.status = 401, .body = "no"}, Outcome::LoginRefused},
        {"forbidden", Answer{.status = 403, .body = "no"}, Outcome::LoginRefused},
        {"server fault", Answer{.status = 500, .body = "oops"}, Outcome::ServerError},
        {"no calendar anywhere", Answer{.status = 404, .body = "none"}, Outcome::NoCalendar},
        {"hostile XML", Answer{.status = 207, .body = laughs}, Outcome::NoCalendar},
        {"not XML", Answer{.status = 207, .body = "<<<"}, Outcome::NoCalendar},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        // The same answer is served on /dav/ and on the well-known path, so falling back in
        // discovery meets the same failure.
        server.serve("/dav/", c.answer);
        server.serve("/.well-known/caldav", c.answer);
        testsupport::TempDir dir;
        const store::AppPaths paths = testsupport::pathsIn(dir.path());
        {
            store::DataStore db(paths);
            ASSERT_TRUE(db.openDatabase() && db.createTables());
            // One local reminder; after each failure the stored status must show the outcome and
            // still count it pending, meaning nothing was marked sent.
            ASSERT_EQ(db.insertReminder({0, 2, "开会", 20260101, 20260102090000, 20260103, 0}), 1);
        }
        const auto r = caldav::syncOnce(paths, {server.base() + "/dav/", "u", ""}, "pw");
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        const auto status = caldav::readStatus(paths);
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->lastOutcome, c.outcome) << c.name;
        EXPECT_EQ(status->pending, 1) << c.name;
    }
}

TEST(SyncOutcome, NothingListeningIsUnreachable) {
    int port = 0;
    {
        // The server goes out of scope before the pass, so its port is closed; this assumes
        // nothing else takes that port in between.
        LoopbackServer gone;  // a port that was just free, and is closed again
        port = std::stoi(gone.base().substr(gone.base().rfind(':') + 1));
    }
    testsupport::TempDir dir;
    const auto r =
        caldav::syncOnce(testsupport::pathsIn(dir.path()),
                         {"http://127.0.0.1:" + std::to_string(port) + "/", "u", ""}, "pw");
    EXPECT_EQ(r.outcome, Outcome::Unreachable);
}

// A second pass on the same data folder waits for the first, then says so: no request, no
// database error, no counts, and the first pass's stored outcome untouched.
TEST(SyncOutcome, SecondPassOnOneFolderIsBusy) {
    LoopbackServer server;
    server.serve("/dav/", Answer{.status = 401, .body = "no"});
    testsupport::TempDir dir;
    const store::AppPaths paths = testsupport::pathsIn(dir.path());
    const caldav::Account account{server.base() + "/dav/", "u", ""};
    // The first pass sets the stored outcome and the request count that the busy pass must leave
    // untouched.
    ASSERT_EQ(caldav::syncOnce(paths, account, "pw").outcome, Outcome::LoginRefused);
    const std::size_t asked = server.requests().size();
    {
        // Holds sync.lock in this process; lockWaitMs bounds how long syncOnce waits before giving
        // up as Busy.
        platform::InstanceLock running;  // what a pass in another process holds
        ASSERT_EQ(running.tryAcquire(paths.dataDir() + "sync.lock"),
                  platform::LockResult::Acquired);
        caldav::Options o;
        o.lockWaitMs = 300;
        const auto r = caldav::syncOnce(paths, account, "pw", o);
        EXPECT_EQ(r.outcome, Outcome::Busy);
        EXPECT_EQ(r.requests, 0);
        EXPECT_EQ(r.sent + r.received + r.deleted + r.conflicts, 0);
        EXPECT_EQ(caldav::readStatus(paths)->lastOutcome, Outcome::LoginRefused);
        EXPECT_EQ(server.requests().size(), asked);
    }
    // Once the other pass is over, the next one runs.
    EXPECT_EQ(caldav::syncOnce(paths, account, "pw").outcome, Outcome::LoginRefused);
    EXPECT_GT(server.requests().size(), asked);
}

// Streaming the numeric value identifies which of the ten outcomes lacks text.
TEST(SyncOutcome, EveryOutcomeHasWords) {
    for (Outcome o : {Outcome::Ok, Outcome::Unreachable, Outcome::LoginRefused, Outcome::Insecure,
                      Outcome::NoCalendar, Outcome::ServerError, Outcome::LocalError,
                      Outcome::Cancelled, Outcome::OtherOrigin, Outcome::Busy})
        EXPECT_FALSE(caldav::outcomeText(o).empty()) << static_cast<int>(o);
}

}  // namespace
