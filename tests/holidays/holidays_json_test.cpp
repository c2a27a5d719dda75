// The holidays.json text: what a year list may hold, and every kind of broken or hostile text
// refused whole with a message that names the file.
#include "holidays/holidays_json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cal::RestKind;
using holidays::parseHolidaysJson;

TEST(HolidaysJson, ReadsYearsOfDays) {
    const holidays::ParsedYears p = parseHolidaysJson(R"({
        "2027": [{"date": "2027-02-06", "kind": "work", "name": "春节"},
                 {"date": "2027-01-01", "kind": "off", "name": "元旦"}],
        "2028": [{"date": "2028-01-01", "kind": "off", "note": {"any": [1, [2]]}},
                 {"date": "2028-10-01", "kind": "off", "name": "国庆节", "extra": null}]
    })");
    ASSERT_TRUE(p.years) << p.error;
    ASSERT_EQ(p.years->size(), 2u);
    const auto& y2027 = p.years->at(2027);
    ASSERT_EQ(y2027.size(), 2u);
    // Sorted by date, whatever the file's order.
    EXPECT_EQ(y2027[0].month, 1);
    EXPECT_EQ(y2027[0].kind, RestKind::Off);
    EXPECT_EQ(y2027[0].name, "元旦");
    EXPECT_EQ(y2027[1].kind, RestKind::Work);
    // Unknown keys are ignored, however deep; a day may have no name.
    EXPECT_EQ(p.years->at(2028)[0].name, "");
    EXPECT_EQ(p.years->at(2028)[1].name, "国庆节");
}

TEST(HolidaysJson, BrokenTextsAreRefusedWhole) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{", "not valid JSON"},
        {"[]", "must be an object keyed by year"},
        {"5", "must be an object keyed by year"},
        {R"({"twenty": []})", "\"twenty\" is not a year"},
        {R"({"2027": {}})", "2027 must hold a list of days"},
        {R"({"2027": "x"})", "2027 must hold a list of days"},
        {R"({"2027": [{"date": "2028-01-01", "kind": "off", "name": "元旦"}]})",
         "without a valid date"},
        {R"({"2027": [{"date": "2027-02-30", "kind": "off", "name": "x"}]})",
         "without a valid date"},
        {R"({"2027": [{"date": 20270101, "kind": "off"}]})", "without a valid date"},
        {R"({"2027": [{"date": "2027-01-01", "kind": "holiday", "name": "元旦"}]})",
         "needs \"kind\""},
        {R"({"2027": [{"date": "2027-01-01", "name": "元旦"}]})", "needs \"kind\""},
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": 5}]})", "must be text"},
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": ["a"]}]})", "must be text"},
        {R"({"2027": ["2027-01-01"]})", "without a valid date"},
        {R"({"2027": [[]]})", "without a valid date"},
        {R"({"2027": [{"date": "2027-01-01", "kind": "off"}, {"date": "2027-01-01", "kind": "work"}]})",
         "lists a day twice"},
        // A good year beside a broken one: neither is taken.
        {R"({"2028": [{"date": "2028-01-01", "kind": "off"}], "2027": [{"date": "x"}]})",
         "without a valid date"},
        {R"({"2027": []} trailing)", "not valid JSON"},
        // Names a terminal or a tooltip would act on: C0 (escaped or raw), DEL, C1.
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": "\u001b]0;pwned\u0007"}]})",
         "control character"},
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": "元旦\r\n2027-01-02  休  假"}]})",
         "control character"},
        {"{\"2027\": [{\"date\": \"2027-01-01\", \"kind\": \"off\", \"name\": \"a\x7f\"}]}",
         "control character"},
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "name": "a\u009bb"}]})",
         "control character"},
        {"{\"2027\": [{\"date\": \"2027-01-01\", \"kind\": \"off\", \"name\": \"\xff\"}]}",
         "not valid JSON"},
        // Nesting far past the format's three levels, under an ignored key and at the top.
        {R"({"2027": [{"date": "2027-01-01", "kind": "off", "x": )" + std::string(100000, '[') +
             std::string(100000, ']') + "}]}",
         ""},
        {std::string(100000, '[') + std::string(100000, ']'), "must be an object keyed by year"},
        {std::string(holidays::kMaxFileBytes + 1, ' '), "larger than 256 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        const holidays::ParsedYears p = parseHolidaysJson(c.text);
        if (!*c.says) {
            // A deep value under an unknown key is skipped like any other.
            EXPECT_TRUE(p.years) << p.error;
            continue;
        }
        ASSERT_FALSE(p.years);
        EXPECT_TRUE(p.error.starts_with("holidays.json")) << p.error;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    }
}

}  // namespace
