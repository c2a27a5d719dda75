// What a pass and the stored status look like to the user and to scripts.
#include "syncapp/sync_texts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

namespace syncapp {
namespace {

using caldav::Outcome;

// Pins each outcome's process exit status and its key, and checks that the key parses back to the
// same outcome, so the ten keys must stay distinct.
TEST(SyncTexts, EveryOutcomeHasAnExitStatusAndAName) {
    struct Case {
        Outcome outcome;
        int exit;
        const char* key;
    };
    const Case cases[] = {
        {Outcome::Ok, 0, "ok"},
        {Outcome::Unreachable, 3, "unreachable"},
        {Outcome::LoginRefused, 3, "login-refused"},
        {Outcome::Insecure, 2, "insecure"},
        {Outcome::NoCalendar, 4, "no-calendar"},
        {Outcome::ServerError, 4, "server-error"},
        {Outcome::LocalError, 4, "local-error"},
        {Outcome::Cancelled, 4, "cancelled"},
        {Outcome::OtherOrigin, 2, "other-origin"},
        {Outcome::Busy, 5, "busy"},
    };
    for (const Case& c : cases) {
        // The key is streamed into the failure message to name the case that broke.
        EXPECT_EQ(exitStatus(c.outcome), c.exit) << c.key;
        EXPECT_EQ(caldav::outcomeKey(c.outcome), c.key);
        EXPECT_EQ(caldav::outcomeFromKey(c.key), c.outcome);
    }
}

TEST(SyncTexts, ReportAsWordsAndAsJson) {
    caldav::Report r;
    r.outcome = Outcome::Ok;
    r.sent = 3;
    r.received = 12;
    r.deleted = 1;
    r.conflicts = 2;
    // The counts appear in the order sent, received, deleted, conflicts; the JSON uses the same
    // order, after the outcome's key.
    EXPECT_EQ(countsText(r), "发送 3 项，接收 12 项，删除 1 项，冲突 2 项");
    EXPECT_EQ(reportJson(r),
              "{\"outcome\": \"ok\", \"sent\": 3, \"received\": 12, "
              "\"deleted\": 1, \"conflicts\": 2}");
}

// Fixes the time zone so that local-time text is the same on every machine.
class LocalTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        saved_ = tz ? tz : "";
        // Kept apart from saved_, which is empty both when TZ is unset and when it is set to
        // empty, so TearDown can unset it again.
        hadTz_ = tz != nullptr;
        setenv("TZ", "Asia/Shanghai", 1);
        // tzset makes the C library read the changed TZ.
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(LocalTime, StatusBeforeAndAfterTheFirstPass) {
    caldav::Status never;
    never.pending = 4;
    EXPECT_EQ(lastSyncText(never), "尚未同步");
    // With no pass yet, lastSync and outcome are null, but pending is still reported.
    EXPECT_EQ(statusJson(never), "{\"lastSync\": null, \"outcome\": null, \"pending\": 4}");

    caldav::Status done;
    done.lastSync = 1765632305;  // 2025-12-13 13:25:05 UTC
    done.lastOutcome = Outcome::Unreachable;
    done.pending = 0;
    // 13:25:05 UTC plus eight hours is 21:25:05 local time; the text drops the seconds and the
    // JSON keeps them, with no offset.
    EXPECT_EQ(lastSyncText(done),
              "上次同步：2025-12-13 21:25，" + caldav::outcomeText(Outcome::Unreachable));
    EXPECT_EQ(statusJson(done),
              "{\"lastSync\": \"2025-12-13T21:25:05\", \"outcome\": "
              "\"unreachable\", \"pending\": 0}");
}

TEST(SyncTexts, MessagesNeverCarryThePassword) {
    // Each occurrence becomes three asterisks, whatever its length, so two back-to-back copies
    // give six.
    EXPECT_EQ(withoutSecret("401 for anna:hunter2 at hunter2hunter2", "hunter2"),
              "401 for anna:*** at ******");
    // A password that the mask itself would spell again does not loop.
    EXPECT_EQ(withoutSecret("a**b", "*"), "a******b");
    EXPECT_EQ(withoutSecret("nothing here", ""), "nothing here");
}

}  // namespace
}  // namespace syncapp
