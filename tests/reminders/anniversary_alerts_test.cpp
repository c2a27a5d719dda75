// Anniversary pop-ups: on the day and on each of the days ahead, never before or after.
#include "reminders/anniversary_alerts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using store::AnniversaryRecord;

TEST(AnniversaryAlerts, OnTheDayAndTheDaysAhead) {
    const std::vector<AnniversaryRecord> list = {
        {1, 1, "奶奶生日", 1, 8, 15, 0, 3},    // 2025-10-06
        {2, 2, "结婚纪念日", 0, 10, 5, 0, 0},  // Gregorian, on the day only
        {3, 3, "除夕", 1, 12, 30, 0, 1},       // 2025-01-28 (29-day 腊月)
        {4, 2, "入职纪念", 0, 3, 1, 0, 2},     // Gregorian: its date is said once
        {5, 1, "闰日生日", 0, 2, 29, 0, 1},    // kept on 2-28 in a common year: both said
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
        {{2025, 2, 27}, {"还有1天：闰日生日（2月29日，2月28日）", "还有2天：入职纪念（3月1日）"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& a : reminders::anniversaryAlerts(list, c.today)) got.push_back(a.text);
        EXPECT_EQ(got, c.texts) << c.today.year << '-' << c.today.month << '-' << c.today.day;
    }
}

TEST(AnniversaryAlerts, AcknowledgedOnesStayQuietForTheRestOfThatDayOnly) {
    const std::vector<AnniversaryRecord> list = {
        {1, 1, "奶奶生日", 1, 8, 15, 0, 3},  // 2025-10-06
        {2, 2, "结婚纪念日", 0, 10, 5, 0, 0},
    };
    std::set<std::string> seen;
    const auto isSeen = [&](const std::string& key) { return seen.contains(key); };
    const auto titles = [&](cal::CalendarDay today) {
        std::vector<std::string> got;
        for (const auto& a :
             reminders::unacknowledged(reminders::anniversaryAlerts(list, today), today, isSeen))
            got.push_back(a.record.jntitle);
        return got;
    };
    const cal::CalendarDay oct5{2025, 10, 5}, oct6{2025, 10, 6};
    ASSERT_EQ(titles(oct5), (std::vector<std::string>{"结婚纪念日", "奶奶生日"}));
    // The user acknowledges both on the 5th.
    for (const auto& a : reminders::anniversaryAlerts(list, oct5))
        seen.insert(reminders::acknowledgedKey(a, oct5));
    EXPECT_TRUE(titles(oct5).empty());
    // On the 6th the birthday is due itself: a new day asks again.
    EXPECT_EQ(titles(oct6), (std::vector<std::string>{"奶奶生日"}));
    // A record renamed under the same id is a new one.
    std::vector<AnniversaryRecord> renamed = list;
    renamed[1].jntitle = "银婚";
    const auto alerts = reminders::anniversaryAlerts(renamed, oct5);
    EXPECT_EQ(reminders::unacknowledged(alerts, oct5, isSeen).size(), 1u);
}

TEST(AnniversaryAlerts, TheEditorsListLineNamesTheNextDate) {
    struct Case {
        AnniversaryRecord record;
        cal::CalendarDay today;
        std::string line;
    } cases[] = {
        {{1, 1, "奶奶生日", 1, 8, 15, 0, 3},
         {2025, 10, 1},
         "农历八月十五  奶奶生日（生日，提前3天）  下次 2025-10-06，还有5天"},
        {{1, 1, "奶奶生日", 1, 8, 15, 0, 3},
         {2025, 10, 6},
         "农历八月十五  奶奶生日（生日，提前3天）  下次 今天"},
        // Past this year's day: next year's.
        {{2, 2, "结婚", 0, 2, 29, 0, 0},
         {2025, 3, 1},
         "2月29日  结婚（纪念日）  下次 2026-02-28，还有364天"},
        {{2, 2, "元旦", 0, 1, 1, 0, 0},
         {2025, 12, 31},
         "1月1日  元旦（纪念日）  下次 2026-01-01，还有1天"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reminders::anniversaryListLine(c.record, c.today), c.line) << c.line;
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
