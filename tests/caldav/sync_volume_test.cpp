// A thousand items go up in one pass, come down on the other machine, and then a pass with
// nothing to do is a single request.
#include <gtest/gtest.h>

#include "tests/caldav/sync_fixture.h"

namespace {

using caldav::Outcome;

// Uses SyncTest as it is, so this test runs against the fixture's default server.
class SyncVolume : public caldavtest::SyncTest {};

TEST_F(SyncVolume, AThousandItems) {
    // A thousand items in all: 600 reminders and 400 anniversaries.
    constexpr int kReminders = 600, kAnniversaries = 400;
    {
        store::DataStore db = open(a_);
        // All inserts run in one transaction; the lambda returns false as soon as an insert fails,
        // and the wrapper reports 1 on success.
        ASSERT_EQ(db.runInTransaction([&] {
            // Times are in YYYYMMDDhhmmss form, so adding (i % 28) * 1000000 moves the day: for i
            // = 27, 20260101080000 becomes 20260128080000.
            for (int i = 0; i < kReminders; ++i)
                if (db.insertReminder(reminder("事项 " + std::to_string(i),
                                               20260101080000 + int64_t{i % 28} * 1000000)) != 1)
                    return false;
            for (int i = 0; i < kAnniversaries; ++i) {
                // The numeric fields cycle through 0..1, 1..12 and 1..28, and a day of at most 28
                // exists in every month.
                const store::AnniversaryRecord a{0,
                                                 2,
                                                 "纪念 " + std::to_string(i),
                                                 static_cast<int16_t>(i % 2),
                                                 static_cast<int16_t>(i % 12 + 1),
                                                 static_cast<int16_t>(i % 28 + 1),
                                                 0,
                                                 0};
                if (db.insertAnniversary(a) != 1) return false;
            }
            return true;
        }),
                  1);
    }
    caldav::Report r = sync(a_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    // The first pass sends every item, and B's pass receives every item.
    EXPECT_EQ(r.sent, kReminders + kAnniversaries);
    r = sync(b_);
    ASSERT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.received, kReminders + kAnniversaries);
    EXPECT_EQ(reminderTexts(b_), reminderTexts(a_));
    EXPECT_EQ(anniversaryTitles(b_), anniversaryTitles(a_));
    // Once both folders are in step, a pass on either one costs a single request.
    EXPECT_EQ(sync(a_).requests, 1);
    EXPECT_EQ(sync(b_).requests, 1);
}

}  // namespace
