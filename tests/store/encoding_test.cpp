// The compact date encodings, the apostrophe rule and the date-time texts of the lists.
#include <gtest/gtest.h>

#include "platform/local_clock.h"
#include "store/compact_date.h"
#include "store/list_rows.h"
#include "store/stored_text.h"

namespace {

// With flag 1 the given moment is encoded as YYYYMMDD and YYYYMMDDhhmmss, each field after the
// year in two digits; for example, 8:05:03 on 14 October 2013 gives "20131014080503". The same
// digits as an integer must decode back to the same second.
TEST(CompactDate, EncodesFieldsWithTwoDigitsAfterTheYear) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::string date, dateTime;
    };
    const Case cases[] = {
        {2013, 10, 14, 8, 5, 3, "20131014", "20131014080503"},
        {2024, 2, 29, 0, 0, 0, "20240229", "20240229000000"},
        {1999, 12, 31, 23, 59, 59, "19991231", "19991231235959"},
        {9999, 1, 1, 12, 0, 0, "99990101", "99990101120000"},
    };
    for (const Case& c : cases) {
        const cal::DateTime t = cal::makeDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(store::toCompactDate(t, 1), c.date);
        EXPECT_EQ(store::toCompactDateTime(t, 1), c.dateTime);
        EXPECT_EQ(store::compactDateTime(t), std::stoll(c.dateTime));
        cal::DateTime back;
        ASSERT_TRUE(store::fromCompactDateTime(std::stoll(c.dateTime), back)) << c.dateTime;
        EXPECT_EQ(cal::toSeconds(back), cal::toSeconds(t));
    }
}

// With flag 0 the 1900 moment is ignored; the result must fall between two clock readings taken
// around the calls.
TEST(CompactDate, FlagZeroUsesTheCurrentTime) {
    const cal::DateTime ignored = cal::makeDateTime(1900, 1, 1);
    const int64_t before = store::compactDateTime(platform::localNow());
    const std::string dateTime = store::toCompactDateTime(ignored, 0);
    const std::string date = store::toCompactDate(ignored, 0);
    const int64_t after = store::compactDateTime(platform::localNow());
    ASSERT_EQ(dateTime.size(), 14u);
    EXPECT_GE(std::stoll(dateTime), before);
    EXPECT_LE(std::stoll(dateTime), after);
    // Dividing by 1000000 drops hhmmss: 20240101123456 / 1000000 = 20240101, the date form.
    EXPECT_GE(std::stoll(date), before / 1000000);
    EXPECT_LE(std::stoll(date), after / 1000000);
}

// Each value is refused: zero, a negative number, month 13, 30 February, hour 24, minute 60,
// second 60, and fifteen digits, which would put the year at 10000. A refused value must leave the
// output untouched, so days stays 42.0.
TEST(CompactDate, DigitsThatNameNoMomentAreRefused) {
    const int64_t bad[] = {0,
                           -20130101000000,
                           20131301000000,
                           20130230120000,
                           20130101240000,
                           20130101126000,
                           20130101120060,
                           100000101000000};
    for (const int64_t v : bad) {
        cal::DateTime out{42.0};
        EXPECT_FALSE(store::fromCompactDateTime(v, out)) << v;
        EXPECT_EQ(out.days, 42.0);
    }
    cal::DateTime day;
    EXPECT_TRUE(store::fromCompactDate(20240229, day));
    // 2024 is a leap year and 2023 is not.
    EXPECT_FALSE(store::fromCompactDate(20230229, day));
}

// A day count of plus or minus 1e9 lies far outside years 1 to 9999, so it encodes as 0 or as an
// empty string.
TEST(CompactDate, MomentsOutsideTheRangeEncodeAsNothing) {
    EXPECT_EQ(store::compactDate(cal::DateTime{1e9}), 0);
    EXPECT_EQ(store::compactDateTime(cal::DateTime{-1e9}), 0);
    EXPECT_EQ(store::toCompactDateTime(cal::DateTime{1e9}, 1), "");
}

// Storing swaps each ASCII apostrophe for the fullwidth apostrophe, showing swaps it back, and
// text without apostrophes passes through unchanged.
TEST(StoredText, ApostropheSwapsBothWays) {
    struct Case {
        std::string typed, stored;
    };
    const Case cases[] = {
        {"", ""},
        {"it's", "it＇s"},
        {"''", "＇＇"},
        {"'; DROP TABLE tixingtable; --", "＇; DROP TABLE tixingtable; --"},
        {"没有引号", "没有引号"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store::toStoredText(c.typed), c.stored);
        EXPECT_EQ(store::toShownText(c.stored), c.typed);
    }
}

// Trailing zero parts are dropped, but a zero part is kept when a later part is non-zero: 120005
// keeps "0分" before "5秒", and 000100 keeps "0时". Midnight shows the date alone, while 0 and an
// invalid month give empty text.
TEST(DateTimeText, ShortestFormKeepingEveryNonZeroPart) {
    struct Case {
        int64_t compact;
        std::string text;
    };
    const Case cases[] = {
        {20131014080000, "2013年10月14日8时"},
        {20131014000000, "2013年10月14日"},
        {20131014120005, "2013年10月14日12时0分5秒"},
        {20131014085200, "2013年10月14日8时52分"},
        {20131014085236, "2013年10月14日8时52分36秒"},
        {20130102000100, "2013年1月2日0时1分"},
        {0, ""},
        {20131301000000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::compactDateTimeText(c.compact), c.text) << c.compact;
}

}  // namespace
