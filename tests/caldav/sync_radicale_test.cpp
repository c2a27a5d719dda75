// Two program folders syncing through a real Radicale: items travel both ways, deletions
// and conflicts resolve without losing anything, and failures leave the changes queued.
#include <gtest/gtest.h>

#include "tests/caldav/sync_fixture.h"

namespace {

using caldav::ItemKind;
using caldav::Outcome;
using caldavtest::SyncTest;
using store::AnniversaryRecord;

// Adds nothing to SyncTest and leaves serverKind() as the fixture defines it, so each test on this
// fixture runs once, against that one server.
class RadicaleTwoFolders : public SyncTest {};

// The round trips every server must carry, run once per server.
class TwoFolders : public SyncTest, public ::testing::WithParamInterface<caldavtest::ServerKind> {
protected:
    // Returning the test parameter here means each TEST_P below runs once for every value listed
    // in the instantiation that follows.
    [[nodiscard]] caldavtest::ServerKind serverKind() const override { return GetParam(); }
};

// The last argument names each instance by serverName() of its parameter, so a failing run shows
// which server it used.
INSTANTIATE_TEST_SUITE_P(Servers, TwoFolders,
                         ::testing::Values(caldavtest::ServerKind::Radicale,
                                           caldavtest::ServerKind::Xandikos),
                         [](const auto& p) { return caldavtest::serverName(p.param); });

// A creates three items and sends them, B receives them, B edits one and A follows, then A deletes
// one and B follows, checking the pass counters at each step.
TEST_P(TwoFolders, CreateEditDeleteTravelBothWays) {
    {
        store::DataStore db = open(a_);
        // Only this test checks received counts against a fresh folder, so B starts empty and must
        // end with exactly what A sent.
        ASSERT_EQ(db.insertReminder(reminder("交房租 & 水电")), 1);
        // The two anniversaries differ in every numeric field, so the record comparison below
        // checks more than the title.
        ASSERT_EQ(db.insertAnniversary(AnniversaryRecord{0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
        ASSERT_EQ(db.insertAnniversary(AnniversaryRecord{0, 2, "结婚纪念日", 0, 2, 29, 0, 1}), 1);
    }
    caldav::Report r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok) << r.detail;
    // Three items in all: one reminder and two anniversaries.
    EXPECT_EQ(r.sent, 3);

    r = sync(b_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    // B's folder is new, so all three items arrive as received and none as sent.
    EXPECT_EQ(r.received, 3);
    EXPECT_EQ(reminderTexts(b_), reminderTexts(a_));
    // Every field arrives, not only the title.
    auto annB = records(b_).anniversaries, annA = records(a_).anniversaries;
    ASSERT_EQ(annB.size(), 2u);
    // Ids are assigned by each folder's own database and need not match, so they are cleared
    // before whole records are compared.
    for (auto* list : {&annA, &annB})
        for (auto& x : *list) x.id = 0;
    // Both lists are sorted by title so the comparison does not depend on the order each folder
    // returns them in.
    std::sort(annA.begin(), annA.end(), [](auto& x, auto& y) { return x.jntitle < y.jntitle; });
    std::sort(annB.begin(), annB.end(), [](auto& x, auto& y) { return x.jntitle < y.jntitle; });
    EXPECT_EQ(annB, annA);

    // Edit on B, and A follows.
    {
        store::DataStore db = open(b_);
        // B holds exactly one reminder at this point, the one that came from A, so at(0) is that
        // reminder.
        auto rem = records(b_).reminders.at(0);
        rem.txcontent = "交房租（已改）";
        ASSERT_EQ(db.updateReminder(rem), 1);
    }
    r = sync(b_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    // Only the edited reminder goes out; the two unchanged anniversaries are not sent again.
    EXPECT_EQ(r.sent, 1);
    r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.received, 1);
    // A still holds a single reminder: the edit replaced A's copy rather than adding a second one.
    EXPECT_EQ(reminderTexts(a_), std::vector<std::string>{"交房租（已改）"});

    // Delete on A, and B follows; the server no longer has it.
    {
        store::DataStore db = open(a_);
        // Deletes whichever anniversary A lists first; B must then match A whichever one it was.
        ASSERT_EQ(db.deleteAnniversary(records(a_).anniversaries.at(0).id), 1);
    }
    r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    // Both passes count the one deletion: A's removes the item from the server, B's removes its
    // local copy.
    EXPECT_EQ(r.deleted, 1);
    r = sync(b_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(anniversaryTitles(b_), anniversaryTitles(a_));
    // Three items went up at the start; after the deletion two remain on the server.
    EXPECT_EQ(serverItems(calendarUrl(a_)).size(), 2u);
}

// A pass right after a successful one has nothing to send or fetch, and the test checks that it
// costs a single request.
TEST_P(TwoFolders, APassWithNothingToDoIsOneRequest) {
    {
        store::DataStore db = open(a_);
        ASSERT_EQ(db.insertReminder(reminder("开会")), 1);
    }
    // The first pass sends the reminder, so the second one starts fully in step with the server.
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const caldav::Report r = sync(a_);
    EXPECT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.requests, 1);
    // The four counters summed to zero means no item moved in any direction.
    EXPECT_EQ(r.sent + r.received + r.deleted + r.conflicts, 0);
    const auto status = caldav::readStatus(a_);
    ASSERT_TRUE(status);
    // Nothing is left queued, and the status records when the last pass finished.
    EXPECT_EQ(status->pending, 0);
    EXPECT_TRUE(status->lastSync.has_value());
}

// A database whose sync tables an older version made (no intents, the outcome by its enum
// position, no version row) is brought forward and syncs on: nothing resent or doubled.
TEST_F(RadicaleTwoFolders, OlderSyncTablesMoveForwardAndSyncOn) {
    {
        store::DataStore db = open(a_);
        ASSERT_EQ(db.insertReminder(reminder("开会")), 1);
        ASSERT_EQ(db.insertAnniversary({0, 1, "生日", 1, 3, 10, 0, 0}), 1);
    }
    // The first pass runs on the current tables, so both items are on the server and linked before
    // the tables are rewritten.
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    {
        store::DataStore db = open(a_);
        // Each statement undoes part of the current layout: two item columns and the text outcome
        // column are dropped, the version table goes, and the outcome is written as the bare
        // integer 1.
        for (const char* sql :
             {"ALTER TABLE caldav_items DROP COLUMN sent_hash",
              "ALTER TABLE caldav_items DROP COLUMN server_text",
              "ALTER TABLE caldav_state DROP COLUMN outcome_key", "DROP TABLE caldav_version",
              "UPDATE caldav_state SET last_outcome = 1"})
            ASSERT_TRUE(store::execute(db.connection(), sql)) << sql;
    }
    // The old integer still reads: 1 was "unreachable".
    EXPECT_EQ(caldav::readStatus(a_)->lastOutcome, Outcome::Unreachable);
    // With the old tables nothing is counted as queued, so the earlier links are still read as
    // sent.
    EXPECT_EQ(caldav::readStatus(a_)->pending, 0);
    const caldav::Report r = sync(a_);
    EXPECT_EQ(r.outcome, Outcome::Ok);
    // One request and zero counters: bringing the tables forward resent nothing.
    EXPECT_EQ(r.requests, 1);
    EXPECT_EQ(r.sent + r.received + r.deleted + r.conflicts, 0);
    store::DataStore db = open(a_);
    // After the pass the stored schema version is the current one.
    EXPECT_EQ(caldav::SyncStore(db).schemaVersion(), caldav::kSyncSchemaVersion);
    EXPECT_EQ(caldav::readStatus(a_)->lastOutcome, Outcome::Ok);
    // The server still holds the two items from the first pass, not duplicates of them.
    EXPECT_EQ(serverItems(calendarUrl(a_)).size(), 2u);
}

// Both folders change the same reminder; the later change wins and the other is kept.
TEST_F(RadicaleTwoFolders, ConflictLaterChangeWinsLoserKeptAsCopy) {
    // Each case gives the change time stamped on each side and the texts that should end up as the
    // winner and as the kept copy.
    struct Case {
        const char* name;
        int64_t aTime, bTime;  // when each side made its edit
        const char* winner;
        const char* loser;
    };
    // The two change times differ by 100; whichever side has the larger one is expected to win.
    const Case cases[] = {
        {"B later", 1'800'000'000, 1'800'000'100, "B 的版本", "A 的版本"},
        {"A later", 1'800'000'100, 1'800'000'000, "A 的版本", "B 的版本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses two fresh folders of its own, so the fixture's a_ and b_ are not touched
        // here.
        testsupport::TempDir da, db;
        const store::AppPaths a = testsupport::pathsIn(da.path()),
                              b = testsupport::pathsIn(db.path());
        {
            store::DataStore s = open(a);
            ASSERT_EQ(s.insertReminder(reminder("原来的")), 1);
        }
        // A calendar of its own per case.
        caldav::Account own = account();
        own.calendar = c.name;
        // Shadows the fixture's sync() so both folders sync with this case's account and its
        // calendar.
        const auto sync = [&](const store::AppPaths& p) {
            return caldav::syncOnce(p, own, caldavtest::kPassword);
        };
        // A sends the original and B receives it, so both hold the same linked reminder before
        // they diverge.
        ASSERT_EQ(sync(a).outcome, Outcome::Ok);
        ASSERT_EQ(sync(b).outcome, Outcome::Ok);
        // Both sides edit the one reminder to their own text and then stamp its change time, which
        // decides the winner in place of the real edit times.
        for (const auto& [paths, text, when] :
             {std::tuple{a, "A 的版本", c.aTime}, std::tuple{b, "B 的版本", c.bTime}}) {
            store::DataStore s = open(paths);
            auto rem = records(paths).reminders.at(0);
            rem.txcontent = text;
            ASSERT_EQ(s.updateReminder(rem), 1);
            setChangeTime(paths, ItemKind::Reminder, rem.id, when);
        }
        // A goes first, so its edit reaches the server unopposed; B's pass then meets a changed
        // server item while its own edit is still queued.
        ASSERT_EQ(sync(a).outcome, Outcome::Ok);
        const caldav::Report r = sync(b);
        ASSERT_EQ(r.outcome, Outcome::Ok);
        // Exactly one conflict: the single reminder both sides changed.
        EXPECT_EQ(r.conflicts, 1);
        // Either way a new local row (the copy) appeared: the desktop must reload.
        EXPECT_GE(r.received, 1);
        // A's next pass picks up the winner and the copy that B's pass left on the server.
        ASSERT_EQ(sync(a).outcome, Outcome::Ok);
        // The loser's text survives with the copy prefix; reminderTexts is compared with a sorted
        // list, so its order is expected sorted.
        const std::vector<std::string> expected = {std::string(c.winner),
                                                   std::string("（冲突副本）") + c.loser};
        auto sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(reminderTexts(a), sorted);
        EXPECT_EQ(reminderTexts(b), sorted);
        // Two server items: the winning reminder and the copy.
        EXPECT_EQ(serverItems(calendarUrl(a)).size(), 2u);
        // The pass after settles with nothing more to do on either side.
        EXPECT_EQ(sync(a).requests, 1);
        EXPECT_EQ(sync(b).requests, 1);
    }
}

// A deletes a reminder that B edits before either syncs, and both folders end up with B's edit.
TEST_F(RadicaleTwoFolders, DeleteOnOneSideEditOnTheOtherKeepsTheEdit) {
    {
        store::DataStore s = open(a_);
        ASSERT_EQ(s.insertReminder(reminder("去医院")), 1);
    }
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    ASSERT_EQ(sync(b_).outcome, Outcome::Ok);
    {
        store::DataStore s = open(a_);
        // The delete on A and the edit on B are both made before any pass, so each side has a
        // change queued for the same item.
        ASSERT_EQ(s.deleteReminder(records(a_).reminders.at(0).id), 1);
        store::DataStore t = open(b_);
        auto rem = records(b_).reminders.at(0);
        rem.txcontent = "去医院，带病历";
        ASSERT_EQ(t.updateReminder(rem), 1);
    }
    // B goes first, so its edit is on the server before A tries to delete the old version.
    ASSERT_EQ(sync(b_).outcome, Outcome::Ok);
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);  // its DELETE meets 412 and takes the edit
    // A final pass on B checks that B still holds the edit.
    ASSERT_EQ(sync(b_).outcome, Outcome::Ok);
    EXPECT_EQ(reminderTexts(a_), std::vector<std::string>{"去医院，带病历"});
    EXPECT_EQ(reminderTexts(b_), std::vector<std::string>{"去医院，带病历"});
}

// Two machines that held the same items before their first sync end up with one copy each.
TEST_F(RadicaleTwoFolders, SameItemsOnBothBeforeTheFirstSyncAreLinkedNotDoubled) {
    // The same reminder and anniversary are created separately in both folders before either has
    // synced.
    for (const store::AppPaths* p : {&a_, &b_}) {
        store::DataStore s = open(*p);
        ASSERT_EQ(s.insertReminder(reminder("同一件事")), 1);
        ASSERT_EQ(s.insertAnniversary(AnniversaryRecord{0, 1, "同一个生日", 1, 3, 3, 0, 0}), 1);
    }
    {
        store::DataStore s = open(b_);
        // One extra reminder exists only on B, so the counts below can tell linked items from new
        // ones.
        ASSERT_EQ(s.insertReminder(reminder("只在 B")), 1);
    }
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const caldav::Report r = sync(b_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    // B takes nothing from the server: the items A sent match B's own and are linked to them
    // instead of being added again, and only the B-only reminder is sent.
    EXPECT_EQ(r.received, 0);
    EXPECT_EQ(r.sent, 1);
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const std::vector<std::string> both = {"只在 B", "同一件事"};
    EXPECT_EQ(reminderTexts(a_), both);
    EXPECT_EQ(reminderTexts(b_), both);
    EXPECT_EQ(anniversaryTitles(b_), std::vector<std::string>{"同一个生日"});
    // Three server items: the two shared ones and the reminder only B had.
    EXPECT_EQ(serverItems(calendarUrl(a_)).size(), 3u);
}

TEST_F(RadicaleTwoFolders, WrongPasswordIsRefusedAndChangesStayQueued) {
    {
        store::DataStore s = open(a_);
        ASSERT_EQ(s.insertReminder(reminder("开会")), 1);
    }
    // A wrong password is passed straight to syncOnce, so the server turns the pass down.
    const caldav::Report r = caldav::syncOnce(a_, account(), "wrong");
    EXPECT_EQ(r.outcome, Outcome::LoginRefused);
    const auto status = caldav::readStatus(a_);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->lastOutcome, Outcome::LoginRefused);
    // The new reminder stays queued after the refused pass.
    EXPECT_EQ(status->pending, 1);
    // The next pass with the right password sends it and clears the queue.
    EXPECT_EQ(sync(a_).outcome, Outcome::Ok);
    EXPECT_EQ(caldav::readStatus(a_)->pending, 0);
}

TEST_F(RadicaleTwoFolders, ServerDownLeavesChangesPendingAndTheNextPassSendsThem) {
    {
        store::DataStore s = open(a_);
        ASSERT_EQ(s.insertReminder(reminder("开会")), 1);
    }
    // With the server stopped the pass cannot connect and reports Unreachable.
    server_->kill();
    caldav::Report r = sync(a_);
    EXPECT_EQ(r.outcome, Outcome::Unreachable);
    EXPECT_EQ(caldav::readStatus(a_)->pending, 1);
    // The server is started again, and the next pass sends the reminder that stayed queued.
    ASSERT_TRUE(server_->start());
    r = sync(a_);
    EXPECT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.sent, 1);
}

// Items the program does not own stay as they are on the server.
TEST_F(RadicaleTwoFolders, ForeignEventsAreLeftAlone) {
    // A first pass finds or makes the calendar, so calendarUrl() gives the place to put items
    // directly.
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const std::string calendar = calendarUrl(a_);
    // Writes a raw iCalendar file into the calendar with the test credentials, as another client
    // would, and expects 201 Created.
    const auto put = [&](const std::string& name, const std::string& ics) {
        online::HttpSession session;
        online::HttpRequest rq;
        rq.method = "PUT";
        rq.url = calendar + name;
        rq.headers = {{"Content-Type", "text/calendar"}};
        rq.body = ics;
        rq.user = caldavtest::kUser;
        rq.password = caldavtest::kPassword;
        ASSERT_EQ(session.perform(rq).status, 201) << name;
    };
    // A weekly recurring event, which the pass does not take as a reminder or an anniversary.
    put("weekly.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
        "UID:weekly-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260105T090000Z\r\n"
        "RRULE:FREQ=WEEKLY\r\nSUMMARY:Standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // A one-time event with a local start time (no Z suffix).
    put("lunch.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
        "UID:lunch-1\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260105T120000\r\n"
        "SUMMARY:Lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    caldav::Report r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.received, 1);  // the one-time event becomes a reminder
    EXPECT_EQ(reminderTexts(a_), std::vector<std::string>{"Lunch"});
    // The report mentions the one event that is neither a reminder nor an anniversary, the weekly
    // one.
    EXPECT_NE(r.detail.find("1 个不是提醒或纪念日的事件"), std::string::npos) << r.detail;
    {
        store::DataStore s = open(a_);
        // Removing the imported Lunch reminder makes the next pass delete lunch.ics from the
        // server.
        ASSERT_EQ(s.deleteAllReminders(), 1);
    }
    ASSERT_EQ(sync(a_).outcome, Outcome::Ok);
    const auto left = serverItems(calendar);
    ASSERT_EQ(left.size(), 1u);
    // Only the weekly event is left: the pass deleted the item it had imported and left the one it
    // never took.
    EXPECT_NE(left[0].href.find("weekly.ics"), std::string::npos);
}

// A calendar named in the account is made when missing, and later folders find that same calendar
// either by its name or by its URL path.
TEST_F(RadicaleTwoFolders, CalendarIsFoundByNameOrPathAndMadeWhenMissing) {
    caldav::Account named = account();
    // The name holds a space, an ampersand and angle brackets, which must be escaped both in
    // requests and in paths.
    named.calendar = "家里 & <工作>";
    ASSERT_EQ(caldav::syncOnce(a_, named, caldavtest::kPassword).outcome, Outcome::Ok);
    const std::string made = calendarUrl(a_);
    ASSERT_FALSE(made.empty());
    // The default calendar is another one.
    ASSERT_EQ(sync(b_).outcome, Outcome::Ok);
    // B's account names no calendar of its own, and it ends up in a different one.
    EXPECT_NE(calendarUrl(b_), made);
    // The same name, and the path, both find the calendar made first.
    testsupport::TempDir dc, dd;
    // Two fresh folders with no stored calendar, so each pass has to find the calendar again.
    const store::AppPaths c = testsupport::pathsIn(dc.path()), d = testsupport::pathsIn(dd.path());
    ASSERT_EQ(caldav::syncOnce(c, named, caldavtest::kPassword).outcome, Outcome::Ok);
    EXPECT_EQ(calendarUrl(c), made);
    caldav::Account byPath = account();
    // urlPath() keeps the path part of the URL, so this account names the calendar by path instead
    // of by name.
    byPath.calendar = online::urlPath(made);
    ASSERT_EQ(caldav::syncOnce(d, byPath, caldavtest::kPassword).outcome, Outcome::Ok);
    EXPECT_EQ(calendarUrl(d), made);
}

}  // namespace
