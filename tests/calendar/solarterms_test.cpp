// The solar-term table: published rows, lookups by day and lunar date, the two numberings.
#include "calendar/solarterms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calendar/datetime.h"
#include "calendar/lunar.h"

namespace {

// Formats the civil breakdown of a moment as a zero-padded "YYYY-MM-DD hh:mm:ss" string, so table
// times can be compared as strings. The 32-byte buffer holds the 19 characters plus the
// terminator.
std::string timeText(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

// term() numbers from 立春 = 1. Terms 23 and 24 (小寒, 大寒) are the ones falling in January of the same
// year, so 2013's term 23 is 2013-01-05. Each row checks both the instant and the name.
TEST(SolarTerms, TellingRows) {
    struct Row {
        int year, termNumber;
        const char* name;
        const char* when;
    };
    const Row rows[] = {
        {1880, 23, "小寒", "1880-01-06 05:41:45"}, {2079, 22, "冬至", "2079-12-22 01:43:12"},
        {2013, 23, "小寒", "2013-01-05 12:33:33"}, {2013, 24, "大寒", "2013-01-20 05:51:38"},
        {2013, 1, "立春", "2013-02-04 00:13:20"},  {2013, 2, "雨水", "2013-02-18 20:01:30"},
        {2013, 3, "惊蛰", "2013-03-05 18:14:45"},  {2013, 4, "春分", "2013-03-20 19:01:50"},
        {2013, 5, "清明", "2013-04-04 23:02:21"},  {2013, 6, "谷雨", "2013-04-20 06:03:11"},
        {2013, 7, "立夏", "2013-05-05 16:18:04"},  {2013, 8, "小满", "2013-05-21 05:09:24"},
        {2013, 9, "芒种", "2013-06-05 20:23:14"},  {2013, 10, "夏至", "2013-06-21 13:03:51"},
        {2013, 11, "小暑", "2013-07-07 06:34:30"}, {2013, 12, "大暑", "2013-07-22 23:55:53"},
        {2013, 13, "立秋", "2013-08-07 16:20:15"}, {2013, 14, "处暑", "2013-08-23 07:01:36"},
        {2013, 15, "白露", "2013-09-07 19:16:09"}, {2013, 16, "秋分", "2013-09-23 04:44:02"},
        {2013, 17, "寒露", "2013-10-08 10:58:23"}, {2013, 18, "霜降", "2013-10-23 14:09:43"},
        {2013, 19, "立冬", "2013-11-07 14:13:47"}, {2013, 20, "小雪", "2013-11-22 11:48:01"},
        {2013, 21, "大雪", "2013-12-07 07:08:26"}, {2013, 22, "冬至", "2013-12-22 01:10:54"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(timeText(cal::solarTermTime(r.year, cal::term(r.termNumber))), r.when) << r.name;
        EXPECT_EQ(cal::termName(cal::term(r.termNumber)), r.name);
    }
}

// TableTerm numbers terms in calendar order from 小寒, two per month. That gives month = (t + 1) /
// 2: t = 1 and 2 fall in January, t = 3 in February, and t = 24 in December.
TEST(SolarTerms, EveryTermIsFoundOnItsDayAndInItsMonth) {
    for (int y = cal::kFirstTermYear; y <= cal::kLastTermYear; ++y) {
        int previousDay = 0;
        for (int t = 1; t <= 24; ++t) {
            const cal::SolarTermRecord* r = cal::solarTermRecord(y, cal::tableTerm(t));
            ASSERT_NE(r, nullptr);
            ASSERT_EQ(r->month, (t + 1) / 2) << y << " " << t;
            ASSERT_TRUE(cal::isValidDate(y, r->month, r->day));
            ASSERT_LT(r->hour, 24);
            ASSERT_LT(r->minute, 60);
            ASSERT_LT(r->second, 60);
            // Zero-based day of the year, counted from January 1.
            const int dayOfYear = cal::daysBetween(y, r->month, r->day, y, 1, 1);
            // Each term must fall on a later day than the one before it, so no two terms share a
            // day. For t = 1 the bound is -1, so any day of the year passes.
            ASSERT_GT(dayOfYear, previousDay - (t == 1 ? 1 : 0)) << y << " " << t;
            previousDay = dayOfYear;
            // The exact day maps back to its term, and the following day must not report the same
            // term.
            ASSERT_EQ(cal::solarTermOfDay(y, r->month, r->day), cal::tableTerm(t)) << y << " " << t;
            // The day after a term never has the same term.
            int ny = y, nm = r->month, nd = r->day;
            cal::stepDay(ny, nm, nd, true);
            ASSERT_NE(cal::solarTermOfDay(ny, nm, nd), cal::tableTerm(t));
        }
    }
}

// A day with no term answers tableTerm(0), as does a year outside the table (1879, 2221) or month
// 13. 2013-02-05 is the day after 立春, and 2220's 冬至 is still found.
TEST(SolarTerms, Lookups) {
    EXPECT_EQ(cal::solarTermOfDay(2013, 2, 4), cal::tableTerm(3));
    EXPECT_EQ(cal::solarTermOfDay(2013, 2, 5), cal::tableTerm(0));
    EXPECT_EQ(cal::solarTermOfDay(2013, 12, 22), cal::tableTerm(24));
    EXPECT_EQ(cal::solarTermOfDay(1879, 1, 6), cal::tableTerm(0));
    EXPECT_EQ(cal::solarTermOfDay(2221, 1, 5), cal::tableTerm(0));
    EXPECT_EQ(cal::solarTermOfDay(2220, 12, 22), cal::tableTerm(24));
    EXPECT_EQ(cal::solarTermOfDay(2013, 13, 1), cal::tableTerm(0));

    // Within one numbered year, 小寒 (term 23) comes in January, before 立春 (term 1).
    EXPECT_LT(cal::solarTermTime(2013, cal::term(23)), cal::solarTermTime(2013, cal::term(1)));
    // Term numbers outside 1 to 24, or years outside the table, give kNeutralDateTime, which
    // formats as year 100, January 1, midnight.
    for (auto [year, number] : {std::pair{2013, 0}, {2221, 1}, {1879, 22}, {2013, 25}, {2013, -1}})
        EXPECT_EQ(cal::solarTermTime(year, cal::term(number)), cal::kNeutralDateTime)
            << year << " " << number;
    EXPECT_EQ(timeText(cal::kNeutralDateTime), "0100-01-01 00:00:00");
}

// Lunar 2012/12/24 is 2013-02-04, the 立春 day, because lunar 2013/1/1 is 2013-02-10. A termless day
// returns "" and writes Term{0}. An impossible lunar day (2013/2/30, in a 29-day month) returns ""
// and leaves the output alone. The output pointer may be omitted.
TEST(SolarTerms, OnLunarDate) {
    const cal::Term untouched{99};
    cal::Term number = untouched;
    EXPECT_EQ(cal::solarTermOnLunarDate(2012, 12, 24, false, &number), "立春");
    EXPECT_EQ(number, cal::term(1));
    EXPECT_EQ(cal::solarTermOnLunarDate(2012, 12, 25, false, &number), "");
    EXPECT_EQ(number, cal::Term{0});
    number = untouched;
    EXPECT_EQ(cal::solarTermOnLunarDate(2013, 2, 30, false, &number), "");  // no such day
    EXPECT_EQ(number, untouched);
    EXPECT_EQ(cal::solarTermOnLunarDate(2012, 12, 24, false), "立春");
}

// termOf and tableTermOf convert between the two numberings in both directions. 0 maps to 0, a
// term keeps the same name under either number, and an out-of-range TableTerm has an empty name.
TEST(SolarTerms, Numberings) {
    for (int t = 1; t <= 24; ++t) {
        const cal::Term n = cal::termOf(cal::tableTerm(t));
        EXPECT_EQ(cal::tableTermOf(n), cal::tableTerm(t));
        EXPECT_EQ(cal::termName(n), cal::termName(cal::tableTerm(t)));
    }
    EXPECT_EQ(cal::termOf(cal::tableTerm(1)), cal::term(23));
    EXPECT_EQ(cal::termOf(cal::tableTerm(3)), cal::term(1));
    EXPECT_EQ(cal::termOf(cal::TableTerm{0}), cal::Term{0});
    EXPECT_EQ(cal::tableTermOf(cal::Term{0}), cal::TableTerm{0});
    EXPECT_EQ(cal::termName(cal::TableTerm{25}), "");
}

// current is the latest term at or before the moment, and next is the first term after it. At the
// exact second of a term, that term is already current.
TEST(SolarTerms, TermsAroundAMoment) {
    struct Case {
        const char* what;
        cal::DateTime at;
        const char* current;
        const char* currentTime;
        const char* next;
        const char* nextTime;
    };
    const Case cases[] = {
        {"between two terms", cal::makeDateTime(2013, 10, 14, 8, 0), "寒露", "2013-10-08 10:58:23",
         "霜降", "2013-10-23 14:09:43"},
        {"at the term's own second", cal::makeDateTime(2013, 10, 23, 14, 9, 43), "霜降",
         "2013-10-23 14:09:43", "立冬", "2013-11-07 14:13:47"},
        {"a second before it", cal::makeDateTime(2013, 10, 23, 14, 9, 42), "寒露",
         "2013-10-08 10:58:23", "霜降", "2013-10-23 14:09:43"},
        {"early January, before 小寒", cal::makeDateTime(2013, 1, 2), "冬至", "2012-12-21 19:11:31",
         "小寒", "2013-01-05 12:33:33"},
        {"after 冬至, the next is next year's", cal::makeDateTime(2013, 12, 30), "冬至",
         "2013-12-22 01:10:54", "小寒", "2014-01-05 18:24:05"},
    };
    for (const Case& c : cases) {
        const std::optional<cal::TermsAround> t = cal::termsAround(c.at);
        ASSERT_TRUE(t.has_value()) << c.what;
        EXPECT_EQ(cal::termName(t->current.term), c.current) << c.what;
        EXPECT_EQ(timeText(t->current.time), c.currentTime) << c.what;
        EXPECT_EQ(cal::termName(t->next.term), c.next) << c.what;
        EXPECT_EQ(timeText(t->next.time), c.nextTime) << c.what;
        // current.year is the table year the term belongs to, e.g. 2012 for the 2012-12-21 冬至 that
        // is current in early January 2013.
        EXPECT_EQ(t->current.time, cal::solarTermTime(t->current.year, t->current.term)) << c.what;
    }
    // The year before or after must be in the table too.
    EXPECT_FALSE(cal::termsAround(cal::makeDateTime(1880, 6, 1)));
    EXPECT_FALSE(cal::termsAround(cal::makeDateTime(2220, 6, 1)));
    EXPECT_TRUE(cal::termsAround(cal::makeDateTime(2219, 12, 31)));
    EXPECT_TRUE(cal::termsAround(cal::makeDateTime(1881, 1, 1)));
    EXPECT_FALSE(cal::termsAround(cal::DateTime{1e12}));
}

}  // namespace
