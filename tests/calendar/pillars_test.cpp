// The four pillars: the turns at the term second and at 23:00, and the range answers.
#include <gtest/gtest.h>

#include <string>

#include "calendar/datetime.h"
#include "calendar/solarterms.h"
#include "calendar/texts.h"

namespace {

// Holds the year, month, day and hour pillar texts that fourPillarTexts writes through its four
// string pointers.
struct Pillars {
    std::string y, m, d, h;
};

// Builds the moment from civil fields and asks for all four texts. A false return is recorded as a
// test failure, but the function still returns whatever p holds, which stays as empty strings if
// nothing was written.
Pillars pillarsAt(int y, int mo, int d, int h, int mi, int s) {
    Pillars p;
    EXPECT_TRUE(
        cal::fourPillarTexts(cal::makeDateTime(y, mo, d, h, mi, s), &p.y, &p.m, &p.d, &p.h));
    return p;
}

// A null expectation leaves that pillar unchecked for the case. 立春 2013 falls at 00:13:20, so
// 00:13:19 still gives 壬辰/癸丑 and the next second gives 癸巳/甲寅. 小寒 at 12:33:33 turns only the month,
// not the year. Between 22:59 and 23:00 the day pillar already moves from 丁卯 to 戊辰, and the hour
// becomes 壬子.
TEST(FourPillars, EdgeCases) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char *year, *month, *day, *hour;
    };
    const Case cases[] = {
        {2013, 2, 4, 0, 13, 19, "壬辰", "癸丑", nullptr, nullptr},
        {2013, 2, 4, 0, 13, 20, "癸巳", "甲寅", nullptr, nullptr},
        {2013, 1, 5, 12, 33, 32, "壬辰", "壬子", nullptr, nullptr},
        {2013, 1, 5, 12, 33, 33, "壬辰", "癸丑", nullptr, nullptr},
        {2013, 12, 7, 7, 8, 25, nullptr, "癸亥", nullptr, nullptr},
        {2013, 12, 7, 7, 8, 26, nullptr, "甲子", nullptr, nullptr},
        {2000, 1, 1, 0, 0, 0, "己卯", "丙子", "戊午", "壬子"},
        {1901, 2, 19, 0, 0, 0, "辛丑", "庚寅", "戊辰", "壬子"},
        // The range's first and last days.
        {1900, 1, 1, 0, 0, 0, "己亥", "丙子", "甲戌", "甲子"},
        {1900, 2, 4, 12, 0, 0, "己亥", "丁丑", "戊申", "戊午"},
        {2199, 12, 31, 12, 0, 0, "己亥", "丙子", "丙戌", "甲午"},
        {2013, 1, 1, 22, 59, 0, "壬辰", "壬子", "丁卯", "辛亥"},
        {2013, 1, 1, 23, 0, 0, "壬辰", "壬子", "戊辰", "壬子"},
        {2013, 10, 14, 8, 0, 0, "癸巳", "壬戌", "癸丑", "丙辰"},
    };
    for (const Case& c : cases) {
        const Pillars p = pillarsAt(c.y, c.mo, c.d, c.h, c.mi, c.s);
        const std::string at = std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" +
                               std::to_string(c.d) + " " + std::to_string(c.h) + ":" +
                               std::to_string(c.mi) + ":" + std::to_string(c.s);
        if (c.year) {
            EXPECT_EQ(p.y, c.year) << at;
        }
        if (c.month) {
            EXPECT_EQ(p.m, c.month) << at;
        }
        if (c.day) {
            EXPECT_EQ(p.d, c.day) << at;
        }
        if (c.hour) {
            EXPECT_EQ(p.h, c.hour) << at;
        }
    }
}

// From 2200 on, the call still reports true but writes zeros, checked here only as the sum of the
// four outputs. The text form writes an empty string over the "x".
TEST(FourPillars, OutsideTheTableReportsSuccessWithZeros) {
    for (auto [y, m, d] : {std::tuple{2200, 1, 1}, {2300, 6, 1}}) {
        int a = 9, b = 9, c = 9, e = 9;
        EXPECT_TRUE(cal::fourPillars(cal::makeDateTime(y, m, d, 12), &a, &b, &c, &e)) << y;
        EXPECT_EQ(a + b + c + e, 0) << y;
        std::string s = "x";
        EXPECT_TRUE(cal::fourPillarTexts(cal::makeDateTime(y, m, d, 12), &s));
        EXPECT_EQ(s, "");
    }
}

// A date before 1900 and a moment of 1e9 days are both rejected, and the sum 36 (four times 9)
// shows the outputs kept their starting values. The last call passes no output pointers and still
// reports success for an in-range date.
TEST(FourPillars, RejectedInputLeavesOutputsUntouched) {
    int a = 9, b = 9, c = 9, e = 9;
    EXPECT_FALSE(cal::fourPillars(cal::makeDateTime(1899, 12, 31, 12), &a, &b, &c, &e));
    EXPECT_FALSE(cal::fourPillars(cal::DateTime{1e9}, &a, &b, &c, &e));
    EXPECT_EQ(a + b + c + e, 36);
    std::string s = "x";
    EXPECT_FALSE(cal::fourPillarTexts(cal::makeDateTime(1899, 1, 1), &s));
    EXPECT_EQ(s, "x");
    EXPECT_TRUE(cal::fourPillars(cal::makeDateTime(2013, 1, 1)));  // no outputs asked for
}

// One second before a term's instant the old month (and before 立春 the old year) holds;
// at the instant the new one does. Checked for every term of the pillars' range.
TEST(FourPillars, MonthAndYearTurnExactlyAtTheTermSecond) {
    for (int y = cal::kFirstYear; y <= cal::kLastYear; ++y) {
        // Odd table terms are the month-opening ones. tableTerm(1) is term 23 (小寒) and
        // tableTerm(3) is term 1 (立春), so t = 1, 3, …, 23 covers the twelve month boundaries.
        for (int t = 1; t <= 24; t += 2) {  // the month turns at the odd table terms
            const cal::DateTime at = cal::solarTermTime(y, cal::termOf(cal::tableTerm(t)));
            int ybefore = 0, mbefore = 0, yat = 0, mat = 0;
            ASSERT_TRUE(cal::fourPillars(cal::addSeconds(at, -1), &ybefore, &mbefore));
            ASSERT_TRUE(cal::fourPillars(at, &yat, &mat));
            // Month pillars run 1 to 60, so `% 60 + 1` wraps 60 to 1.
            ASSERT_EQ(mat, mbefore % 60 + 1) << y << " term " << t;
            // t = 1 (小寒) gives 0 + 2 = 2 (丑), t = 3 gives 3 (寅), and t = 23 gives 13, which folds
            // to 1 (子).
            const int expectedBranch =
                (t - 1) / 2 + 2 > 12 ? (t - 1) / 2 + 2 - 12 : (t - 1) / 2 + 2;
            ASSERT_EQ(cal::branchOf(mat), expectedBranch) << y << " term " << t;
            // Only 立春, table term 3, advances the year pillar. Every other month-opening term
            // leaves the year unchanged.
            ASSERT_EQ(yat, t == 3 ? ybefore % 60 + 1 : ybefore) << y << " term " << t;
        }
    }
}

TEST(FourPillars, DayAndHourCycleWithoutGaps) {
    // Every day the day pillar advances by one; the 子 hour starts at 23:00 with the next day's
    // stem.
    int previous = 0;
    // Walks 800 consecutive noons starting from 2012-11-01, which covers two year ends and the
    // leap day of 2012.
    for (int i = 0; i < 800; ++i) {
        const cal::DateTime noon = cal::addDays(cal::makeDateTime(2012, 11, 1, 12), i);
        int d = 0, h = 0, dLate = 0, hLate = 0;
        ASSERT_TRUE(cal::fourPillars(noon, nullptr, nullptr, &d, &h));
        // Noon plus 11 hours is 23:00 on the same civil day. At that moment the hour branch is
        // already 子 and the day pillar is already the next day's.
        ASSERT_TRUE(cal::fourPillars(cal::addSeconds(noon, int64_t{11} * 3600), nullptr, nullptr,
                                     &dLate, &hLate));
        // A previous value of 0 marks the first pass, since real pillar values are 1 to 60.
        if (previous) {
            ASSERT_EQ(d, previous % 60 + 1);
        }
        ASSERT_EQ(dLate, d % 60 + 1);
        ASSERT_EQ(cal::branchOf(h), 7);      // 午
        ASSERT_EQ(cal::branchOf(hLate), 1);  // 子
        previous = d;
    }
    // The day pillar repeats on a 60-day cycle. So 1900-12-31 is one below 1901-01-01's 16, and a
    // date a whole cycle earlier gives 16 again.
    EXPECT_EQ(cal::dayPillarOfDate(1901, 1, 1), 16);
    EXPECT_EQ(cal::dayPillarOfDate(1900, 12, 31), 15);
    EXPECT_EQ(cal::dayPillarOfDate(1900, 11, 2), 16);  // 59 days earlier wraps below 1901
}

}  // namespace
