// The main window's anniversary marks and pop-up, read from a real database: which picture
// the pop-up shows, and that an acknowledged pop-up stays away for the rest of the day only.
#include "reminders/anniversary_day.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/store/test_support.h"

namespace {

using reminders::AnniversaryDay;
using store::AnniversaryRecord;

class AnniversaryDayTest : public ::testing::Test {
protected:
    AnniversaryDayTest() : paths_(testsupport::pathsIn(tmp_.path())) {}

    void store(const std::vector<AnniversaryRecord>& list) const {
        store::DataStore db(paths_);
        ASSERT_TRUE(db.openDatabase());
        ASSERT_TRUE(db.createTables());
        for (const AnniversaryRecord& a : list) ASSERT_GT(db.insertAnniversary(a), 0);
    }

    testsupport::TempDir tmp_;
    store::AppPaths paths_;
};

// Gregorian dates, so the cases read without a lunar table.
const AnniversaryRecord kBirthday{0, 1, "奶奶生日", 0, 10, 6, 0, 3};
// kBirthday's last field of 3 has it announced from 10-03 on, while kWedding's 0 limits it to
// 10-05 itself, which is what the cases below rely on.
const AnniversaryRecord kWedding{0, 2, "结婚纪念日", 0, 10, 5, 0, 0};

TEST_F(AnniversaryDayTest, OnePopupForTheDaysAlertsWithTheBirthdayPictureWhenOneIsAmongThem) {
    struct Case {
        const char* name;
        std::vector<AnniversaryRecord> list;
        cal::CalendarDay today;
        int16_t picture;  // 0: no pop-up
        std::string text;
    };
    // On 10-05 both records are due, the wedding on the day and the birthday one day ahead, so the
    // birthday picture wins. On 10-01 even the birthday is still four days off, past its three
    // days of warning.
    const std::vector<Case> cases = {
        {"a birthday among them",
         {kBirthday, kWedding},
         {2025, 10, 5},
         reminders::kBirthdayPicture,
         "今天是结婚纪念日（10月5日）\n还有1天：奶奶生日（10月6日）"},
        {"no birthday",
         {kWedding},
         {2025, 10, 5},
         reminders::kFestivalPicture,
         "今天是结婚纪念日（10月5日）"},
        {"nothing due", {kBirthday, kWedding}, {2025, 10, 1}, 0, ""},
        {"no anniversaries", {}, {2025, 10, 5}, 0, ""},
    };
    // Each case gets its own temporary folder and repoints paths_ at it, so rows stored by earlier
    // cases never add to this one's.
    for (const Case& c : cases) {
        const testsupport::TempDir dir;
        paths_ = testsupport::pathsIn(dir.path());
        store(c.list);
        const AnniversaryDay day(paths_);
        // marks() has one entry per stored record whatever the day, even when nothing is due.
        EXPECT_EQ(day.marks().size(), c.list.size()) << c.name;
        const auto notice = day.notice(c.today);
        // A notice exists exactly when the case expects a picture, so picture 0 stands for no
        // pop-up at all.
        ASSERT_EQ(notice.has_value(), c.picture != 0) << c.name;
        if (!notice) continue;
        EXPECT_EQ(notice->shown.txtype, c.picture) << c.name;
        EXPECT_EQ(notice->shown.txcontent, c.text) << c.name;
    }
}

// Acknowledging on 10-03 quiets only 10-03: the keys are written to the database, and on 10-04 the
// birthday asks again, now two days ahead.
TEST_F(AnniversaryDayTest, AnAcknowledgedPopupStaysAwayUntilTheNextDay) {
    store({kBirthday});
    const cal::CalendarDay oct3{2025, 10, 3}, oct4{2025, 10, 4};
    // A fresh AnniversaryDay is built for each call, so anything remembered must come from the
    // database and not from the object.
    const auto first = AnniversaryDay(paths_).notice(oct3);
    ASSERT_TRUE(first);
    ASSERT_TRUE(reminders::acknowledge(paths_, first->keys));
    // Read again, as after a restart.
    EXPECT_FALSE(AnniversaryDay(paths_).notice(oct3));
    const auto next = AnniversaryDay(paths_).notice(oct4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->shown.txcontent, "还有2天：奶奶生日（10月6日）");
}

// A folder at the database path cannot be opened: marks, notice and acknowledge all come back
// empty or false instead of failing loudly.
TEST_F(AnniversaryDayTest, AnUnusableDatabaseShowsNoMarksAndNoPopup) {
    std::filesystem::create_directories(paths_.databasePath());
    const AnniversaryDay day(paths_);
    EXPECT_TRUE(day.marks().empty());
    EXPECT_FALSE(day.notice({2025, 10, 6}));
    EXPECT_FALSE(reminders::acknowledge(paths_, {"key"}));
}

}  // namespace
