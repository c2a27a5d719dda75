// The password goes only to the configured server's own scheme, host and port. A hostile
// server sends the pass elsewhere in every way discovery allows: a redirect of the
// well-known address, a principal, a calendar home or a calendar on another origin, or a
// calendar address planted in the database. The other origin must never see a password,
// the pass must stop with its own outcome, and no other-origin address may be kept.
#include <gtest/gtest.h>

#include "caldav/sync.h"
#include "tests/caldav/sync_fixture.h"
#include "tests/online/loopback_server.h"
#include "tests/store/test_support.h"

namespace {

using caldav::Outcome;
using online::testing::Answer;
using online::testing::LoopbackServer;

std::string multistatus(const std::string& inner) {
    return R"(<?xml version="1.0"?><d:multistatus xmlns:d="DAV:" )"
           R"(xmlns:c="urn:ietf:params:xml:ns:caldav">)" +
           inner + "</d:multistatus>";
}

std::string response(const std::string& href, const std::string& props) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

const std::string kCalendarType =
    "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
    "<d:displayname>Qorvel万年历</d:displayname><d:sync-token>t1</d:sync-token>";

Answer ms(const std::string& inner) { return Answer{.status = 207, .body = multistatus(inner)}; }

// What the other origin serves: a whole calendar, so that a pass that wrongly went there
// would go on to use it.
void serveCalendar(LoopbackServer& other) {
    other.serve("/cal/", ms(response("/cal/", kCalendarType)));
    other.serve("/home/",
                ms(response("/home/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                   response("/cal/", kCalendarType)));
    other.serve("/principal/",
                ms(response("/principal/", "<c:calendar-home-set><d:href>" + std::string("/home/") +
                                               "</d:href></c:calendar-home-set>")));
}

bool anyAuthorization(const LoopbackServer& s) {
    for (const auto& r : s.requests())
        if (!r.authorization.empty()) return true;
    return false;
}

std::string storedCalendar(const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return "(no database)";
    caldav::SyncStore state(db);
    const auto exists = state.tablesExist();
    if (!exists || !*exists) return {};
    const auto s = state.readState();
    return s ? s->calendarUrl : "(unreadable)";
}

TEST(SyncCredentials, NoPasswordAndNoAddressFromAnotherOrigin) {
    LoopbackServer other;
    serveCalendar(other);
    const std::string elsewhere = other.base();
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> serve;
    };
    const auto redirect = [&](int status) {
        return [&, status](LoopbackServer& home) {
            home.serve("/.well-known/caldav",
                       Answer{.status = status, .headers = {"Location: " + elsewhere + "/cal/"}});
        };
    };
    const Case cases[] = {
        {"well-known 301", redirect(301)},
        {"well-known 302", redirect(302)},
        {"well-known 307", redirect(307)},
        {"well-known 308", redirect(308)},
        {"principal elsewhere",
         [&](LoopbackServer& home) {
             home.serve("/.well-known/caldav",
                        ms(response("/", "<d:current-user-principal><d:href>" + elsewhere +
                                             "/principal/</d:href></d:current-user-principal>")));
         }},
        {"home elsewhere",
         [&](LoopbackServer& home) {
             home.serve("/.well-known/caldav",
                        ms(response("/", "<c:calendar-home-set><d:href>" + elsewhere +
                                             "/home/</d:href></c:calendar-home-set>")));
         }},
        {"calendar elsewhere",
         [&](LoopbackServer& home) {
             home.serve("/.well-known/caldav",
                        ms(response("/",
                                    "<c:calendar-home-set><d:href>/home/</d:href>"
                                    "</c:calendar-home-set>")));
             home.serve("/home/", ms(response("/home/",
                                              "<d:resourcetype><d:collection/>"
                                              "</d:resourcetype>") +
                                     response(elsewhere + "/cal/", kCalendarType)));
         }},
    };
    for (const Case& c : cases) {
        LoopbackServer home;
        c.serve(home);
        testsupport::TempDir dir;
        const store::AppPaths paths = testsupport::pathsIn(dir.path());
        const auto before = other.requests().size();
        const auto r = caldav::syncOnce(paths, {home.base() + "/", "anna", ""}, "hunter2");
        EXPECT_EQ(r.outcome, Outcome::OtherOrigin) << c.name;
        const auto seen = other.requests();
        for (std::size_t i = before; i < seen.size(); ++i)
            EXPECT_EQ(seen[i].authorization, "") << c.name << ": " << seen[i].target;
        const std::string kept = storedCalendar(paths);
        EXPECT_EQ(kept.find(elsewhere), std::string::npos) << c.name << ": " << kept;
    }
}

// A calendar address of another origin in the database (an old version kept one, or the
// file was edited) is dropped on load: discovery runs again at the configured server.
TEST(SyncCredentials, StoredAddressOfAnotherOriginIsNotUsed) {
    LoopbackServer other;
    serveCalendar(other);
    LoopbackServer home;
    home.serve("/dav/", ms(response("/dav/", kCalendarType)));
    testsupport::TempDir dir;
    const store::AppPaths paths = testsupport::pathsIn(dir.path());
    const caldav::Account account{home.base() + "/dav/", "anna", ""};
    {
        store::DataStore db(paths);
        ASSERT_TRUE(db.openDatabase() && db.createTables());
        caldav::SyncStore state(db);
        ASSERT_TRUE(state.createTables());
        ASSERT_TRUE(store::execute(
            db.connection(), "INSERT INTO caldav_state (id, account, calendar_url) VALUES (1, '" +
                                 account.url + "\nanna\n', '" + other.base() + "/cal/')"));
    }
    caldav::syncOnce(paths, account, "hunter2");
    EXPECT_FALSE(anyAuthorization(other));
    EXPECT_TRUE(other.requests().empty());
    EXPECT_EQ(storedCalendar(paths).find(other.base()), std::string::npos);
}

}  // namespace

namespace {

// Hrefs a listing may carry: only direct members of the collection, on its origin, are read
// or written; the rest are ignored.
TEST(SyncHrefs, OnlyMembersOfTheCollection) {
    const std::string cal = "https://dav.example.net/cal/";
    struct Case {
        const char* href;
        const char* path;  // "" when ignored
    };
    const Case cases[] = {
        {"/cal/x.ics", "/cal/x.ics"},
        {"x.ics", "/cal/x.ics"},
        {"https://dav.example.net/cal/x.ics", "/cal/x.ics"},
        {"/cal/", ""},  // the collection itself
        {"/cal/../other/x.ics", ""},
        {"/cal/%2e%2e/other/x.ics", ""},
        {"/cal/%2E%2E/other/x.ics", ""},
        {"/cal/./x.ics", ""},
        {"../other/x.ics", ""},
        {"//evil.example.com/x.ics", ""},
        {"//evil.example.com/cal/x.ics", ""},
        {"https://evil.example.com/cal/x.ics", ""},
        {"http://dav.example.net/cal/x.ics", ""},  // another scheme is another origin
        {"https://dav.example.net:8443/cal/x.ics", ""},
        {"/other/x.ics", ""},
        {"/calendar/x.ics", ""},  // shares the prefix, not the folder
        {"/cal/sub/x.ics", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(caldav::memberPath(cal, c.href), c.path) << c.href;
}

}  // namespace
