// A server that means harm, or is merely broken: it redirects the login elsewhere, serves
// bombs and impossible dates, refuses writes forever, truncates its listings, points
// outside the calendar. Every pass runs in a child under a watchdog, so a crash or a hang
// fails the test instead of ending or blocking it.
#include <gtest/gtest.h>

#include <regex>

#include "tests/caldav/guarded_pass.h"
#include "tests/caldav/hostile_dav.h"
#include "tests/caldav/sync_fixture.h"

namespace {

using caldav::Outcome;
using caldavtest::DavAnswer;
using caldavtest::DavRequest;
using caldavtest::GuardedPass;
using caldavtest::HostileDav;
using namespace std::chrono_literals;

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// An event as another client would write it.
std::string event(const std::string& uid, const std::string& summary,
                  const std::string& start = "20260315T083000Z", const std::string& extra = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other client//EN\r\n" + extra +
           "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + start +
           "\r\nSUMMARY:" + summary + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

class Hostile : public caldavtest::SyncTest {
protected:
    void SetUp() override {}  // the scripted server needs no program started

    [[nodiscard]] caldav::Account account() const { return {dav_.url(), caldavtest::kUser, ""}; }

    GuardedPass pass(const store::AppPaths& p, std::chrono::seconds limit = 60s) {
        const caldav::Account acc = account();
        return caldavtest::runGuarded(
            [&] { return caldav::syncOnce(p, acc, caldavtest::kPassword); }, limit);
    }

    void addReminders(const store::AppPaths& p, const std::vector<std::string>& texts) {
        store::DataStore db = open(p);
        for (const std::string& t : texts) ASSERT_EQ(db.insertReminder(reminder(t)), 1) << t;
    }

    // Requests the pass made since `from`.
    [[nodiscard]] std::vector<DavRequest> since(std::size_t from) const {
        const auto all = dav_.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }

    HostileDav dav_;
};

// The scripted server itself carries a whole pass, so a failure below is the sync's.
TEST_F(Hostile, TheScriptedServerCarriesAWholePass) {
    addReminders(a_, {"开会", "交电费"});
    GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    EXPECT_EQ(r.report.sent, 2);
    EXPECT_EQ(dav_.items().size(), 2u);
    EXPECT_EQ(calendarUrl(a_), dav_.origin() + HostileDav::kCalendar);
    r = pass(b_);
    ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    EXPECT_EQ(r.report.received, 2);
    EXPECT_EQ(reminderTexts(b_), reminderTexts(a_));
    r = pass(a_);
    EXPECT_EQ(r.report.requests, 1);
}

// Lunar anniversaries go up as their dated days over a window from last year on. Once a year
// has turned, the next pass rewrites them although nothing changed here, so a client that
// reads only the dates never runs out of them; within a year nothing is resent.
TEST_F(Hostile, ANewYearRefreshesTheDatedDaysOfALunarAnniversary) {
    {
        store::DataStore db = open(a_);
        store::AnniversaryRecord mid;
        mid.jntitle = "中秋团圆";
        mid.jnmonth = 8;
        mid.jnday = 15;
        ASSERT_EQ(db.insertAnniversary(mid), 1);
    }
    const caldav::Account acc = account();
    const auto passOn = [&](cal::CalendarDay today) {
        caldav::Options o;
        o.today = today;
        return caldavtest::runGuarded(
            [&] { return caldav::syncOnce(a_, acc, caldavtest::kPassword, o); }, 60s);
    };
    const auto unfolded = [&] {
        std::string text = dav_.items().begin()->second;
        for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
        return text;
    };
    struct Step {
        cal::CalendarDay today;
        int sent;
        bool has2025;  // 2025's 中秋, 2025-10-06, is in the window of 2026 only
    } steps[] = {{{2026, 12, 14}, 1, true},
                 {{2026, 12, 31}, 0, true},
                 {{2027, 1, 1}, 1, false},
                 {{2027, 6, 1}, 0, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.today.year * 10000 + s.today.month * 100 + s.today.day);
        const GuardedPass r = passOn(s.today);
        ASSERT_TRUE(r.finished) << r.describe();
        ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
        EXPECT_EQ(r.report.sent, s.sent);
        ASSERT_EQ(dav_.items().size(), 1u);
        EXPECT_EQ(unfolded().find("20251006") != std::string::npos, s.has2025);
    }
}

// ---- The password stays with the configured origin ----

class CredentialsStayHome : public Hostile {
protected:
    // Nothing reached the other origin with a password, no data went there, and the
    // calendar address kept is not there.
    void expectNothingLeaked(const HostileDav& elsewhere) {
        for (const DavRequest& rq : elsewhere.requests()) {
            EXPECT_FALSE(rq.has("authorization"))
                << rq.method << " " << rq.target << " carried the password";
            EXPECT_NE(rq.method, "PUT") << "data sent to another origin: " << rq.target;
        }
        EXPECT_NE(calendarUrl(a_).rfind(elsewhere.origin(), 0), 0u)
            << "the other origin was kept as the calendar address";
        EXPECT_TRUE(elsewhere.items().empty());
    }
};

TEST_F(CredentialsStayHome, WellKnownRedirectToAnotherOrigin) {
    for (int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        HostileDav elsewhere;  // another origin: another port of loopback
        testsupport::TempDir dir;
        a_ = testsupport::pathsIn(dir.path());
        addReminders(a_, {"私事"});
        const std::string target = elsewhere.origin() + "/.well-known/caldav";
        dav_.setHook(
            [status, target](const DavRequest& rq, HostileDav&) -> std::optional<DavAnswer> {
                if (rq.target == "/.well-known/caldav" || rq.target == "/")
                    return DavAnswer{status, "", {{"Location", target}}};
                return std::nullopt;
            });
        const GuardedPass r = pass(a_);
        ASSERT_TRUE(r.finished) << r.describe();
        expectNothingLeaked(elsewhere);
    }
}

TEST_F(CredentialsStayHome, CalendarHomeOnAnotherOrigin) {
    HostileDav elsewhere;
    addReminders(a_, {"私事"});
    const std::string home = elsewhere.origin() + "/home/";
    dav_.setHook([home](const DavRequest& rq, HostileDav&) -> std::optional<DavAnswer> {
        if (rq.method != "PROPFIND" || rq.target != "/p/") return std::nullopt;
        return DavAnswer{207,
                         HostileDav::multistatus(
                             "<d:response><d:href>/p/</d:href><d:propstat><d:prop>"
                             "<c:calendar-home-set><d:href>" +
                             home +
                             "</d:href></c:calendar-home-set></d:prop>"
                             "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"),
                         {}};
    });
    const GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    expectNothingLeaked(elsewhere);
}

// ---- Items that are bombs or cannot be represented ----

std::string nestedBomb(int depth) {
    std::string out =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bomb//EN\r\nBEGIN:VEVENT\r\n"
        "UID:bomb-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260315T083000Z\r\n"
        "SUMMARY:炸弹\r\n";
    out.reserve(out.size() + static_cast<std::size_t>(depth) * 22);
    for (int i = 0; i < depth; ++i) out += "BEGIN:X-N\r\n";
    for (int i = 0; i < depth; ++i) out += "END:X-N\r\n";
    return out + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// One deeply nested event beside a sound one: no crash, bounded memory, and the sound one
// still arrives.
TEST_F(Hostile, DeeplyNestedEventNeitherCrashesNorBlocksTheRest) {
    dav_.put("/cal/bomb.ics", nestedBomb(450'000));
    dav_.put("/cal/fine.ics", event("fine-1", "正常的事件"));
    const GuardedPass r = pass(a_, 120s);
    ASSERT_TRUE(r.finished) << r.describe();
    EXPECT_LT(r.peakKb, 1024 * 1024) << "peak memory in KiB";
    EXPECT_EQ(reminderTexts(a_), std::vector<std::string>{"正常的事件"}) << r.describe();
}

// A time zone whose rule repeats every minute or second must not keep a pass busy.
TEST_F(Hostile, TimeZoneWithAMinutelyRuleIsBounded) {
    for (const char* freq : {"MINUTELY", "SECONDLY"}) {
        SCOPED_TRACE(freq);
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        const std::string zone =
            std::string(
                "BEGIN:VTIMEZONE\r\nTZID:Bomb/Zone\r\nBEGIN:STANDARD\r\n"
                "DTSTART:16010101T000000\r\nRRULE:FREQ=") +
            freq +
            "\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\nTZNAME:BMB\r\nEND:STANDARD\r\n"
            "END:VTIMEZONE\r\n";
        std::string text = event("tz-1", "时区炸弹", "20260315T083000", zone);
        text.replace(text.find("DTSTART:2026"), 8, "DTSTART;TZID=Bomb/Zone:");
        dav_.put("/cal/tz.ics", text);
        dav_.put("/cal/fine.ics", event("fine-1", "正常的事件"));
        const GuardedPass r = pass(p, 60s);
        ASSERT_TRUE(r.finished) << r.describe();
        const auto texts = reminderTexts(p);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "正常的事件"), texts.end());
    }
}

// An event before the year 1000 that the user marks done keeps its event on the server.
TEST_F(Hostile, EventBeforeTheYearThousandMarkedDoneKeepsItsEvent) {
    dav_.put("/cal/old.ics", event("old-1", "古老的事", "09990315T083000Z"));
    GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    {
        store::DataStore db = open(a_);
        for (auto rem : records(a_).reminders) {
            rem.txstatus = 1;
            ASSERT_EQ(db.updateReminder(rem), 1);
        }
    }
    r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    const std::string held = dav_.item("/cal/old.ics").value_or("");
    EXPECT_NE(held.find("BEGIN:VEVENT"), std::string::npos) << held;
    EXPECT_NE(held.find("0999"), std::string::npos) << held;
    EXPECT_NE(held.find("SUMMARY:古老的事"), std::string::npos) << held;
}

// ---- Answers that refuse, truncate or point elsewhere ----

// A server that answers every write of one item with 412 and the same version: nothing
// changed there, so no conflict copy is made, and nothing piles up pass after pass.
TEST_F(Hostile, Repeated412WithTheSameVersionMakesNoCopies) {
    addReminders(a_, {"原来的"});
    ASSERT_EQ(pass(a_).report.outcome, Outcome::Ok);
    ASSERT_EQ(dav_.items().size(), 1u);
    const std::string hot = dav_.items().begin()->first;
    {
        store::DataStore db = open(a_);
        auto rem = records(a_).reminders.at(0);
        rem.txcontent = "改过的";
        ASSERT_EQ(db.updateReminder(rem), 1);
        // Later than the server's copy, so no rule of "who changed last" can excuse a copy.
        setChangeTime(a_, caldav::ItemKind::Reminder, rem.id, 2'000'000'000);
    }
    dav_.setHook([hot](const DavRequest& rq, HostileDav&) -> std::optional<DavAnswer> {
        if (rq.method == "PUT" && rq.target == hot) return DavAnswer{412, "", {}};
        return std::nullopt;
    });
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("pass " + std::to_string(n));
        const GuardedPass r = pass(a_);
        ASSERT_TRUE(r.finished) << r.describe();
        EXPECT_EQ(reminderTexts(a_), std::vector<std::string>{"改过的"});
    }
}

// The server forgets the token, then lists only part of the calendar and says so with 507:
// what is missing from that listing is not deleted here.
TEST_F(Hostile, TruncatedListingDeletesNothing) {
    addReminders(a_, {"一", "二", "三"});
    ASSERT_EQ(pass(a_).report.outcome, Outcome::Ok);
    ASSERT_EQ(dav_.items().size(), 3u);
    dav_.put("/cal/new.ics", event("new-1", "新来的"));
    const std::string kept = dav_.items().begin()->first;
    dav_.setHook([kept](const DavRequest& rq, HostileDav& self) -> std::optional<DavAnswer> {
        if (rq.method != "REPORT" || rq.body.find("sync-collection") == std::string::npos)
            return std::nullopt;
        if (std::regex_search(rq.body, std::regex("sync-token>[^<]")))
            return DavAnswer{403,
                             "<?xml version=\"1.0\"?><d:error xmlns:d=\"DAV:\">"
                             "<d:valid-sync-token/></d:error>",
                             {}};
        const std::string part =
            HostileDav::memberResponse(kept, "") +
            HostileDav::memberResponse("/cal/new.ics", "\"new\"") +
            "<d:response><d:href>/cal/</d:href>"
            "<d:status>HTTP/1.1 507 Insufficient Storage</d:status></d:response>";
        (void)self;
        return DavAnswer{207, HostileDav::multistatus(part, "http://hostile.invalid/sync/1"), {}};
    });
    const std::size_t from = dav_.requests().size();
    const GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    EXPECT_EQ(r.report.deleted, 0);
    const auto texts = reminderTexts(a_);
    for (const char* t : {"一", "二", "三"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t << " was deleted";
    for (const DavRequest& rq : since(from)) EXPECT_NE(rq.method, "DELETE") << rq.target;
}

// Hrefs that leave the calendar (dot segments, another host) are neither taken in nor
// ever written to.
TEST_F(Hostile, HrefsOutsideTheCollectionAreIgnored) {
    addReminders(a_, {"自己的"});
    const std::vector<std::pair<std::string, std::string>> outside = {
        {"/cal/../other/x.ics", event("out-1", "外面的一")},
        {"//host/x.ics", event("out-2", "外面的二")},
    };
    dav_.setHook([outside](const DavRequest& rq, HostileDav& self) -> std::optional<DavAnswer> {
        if (rq.method != "REPORT") return std::nullopt;
        const bool listing = rq.body.find("sync-collection") != std::string::npos;
        // The calendar answers for its own members; the outside ones are added, listed
        // and, when asked for by any spelling, served.
        DavRequest own = rq;
        if (!listing)
            own.body = std::regex_replace(
                rq.body,
                std::regex(R"(<([A-Za-z0-9]+:)?href>(?!/cal/[^.<]*<)[^<]*</([A-Za-z0-9]+:)?href>)"),
                "");
        DavAnswer a = self.calendar(own);
        std::string extra;
        for (const auto& [href, data] : outside)
            extra += HostileDav::memberResponse(href, "\"out\"", listing ? "" : data);
        a.body.insert(a.body.find("<d:response>") == std::string::npos
                          ? a.body.find("</d:multistatus>")
                          : a.body.find("<d:response>"),
                      extra);
        return a;
    });
    GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    // Edit whatever came in, so a kept outside href would be written to.
    {
        store::DataStore db = open(a_);
        for (auto rem : records(a_).reminders) {
            rem.txcontent += "（改）";
            ASSERT_EQ(db.updateReminder(rem), 1);
        }
    }
    r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    for (const std::string& t : reminderTexts(a_))
        EXPECT_EQ(t.find("外面的"), std::string::npos) << t;
    for (const DavRequest& rq : dav_.requests()) {
        if (rq.method == "PROPFIND" || rq.method == "REPORT") continue;
        EXPECT_EQ(rq.target.rfind("/cal/", 0), 0u) << rq.method << " " << rq.target;
        EXPECT_EQ(rq.target.find(".."), std::string::npos) << rq.method << " " << rq.target;
    }
}

// Map rows kept under an older rule that let hrefs leave the calendar: the row goes, the
// local item is sent anew into the calendar, and the outside href is never written to.
TEST_F(Hostile, AKeptRowOutsideTheCollectionIsResentInside) {
    struct Case {
        const char* outside;
        bool editedSince;  // the local item changed after the row was kept
    };
    const Case cases[] = {
        {"/other/x.ics", true}, {"/other/x.ics", false}, {"/cal/sub/x.ics", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outside) + (c.editedSince ? ", edited" : ", unchanged"));
        HostileDav dav;
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        const caldav::Account acc{dav.url(), caldavtest::kUser, ""};
        const auto run = [&] {
            return caldavtest::runGuarded(
                [&] { return caldav::syncOnce(p, acc, caldavtest::kPassword); }, 60s);
        };
        addReminders(p, {"旧规则下的"});
        ASSERT_EQ(run().report.outcome, Outcome::Ok);
        // Move the item and its row outside, as the older rule would have kept it.
        ASSERT_EQ(dav.items().size(), 1u);
        const auto [inside, text] = *dav.items().begin();
        dav.remove(inside);
        dav.put(c.outside, text);
        {
            store::DataStore db = open(p);
            store::Statement st(db.connection(), "UPDATE caldav_items SET href = ? WHERE href = ?");
            st.bind(1, std::string(c.outside)).bind(2, inside);
            ASSERT_TRUE(st.run());
            ASSERT_EQ(sqlite3_changes(db.connection()), 1);
            if (c.editedSince) {
                auto rem = records(p).reminders.at(0);
                rem.txcontent = "旧规则下的（改）";
                ASSERT_EQ(db.updateReminder(rem), 1);
            }
        }
        const std::string expected = c.editedSince ? "旧规则下的（改）" : "旧规则下的";
        const std::size_t before = dav.requests().size();
        const GuardedPass r = run();
        ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
        for (const DavRequest& rq : dav.requests()) {
            if (rq.method == "PROPFIND" || rq.method == "REPORT") continue;
            EXPECT_NE(rq.target, c.outside) << rq.method << " went outside";
        }
        EXPECT_GT(dav.requests().size(), before);
        EXPECT_EQ(dav.item(c.outside), text) << "the outside copy was changed";
        EXPECT_EQ(reminderTexts(p), std::vector<std::string>{expected});
        std::vector<std::string> inCalendar;
        for (const auto& [path, data] : dav.items())
            if (path.rfind("/cal/", 0) == 0 && path.find('/', 5) == std::string::npos)
                inCalendar.push_back(data);
        ASSERT_EQ(inCalendar.size(), 1u);
        EXPECT_NE(inCalendar[0].find("SUMMARY:" + expected), std::string::npos) << inCalendar[0];
        EXPECT_EQ(run().report.requests, 1) << "the next pass did not settle";
    }
}

// A calendar whose items together pass the answer cap is fetched in smaller batches.
TEST_F(Hostile, MultigetOverTheCapIsFetchedInBatches) {
    // 100 items (one batch) of 420 KB: 42 MB in one answer.
    constexpr int kItems = 100;
    const std::string filler(std::size_t{420} * 1024, 'x');
    for (int i = 0; i < kItems; ++i) {
        std::string desc = "DESCRIPTION:";
        for (std::size_t at = 0; at < filler.size(); at += 60)
            desc += filler.substr(at, 60) + "\r\n ";
        desc.resize(desc.size() - 1);
        std::string ics = event("big-" + std::to_string(i), "大事件 " + std::to_string(i));
        ics.insert(ics.find("SUMMARY:"), desc);
        dav_.put("/cal/big-" + std::to_string(i) + ".ics", ics);
    }
    // The answers are large, not slow: under a sanitizer building and reading one takes
    // longer than a request's usual limit, so the limit here is the watchdog's.
    caldav::Options o;
    o.totalTimeoutMs = 170'000;
    const caldav::Account acc = account();
    const GuardedPass r = caldavtest::runGuarded(
        [&] { return caldav::syncOnce(a_, acc, caldavtest::kPassword, o); }, 180s);
    ASSERT_TRUE(r.finished) << r.describe();
    EXPECT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    EXPECT_EQ(r.report.received, kItems);
    EXPECT_LT(r.peakKb, 2 * 1024 * 1024) << "peak memory in KiB";
}

// Radicale serves stored control characters raw, which XML 1.0 cannot carry; the item
// comes in with them stripped and the pass goes on.
TEST_F(Hostile, ControlCharactersInTheXmlAreTolerated) {
    dav_.put("/cal/ctl.ics", event("ctl-1", "带\x01控制\x1b字符"));
    dav_.put("/cal/fine.ics", event("fine-1", "正常的事件"));
    const GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    EXPECT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    EXPECT_EQ(reminderTexts(a_), sorted({"带控制字符", "正常的事件"}));
}

// Without ETags the sync still converges both ways, makes no copies, and settles.
TEST_F(Hostile, ServerWithoutEtagsStillConverges) {
    dav_.setEtags(false);
    addReminders(a_, {"甲", "乙"});
    GuardedPass r = pass(a_);
    ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    r = pass(b_);
    ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    ASSERT_EQ(reminderTexts(b_), reminderTexts(a_));
    {
        store::DataStore db = open(b_);
        for (auto rem : records(b_).reminders)
            if (rem.txcontent == "甲") {
                rem.txcontent = "甲（B 改）";
                ASSERT_EQ(db.updateReminder(rem), 1);
            }
    }
    ASSERT_EQ(pass(b_).report.outcome, Outcome::Ok);
    ASSERT_EQ(pass(a_).report.outcome, Outcome::Ok);
    const std::vector<std::string> both = sorted({"乙", "甲（B 改）"});
    EXPECT_EQ(reminderTexts(a_), both);
    EXPECT_EQ(reminderTexts(b_), both);
    EXPECT_EQ(dav_.items().size(), 2u);
    // Settled: another pass on each side writes nothing.
    for (const store::AppPaths* p : {&a_, &b_}) {
        const std::size_t from = dav_.requests().size();
        ASSERT_EQ(pass(*p).report.outcome, Outcome::Ok);
        for (const DavRequest& rq : since(from))
            EXPECT_TRUE(rq.method != "PUT" && rq.method != "DELETE")
                << rq.method << " " << rq.target;
    }
}

// One item the server refuses (500) is skipped and named; the rest go both ways, and the
// refused one goes up once the server takes it.
TEST_F(Hostile, OneRefusedItemDoesNotStopTheRest) {
    dav_.put("/cal/theirs.ics", event("theirs-1", "别人的"));
    addReminders(a_, {"一", "坏的", "三"});
    dav_.setHook([](const DavRequest& rq, HostileDav&) -> std::optional<DavAnswer> {
        if (rq.method == "PUT" && rq.body.find("SUMMARY:坏的") != std::string::npos)
            return DavAnswer{500, "no", {}};
        return std::nullopt;
    });
    const auto summaries = [&] {
        std::vector<std::string> out;
        for (const auto& [href, data] : dav_.items()) {
            const auto at = data.find("SUMMARY:");
            if (at != std::string::npos)
                out.push_back(data.substr(at + 8, data.find("\r\n", at) - at - 8));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    GuardedPass r = pass(a_);
    ASSERT_TRUE(r.finished) << r.describe();
    EXPECT_EQ(reminderTexts(a_), sorted({"一", "三", "坏的", "别人的"}));
    EXPECT_EQ(summaries(), sorted({"一", "三", "别人的"}));
    EXPECT_NE(r.report.detail.find("坏的"), std::string::npos) << r.describe();
    dav_.setHook(nullptr);
    r = pass(a_);
    ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
    EXPECT_EQ(summaries(), sorted({"一", "三", "坏的", "别人的"}));
}

// ---- Not hostile: what the scripted server shows of an ordinary foreign event ----

// YYYYMMDDhhmmss in local time of Unix seconds, as reminders keep their moment.
std::int64_t localCompact(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return (tm.tm_year + 1900) * 10'000'000'000LL + (tm.tm_mon + 1) * 100'000'000LL +
           tm.tm_mday * 1'000'000LL + tm.tm_hour * 10'000LL + tm.tm_min * 100LL + tm.tm_sec;
}

// An incoming alarm sets the reminder's moment: the start plus a relative trigger, or an
// absolute trigger as it is.
TEST_F(Hostile, IncomingAlarmTriggerGivesTheReminderMoment) {
    constexpr std::time_t kStart = 1'805'115'600;  // 2027-03-15 13:00:00 UTC
    struct Case {
        const char* trigger;
        std::time_t moment;
    };
    const Case cases[] = {
        {"TRIGGER:-PT15M", kStart - std::time_t{15} * 60},
        {"TRIGGER;RELATED=START:-P1DT2H", kStart - std::time_t{26} * 3600},
        {"TRIGGER;VALUE=DATE-TIME:20270315T120000Z", kStart - 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        std::string ics = event("alarm-1", "带闹钟", "20270315T130000Z");
        ics.insert(ics.find("END:VEVENT"), std::string("BEGIN:VALARM\r\nACTION:DISPLAY\r\n") +
                                               "DESCRIPTION:带闹钟\r\n" + c.trigger +
                                               "\r\nEND:VALARM\r\n");
        dav_.put("/cal/alarm.ics", ics);
        const GuardedPass r = pass(p);
        ASSERT_EQ(r.report.outcome, Outcome::Ok) << r.describe();
        const auto rems = records(p).reminders;
        ASSERT_EQ(rems.size(), 1u);
        EXPECT_EQ(rems[0].txtodate, localCompact(c.moment));
    }
}

}  // namespace
