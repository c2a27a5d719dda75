// The published arrangements: converted and checked as holidays.json is, stored whole, and
// merged between the shipped table and the user's own file.
#include "holidays/holidays_fetched.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "holidays/holidays_file.h"

namespace {

namespace fs = std::filesystem;
using holidays::convertPublishedHolidays;

// A small answer in the published form: two 2027 days off, a workday, and a list the
// calendar does not use.
const std::string kPublished =
    R"({"holidays":{"2027-01-01":"New Year's Day,元旦,1","2027-10-01":"National Day,国庆节,7"},)"
    R"("workdays":{"2027-09-26":"National Day,国庆节,7"},)"
    R"("inLieuDays":{"2027-10-07":"National Day,国庆节,7"}})";

// The workday entry becomes a Work day and the inLieuDays list is dropped, leaving three days in
// 2027, sorted by date. month * 100 + day packs each date: 1-1 gives 101 and 9-26 gives 926. A
// name is the second comma-separated field.
TEST(PublishedHolidays, ConvertsThePublishedFormToCheckedYears) {
    const holidays::ConvertedAnswer c = convertPublishedHolidays(kPublished);
    ASSERT_EQ(c.error, "");
    // The converted text goes back through the holidays.json reader, so it is checked exactly as
    // the user's own file would be.
    const holidays::ParsedYears back = holidays::parseHolidaysJson(c.text);
    ASSERT_TRUE(back.years);
    ASSERT_EQ(back.years->size(), 1u);
    const auto& days = back.years->at(2027);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].month * 100 + days[0].day, 101);
    EXPECT_EQ(days[0].name, "元旦");
    EXPECT_EQ(days[0].kind, cal::RestKind::Off);
    EXPECT_EQ(days[1].month * 100 + days[1].day, 926);
    EXPECT_EQ(days[1].kind, cal::RestKind::Work);
    EXPECT_EQ(days[2].name, "国庆节");
}

// Text already in holidays.json form comes back byte for byte.
TEST(PublishedHolidays, TheHolidaysJsonFormIsTakenAsItIs) {
    const std::string own = R"({"2028": [{"date": "2028-01-01", "kind": "off", "name": "元旦"}]})";
    const holidays::ConvertedAnswer c = convertPublishedHolidays(own);
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.text, own);
}

// 40000 copies of {"a": open 40000 levels that never close.
std::string repeated(const std::string& part, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += part;
    return s;
}

TEST(PublishedHolidays, UnusableAnswersAreRefused) {
    const struct {
        const char* name;
        std::string answer;
        const char* says;
    } cases[] = {
        {"empty", "", "not valid JSON"},
        {"an HTML page", "<html>rate limited</html>", "not valid JSON"},
        {"cut short", kPublished.substr(0, 60), "not valid JSON"},
        {"no year", R"({"holidays":{},"workdays":{}})", "list no year"},
        {"a list", R"([1,2])", "not in the published form"},
        {"nested deeper", R"({"holidays":{"2027-01-01":{"x":1}}})", "nests deeper"},
        {"a nesting bomb", repeated("{\"a\":", 40000), "nests deeper"},
        {"a number for a name", R"({"holidays":{"2027-01-01":1}})", "other than text"},
        {"not a date", R"({"holidays":{"2027-02-30":"a,b,c"}})", "valid date"},
        {"off and work at once",
         R"({"holidays":{"2027-01-01":"a,元旦,1"},"workdays":{"2027-01-01":"a,元旦,1"}})", "twice"},
        {"a control character", "{\"holidays\":{\"2027-01-01\":\"a,\\u001b]2;x\\u0007,1\"}}",
         "control character"},
        {"an escape in the own form",
         "{\"2027\":[{\"date\":\"2027-01-01\",\"kind\":\"off\",\"name\":\"\\r\\n\"}]}",
         "control character"},
        {"over the cap", "{\"holidays\":{" + std::string(holidays::kMaxFileBytes, ' ') + "}}",
         "larger than 256 KB"},
    };
    // Every case must give no text and an error containing its phrase.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const holidays::ConvertedAnswer r = convertPublishedHolidays(c.answer);
        EXPECT_EQ(r.text, "");
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

// A year's days as one line, to compare tables.
std::string listed(const std::vector<cal::ListedRestDay>& days) {
    // Each day becomes month-day, the kind word and the name, ended by ';'. Two tables compare
    // equal only if every day and its order match.
    std::string s;
    for (const cal::ListedRestDay& d : days)
        s += std::to_string(d.month) + "-" + std::to_string(d.day) +
             std::string(cal::restKindWord(d.kind)) + d.name + ";";
    return s;
}

class FetchedCopy : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/holidays-fetched-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // SetUp never creates data/, so storing into it shows that storeFetchedCopy makes the
        // folder itself.
        dataDir_ = root_ + "/data/";
    }
    void TearDown() override { fs::remove_all(root_); }
    [[nodiscard]] std::string read(const std::string& name) const {
        std::ifstream in(dataDir_ + name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string root_, dataDir_;
};

// After two stores, the folder holds only the second text. No temporary or earlier file is left
// beside it, and the copy is readable by its owner alone.
TEST_F(FetchedCopy, StoringReplacesTheCopyWholeAndLeavesNothingElse) {
    std::string error;
    ASSERT_TRUE(holidays::storeFetchedCopy(dataDir_, "first", error)) << error;
    ASSERT_TRUE(holidays::storeFetchedCopy(dataDir_, "second", error)) << error;
    EXPECT_EQ(read(holidays::kFetchedFileName), "second");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dataDir_)) {
        EXPECT_EQ(entry.path().filename(), holidays::kFetchedFileName);
        ++files;
    }
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(::stat((dataDir_ + holidays::kFetchedFileName).c_str(), &st), 0);
    // Masking with 0777 keeps just the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FetchedCopy, AnUnwritableFolderIsReported) {
    std::string error;
    // A new folder cannot be made under /proc, so storing fails and must say why.
    EXPECT_FALSE(holidays::storeFetchedCopy("/proc/no-such-folder/", "x", error));
    EXPECT_NE(error, "");
}

// Whole years, later over earlier: shipped < fetched < holidays.json.
TEST_F(FetchedCopy, TheUsersFileOverTheFetchedCopyOverTheShippedTable) {
    std::string error;
    const std::string fetched =
        R"({"2026": [{"date": "2026-05-01", "kind": "off", "name": "取来的"}],)"
        R"( "2027": [{"date": "2027-01-01", "kind": "off", "name": "元旦"},)"
        R"(          {"date": "2027-10-01", "kind": "off", "name": "国庆节"}]})";
    ASSERT_TRUE(holidays::storeFetchedCopy(dataDir_, fetched, error)) << error;
    std::ofstream(dataDir_ + holidays::kUserFileName)
        << R"({"2027": [{"date": "2027-10-02", "kind": "off", "name": "自己的"}]})";

    cal::HolidayCalendar table;
    // loadInto returns the problems it met; an empty list means every file present was taken.
    EXPECT_TRUE(holidays::loadInto(table, dataDir_).empty());
    // 2025 is the shipped year no file names.
    EXPECT_EQ(listed(table.daysOf(2025)), listed(cal::HolidayCalendar::shipped().daysOf(2025)));
    ASSERT_EQ(table.daysOf(2026).size(), 1u);
    EXPECT_EQ(table.daysOf(2026)[0].name, "取来的");
    ASSERT_EQ(table.daysOf(2027).size(), 1u);
    EXPECT_EQ(table.daysOf(2027)[0].name, "自己的");

    // Without the user's file the fetched year shows; a broken copy is named, and the
    // shipped table stays.
    fs::remove(dataDir_ + holidays::kUserFileName);
    // A fresh calendar for each load, so nothing from an earlier load carries over.
    cal::HolidayCalendar second;
    EXPECT_TRUE(holidays::loadInto(second, dataDir_).empty());
    EXPECT_EQ(second.daysOf(2027).size(), 2u);
    std::ofstream(dataDir_ + holidays::kFetchedFileName) << "{broken";
    cal::HolidayCalendar third;
    const std::vector<std::string> problems = holidays::loadInto(third, dataDir_);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(holidays::kFetchedFileName), std::string::npos) << problems[0];
    // Neither the broken copy nor the shipped table supplies 2027, and 2026 falls back to the
    // shipped days.
    EXPECT_FALSE(third.covers(2027));
    EXPECT_EQ(listed(third.daysOf(2026)), listed(cal::HolidayCalendar::shipped().daysOf(2026)));
}

}  // namespace
