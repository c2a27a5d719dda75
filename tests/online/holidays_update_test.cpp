// Fetching the published arrangements from a loopback stand-in: a good answer replaces the
// copy, anything else leaves it as it was.
#include "online/holidays_update.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "holidays/holidays_fetched.h"
#include "holidays/holidays_json.h"
#include "tests/online/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using online::HolidaysUpdate;
using online::testing::LoopbackServer;
using Outcome = HolidaysUpdate::Outcome;

const std::string kGood =
    R"({"holidays":{"2027-01-01":"New Year's Day,元旦,1"},"workdays":{"2027-01-04":"x,元旦,1"}})";

class HolidaysUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/holidays-update-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        dataDir_ = root_ + "/data/";
        hosts_.holidays = server_.base() + "/dist/chinese-days.json";
    }
    void TearDown() override { fs::remove_all(root_); }

    HolidaysUpdate update() {
        return online::updateHolidays(
            online::liveNet(online::holidaysFetchLimits(2000, 5000), nullptr), hosts_, dataDir_);
    }
    std::string copy() const {
        std::ifstream in(dataDir_ + holidays::kFetchedFileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    LoopbackServer server_;
    online::OnlineHosts hosts_;
    std::string root_, dataDir_;
};

TEST_F(HolidaysUpdateTest, AGoodAnswerIsStoredAsCheckedHolidaysJson) {
    server_.serve("/dist/chinese-days.json", {.body = kGood});
    const HolidaysUpdate r = update();
    ASSERT_EQ(r.outcome, Outcome::Stored) << r.detail;
    const holidays::ParsedYears stored = holidays::parseHolidaysJson(copy());
    ASSERT_TRUE(stored.years) << stored.error;
    ASSERT_EQ(stored.years->at(2027).size(), 2u);
    EXPECT_EQ(stored.years->at(2027)[1].kind, cal::RestKind::Work);
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_TRUE(server_.requests()[0].userAgent.starts_with("qorvel-wnl/"));
}

TEST_F(HolidaysUpdateTest, AnythingButAGoodAnswerKeepsThePreviousCopy) {
    server_.serve("/dist/chinese-days.json", {.body = kGood});
    ASSERT_EQ(update().outcome, Outcome::Stored);
    const std::string before = copy();
    const struct {
        const char* name;
        online::testing::Answer answer;
        Outcome outcome;
    } cases[] = {
        {"server error", {.status = 503, .body = kGood}, Outcome::Unusable},
        {"malformed", {.body = "{\"holidays\":{\"2027-01-01\""}, Outcome::Unusable},
        {"an empty list", {.body = "{}"}, Outcome::Unusable},
        {"control characters",
         {.body = "{\"holidays\":{\"2027-01-01\":\"a,\\u001b[2J\\r\\n,1\"}}"},
         Outcome::Unusable},
        {"oversized", {.body = std::string(3 * holidays::kMaxFileBytes, '{')}, Outcome::Unusable},
        {"oversized without a length",
         {.body = std::string(3 * holidays::kMaxFileBytes, ' '), .withLength = false},
         Outcome::Unusable},
        {"stalled past the time limit",
         {.body = kGood, .stall = std::chrono::seconds(30)},
         Outcome::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.serve("/dist/chinese-days.json", c.answer);
        EXPECT_EQ(update().outcome, c.outcome);
        EXPECT_EQ(copy(), before);
    }
}

TEST_F(HolidaysUpdateTest, OffAndUnreachableTouchNothing) {
    hosts_.holidays = "";
    EXPECT_EQ(update().outcome, Outcome::Off);
    hosts_.holidays = "http://127.0.0.1:1/chinese-days.json";
    EXPECT_EQ(update().outcome, Outcome::Unreachable);
    hosts_.holidays = "file:///etc/passwd";
    EXPECT_EQ(update().outcome, Outcome::Unreachable);
    EXPECT_FALSE(fs::exists(dataDir_));
}

TEST(OnlineHostsHolidays, DefaultAndOnlineIniKey) {
    EXPECT_EQ(online::defaultHosts().holidays,
              "https://cdn.jsdelivr.net/npm/chinese-days/dist/chinese-days.json");
    EXPECT_EQ(online::applyHostsIni(online::defaultHosts(), "[hosts]\nholidays=\n").holidays, "");
    EXPECT_EQ(online::applyHostsIni(online::defaultHosts(), "[hosts]\nholidays = http://h/x.json\n")
                  .holidays,
              "http://h/x.json");
}

}  // namespace
