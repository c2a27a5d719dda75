// The festival texts keep their line form, and the lookups answer what a plain search over
// the text would, counted in whole characters.
#include "calpage/festivals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calpage/festival_texts.h"

namespace calpage {
namespace {

// One table line split into its four-digit month-day key and the text between that key and the
// closing comma.
struct Line {
    std::string key;
    std::string text;
};

// Splits a table into its lines, failing the test on any line out of form.
std::vector<Line> linesOf(std::string_view table) {
    // Each line must have 12 spaces, a key, a text of at least one byte and one comma, which gives
    // the 18-byte minimum. Lines are separated by CR LF.
    std::vector<Line> lines;
    size_t at = 0;
    while (at < table.size()) {
        size_t end = table.find("\r\n", at);
        if (end == std::string_view::npos) end = table.size();
        std::string_view line = table.substr(at, end - at);
        EXPECT_GE(line.size(), 18u) << line;
        EXPECT_EQ(line.substr(0, 12), std::string(12, ' ')) << line;
        EXPECT_EQ(line.back(), ',') << line;
        // Only the ASCII comma counts here; the full-width comma used inside entries is a
        // different multi-byte character.
        EXPECT_EQ(line.find(','), line.size() - 1) << "a comma inside: " << line;
        std::string key(line.substr(12, 4));
        for (char c : key) EXPECT_TRUE(c >= '0' && c <= '9') << line;
        int month = std::stoi(key.substr(0, 2)), day = std::stoi(key.substr(2));
        EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << line;
        // Drops the 16 bytes of spaces and key, and the closing comma.
        lines.push_back({key, std::string(line.substr(16, line.size() - 17))});
        // Skips the CR LF. On the last line end is the table size, so at passes it and the loop
        // stops.
        at = end + 2;
    }
    EXPECT_NE(table.substr(table.size() - 2), "\r\n") << "the last line ends with its comma";
    return lines;
}

TEST(FestivalTexts, HaveTheirEntryCountsInLineForm) {
    EXPECT_EQ(linesOf(kLunarFestivalText).size(), 81u);
    EXPECT_EQ(linesOf(kGregorianFestivalText).size(), 92u);
    EXPECT_EQ(linesOf(kBirthdayText).size(), 76u);
}

TEST(FestivalTexts, BirthdayKeysInTableOrderAndEntriesInTheirForm) {
    // The list follows the table as it stands, which is not sorted (0108 comes before 0106 and
    // 1029 before 1007), so this pins the table order too.
    const std::vector<std::string> keys = {
        "0104", "0108", "0106", "0112", "0115", "0117", "0119", "0122", "0123", "0127", "0129",
        "0130", "0131", "0203", "0207", "0211", "0212", "0217", "0218", "0219", "0222", "0226",
        "0302", "0304", "0305", "0306", "0307", "0314", "0321", "0322", "0328", "0401", "0415",
        "0416", "0420", "0422", "0423", "0430", "0505", "0507", "0511", "0520", "0522", "0531",
        "0601", "0602", "0608", "0715", "0805", "0808", "0826", "0828", "0909", "0925", "0926",
        "0928", "0929", "1011", "1021", "1022", "1026", "1029", "1007", "1108", "1112", "1124",
        "1128", "1201", "1205", "1211", "1213", "1216", "1221", "1225", "1226", "1229"};
    std::vector<Line> lines = linesOf(kBirthdayText);
    ASSERT_EQ(lines.size(), keys.size());
    const std::string born = "诞辰", died = "逝世纪念日";
    auto endsWith = [](const std::string& s, const std::string& tail) {
        // The text must be strictly longer than the tail, so a name has to come before 诞辰 or
        // 逝世纪念日.
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(lines[i].key, keys[i]);
        const std::string& t = lines[i].text;
        EXPECT_TRUE(endsWith(t, born) || endsWith(t, died)) << t;
        // Only a shared birthday joins names, and then with the full-width comma.
        if (endsWith(t, died)) {
            EXPECT_EQ(t.find("，"), std::string::npos) << t;
        }
        // Birthday notes hold no ASCII space, unlike the festival tables, which join several names
        // with spaces (see 0113 and 1001 below).
        EXPECT_EQ(t.find(' '), std::string::npos) << t;
    }
}

TEST(TwoDigits, PadsBelowTen) {
    const std::pair<int, const char*> cases[] = {{7, "07"},  {0, "00"},  {9, "09"},
                                                 {10, "10"}, {12, "12"}, {31, "31"}};
    // twoDigits zero-pads values below ten, and festivalKey joins the padded month and day into
    // the MMDD key that the tables use.
    for (auto [value, text] : cases) EXPECT_EQ(twoDigits(value), text) << value;
    EXPECT_EQ(festivalKey(8, 15), "0815");
    EXPECT_EQ(festivalKey(12, 1), "1201");
}

TEST(FestivalLookup, NamesByKey) {
    struct Case {
        // Each case carries its own lookup function, so one loop covers all three tables.
        std::string_view (*lookup)(std::string_view);
        const char* key;
        const char* name;
    } cases[] = {
        {lunarFestivalName, "0815", "中秋节"},
        {lunarFestivalName, "0113", "散花灯 哥升节"},
        {lunarFestivalName, "1225", "上帝下界之辰"},  // the last line, no CR LF after it
        {lunarFestivalName, "0101", "新年"},
        {gregorianFestivalName, "1001", "国庆节 国际音乐日 国际老人节"},
        {gregorianFestivalName, "1213", "南京大屠杀(1937年)纪念日！紧记血泪史！"},
        {gregorianFestivalName, "1220", "澳门回归纪念日"},  // out of key order in the table
        {birthdayNote, "0314", "爱因斯坦诞辰"},
        {birthdayNote, "0212", "达尔文，林肯诞辰"},
        {birthdayNote, "1205", "莫扎特逝世纪念日"},
        {lunarFestivalName, "0102", ""},
        {gregorianFestivalName, "0102", ""},
        {birthdayNote, "0102", ""},
        {birthdayNote, "", ""},
    };
    // A key that is not in a table, including the empty key, gives an empty view.
    for (const Case& c : cases) EXPECT_EQ(c.lookup(c.key), c.name) << c.key;
}

// Positions are 1-based and counted in code points: 12 spaces put the first key at 13. Line one is
// 12 + 4 + 2 + 1 + 2 = 21 characters, and its 25 bytes come from the two three-byte characters of
// 新年.
TEST(FestivalLookup, PositionsCountWholeCharacters) {
    // Line one is 12 spaces, "0101新年," and CR LF: 21 characters (25 bytes).
    EXPECT_EQ(findLunarFestival("0101"), 13);
    EXPECT_EQ(findLunarFestival("0103"), 21 + 13);
    EXPECT_EQ(findGregorianFestival("0101"), 13);
    EXPECT_EQ(findLunarFestival("0102"), -1);
    EXPECT_EQ(findGregorianFestival("0102"), -1);
    EXPECT_EQ(findLunarFestival(""), -1);
}

// Reference: the plain search the lookups stand for, over code points.
std::u32string codePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t v = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra; ++k)
            v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += 1 + extra;
    }
    return out;
}

// Tries all 10000 four-digit strings. The needle widens the ASCII digits to code points, and
// find's 0-based position plus one must equal the lookup's 1-based answer, or -1 when the string
// is absent.
TEST(FestivalLookup, EveryFourDigitKeyMatchesAPlainSearch) {
    const std::u32string lunar = codePoints(kLunarFestivalText);
    const std::u32string gregorian = codePoints(kGregorianFestivalText);
    int found = 0;
    for (int k = 0; k <= 9999; ++k) {
        char key[5];
        std::snprintf(key, sizeof key, "%04d", k);
        std::u32string needle(key, key + 4);
        size_t l = lunar.find(needle), g = gregorian.find(needle);
        ASSERT_EQ(findLunarFestival(key), l == std::u32string::npos ? -1 : int(l) + 1) << key;
        ASSERT_EQ(findGregorianFestival(key), g == std::u32string::npos ? -1 : int(g) + 1) << key;
        found += (l != std::u32string::npos) + (g != std::u32string::npos);
    }
    // Every key once, plus the year inside the 1213 entry.
    EXPECT_EQ(found, 81 + 92 + 1);
    // The lookup returns whatever follows the first match up to the comma, so a year inside an
    // entry text matches like a key.
    EXPECT_EQ(gregorianFestivalName("1937"), "年)纪念日！紧记血泪史！");
}

TEST(FestivalLookup, KeysThatAreNotDigitsAreSearchedToo) {
    // The entry text itself: what follows it up to the comma is empty.
    EXPECT_EQ(findLunarFestival("中秋节"),
              int(codePoints(kLunarFestivalText).find(codePoints("中秋节"))) + 1);
    EXPECT_EQ(lunarFestivalName("中秋节"), "");
    // 哥升 matches inside 散花灯 哥升节, leaving 节 before the comma.
    EXPECT_EQ(lunarFestivalName("哥升"), "节");
    EXPECT_EQ(findGregorianFestival("不在表中"), -1);
}

}  // namespace
}  // namespace calpage
