// Anniversary pop-ups: on the day and on each of the days ahead, never before or after.
#include "reminders/anniversary_alerts.h"

#include <gtest/gtest.h>

namespace {

using store::AnniversaryRecord;

TEST(AnniversaryAlerts, OnTheDayAndTheDaysAhead) {
    const std::vector<AnniversaryRecord> list = {
        {1, 1, "奶奶生日", 1, 8, 15, 0, 3},    // 2025-10-06
        {2, 2, "结婚纪念日", 0, 10, 5, 0, 0},  // Gregorian, on the day only
        {3, 3, "除夕", 1, 12, 30, 0, 1},       // 2025-01-28 (29-day 腊月)
    };
    struct Case {
        cal::CalendarDay today;
        std::vector<std::string> texts;
    } cases[] = {
        {{2025, 10, 2}, {}},
        {{2025, 10, 3}, {"还有3天：奶奶生日（农历八月十五，10月6日）"}},
        {{2025, 10, 5},
         {"今天是结婚纪念日（10月5日）", "还有1天：奶奶生日（农历八月十五，10月6日）"}},
        {{2025, 10, 6}, {"今天是奶奶生日（农历八月十五）"}},
        {{2025, 10, 7}, {}},
        {{2025, 1, 27}, {"还有1天：除夕（农历腊月三十，1月28日）"}},
        {{2025, 1, 28}, {"今天是除夕（农历腊月三十）"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& a : reminders::anniversaryAlerts(list, c.today)) got.push_back(a.text);
        EXPECT_EQ(got, c.texts) << c.today.year << '-' << c.today.month << '-' << c.today.day;
    }
}

TEST(AnniversaryAlerts, RecordsBecomeGridMarks) {
    const auto marks = reminders::gridAnniversaries(
        {{7, 1, "闰月", 1, 6, 1, 1, 0}, {8, 2, "二月底", 0, 2, 29, 0, 0}});
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].date, (cal::AnnualDate{true, 6, 1, true}));
    EXPECT_EQ(marks[0].title, "闰月");
    EXPECT_EQ(marks[1].date, (cal::AnnualDate{false, 2, 29, false}));
}

}  // namespace
