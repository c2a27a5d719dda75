// Fetching the published arrangements from a loopback stand-in: a good answer replaces the
// copy, anything else leaves it as it was.
#include "online/holidays_update.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "holidays/holidays_fetched.h"
#include "holidays/holidays_json.h"
#include "online/online_scheduler.h"
#include "tests/online/call_queue.h"
#include "tests/online/canned_answer.h"
#include "tests/online/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using online::HolidaysUpdate;
using online::testing::LoopbackServer;
using Outcome = HolidaysUpdate::Outcome;

// One holiday and one workday in the same year. A good parse therefore yields two entries for that
// year, and the second is the workday.
const std::string kGood =
    R"({"holidays":{"2027-01-01":"New Year's Day,元旦,1"},"workdays":{"2027-01-04":"x,元旦,1"}})";

class HolidaysUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place and returns null on failure. An ASSERT failure in
        // SetUp stops the test before root_ is used.
        char pattern[] = "/tmp/holidays-update-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        // dataDir_ ends with a slash and is not created here. OffAndUnreachableTouchNothing relies
        // on update being the only thing that could create it.
        dataDir_ = root_ + "/data/";
        hosts_.holidays = server_.base() + "/dist/chinese-days.json";
    }
    void TearDown() override { fs::remove_all(root_); }

    HolidaysUpdate update() {
        return online::updateHolidays(
            online::liveNet(online::holidaysFetchLimits(2000, 5000), nullptr), hosts_, dataDir_);
    }
    // If no copy was written, the stream fails and copy returns an empty string.
    std::string copy() const {
        std::ifstream in(dataDir_ + holidays::kFetchedFileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    LoopbackServer server_;
    online::OnlineHosts hosts_;
    std::string root_, dataDir_;
};

// The stored file is read back and parsed again, so the test checks what actually went to disk and
// not just the reported outcome.
TEST_F(HolidaysUpdateTest, AGoodAnswerIsStoredAsCheckedHolidaysJson) {
    server_.serve("/dist/chinese-days.json", {.body = kGood});
    const HolidaysUpdate r = update();
    ASSERT_EQ(r.outcome, Outcome::Stored) << r.detail;
    const holidays::ParsedYears stored = holidays::parseHolidaysJson(copy());
    ASSERT_TRUE(stored.years) << stored.error;
    ASSERT_EQ(stored.years->at(2027).size(), 2u);
    EXPECT_EQ(stored.years->at(2027)[1].kind, cal::RestKind::Work);
    ASSERT_EQ(server_.requests().size(), 1u);
    // Exactly one request went out, carrying the program's own user-agent prefix.
    EXPECT_TRUE(server_.requests()[0].userAgent.starts_with("qorvel-wnl/"));
}

// Each case replaces the answer at the same path. Afterwards the file must still equal the first
// stored copy byte for byte. A 503 is unusable even with a good body. A stall past the total limit
// counts as unreachable, not unusable.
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
    // SCOPED_TRACE adds the case name to any failure inside the loop body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.serve("/dist/chinese-days.json", c.answer);
        EXPECT_EQ(update().outcome, c.outcome);
        EXPECT_EQ(copy(), before);
    }
}

// An empty address means Off. A closed port and a file: address both mean Unreachable. None of the
// three may create the data folder.
TEST_F(HolidaysUpdateTest, OffAndUnreachableTouchNothing) {
    hosts_.holidays = "";
    EXPECT_EQ(update().outcome, Outcome::Off);
    hosts_.holidays = "http://127.0.0.1:1/chinese-days.json";
    EXPECT_EQ(update().outcome, Outcome::Unreachable);
    hosts_.holidays = "file:///etc/passwd";
    EXPECT_EQ(update().outcome, Outcome::Unreachable);
    EXPECT_FALSE(fs::exists(dataDir_));
}

// An empty holidays= value in the ini switches fetching off. Spaces around the = are dropped from
// the address.
TEST(OnlineHostsHolidays, DefaultAndOnlineIniKey) {
    EXPECT_EQ(online::defaultHosts().holidays,
              "https://cdn.jsdelivr.net/npm/chinese-days/dist/chinese-days.json");
    EXPECT_EQ(online::applyHostsIni(online::defaultHosts(), "[hosts]\nholidays=\n").holidays, "");
    EXPECT_EQ(online::applyHostsIni(online::defaultHosts(), "[hosts]\nholidays = http://h/x.json\n")
                  .holidays,
              "http://h/x.json");
}

// The desktop's chain: the first look well after start, at most one fetch a day, a reload
// only when a new copy was stored.
class HolidaysChain : public HolidaysUpdateTest, public online::OnlineHost {
protected:
    // The network is replaced by a fake that records each asked URL under mutex_ and answers
    // answer_ with status 200. No socket is opened, so the address only has to be non-empty. The
    // cancel flag passed to it is ignored.
    void SetUp() override {
        HolidaysUpdateTest::SetUp();
        online::OnlineServices services;
        services.hosts.holidays = "http://holidays.test/x.json";
        services.holidaysDataDir = dataDir_;
        services.network = [this](const std::atomic<bool>*) {
            return online::NetAccess{
                .online = [](const std::string&) { return true; },
                .fetch =
                    [this](const std::string& url) {
                        std::lock_guard lock(mutex_);
                        asked_.push_back(url);
                        return online::testing::answered(answer_);
                    },
            };
        };
        // The fixture is itself the OnlineHost. Timer arming and holidaysUpdated calls from the
        // scheduler therefore land in periods_ and reloads_.
        scheduler_ = std::make_unique<online::OnlineScheduler>(
            *this, workers_, std::make_shared<online::SharedNotice>(), std::move(services));
    }
    // The scheduler is destroyed and the workers are shut down with waiting before the temporary
    // folder is removed. This way no fetch job is still writing into it.
    void TearDown() override {
        scheduler_.reset();
        workers_.shutdown(online::Workers::kExitWait);
        HolidaysUpdateTest::TearDown();
    }

    // Only the latest period per timer is kept, so a test reads what the timer is armed with now.
    void armTimer(online::OnlineTimer timer, int periodMs) override { periods_[timer] = periodMs; }
    bool noticeWindowExists() override { return false; }
    void openNoticeWindow() override {}
    void weatherStarted() override {}
    void weatherFinished(const online::WeatherResult&) override {}
    void showStartTip() override {}
    void holidaysUpdated() override { ++reloads_; }

    // Fires the holidays timer and polls up to 2500 times at 2 ms, about five seconds, until no
    // worker is running. It then drains the UI queue, so results posted back, such as
    // holidaysUpdated, have run before the test checks them.
    void fireAt(cal::DateTime now) {
        scheduler_->timerFired(online::OnlineTimer::holidaysFetch, now, "");
        for (int i = 0; i < 2500 && workers_.running() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ui_.drain();
    }
    // asked_ is read under the lock because the fake fetch appends to it on a worker thread.
    std::size_t asked() {
        std::lock_guard lock(mutex_);
        return asked_.size();
    }

    online::testing::CallQueue ui_;
    online::Workers workers_{ui_.poster()};
    std::unique_ptr<online::OnlineScheduler> scheduler_;
    std::map<online::OnlineTimer, int> periods_;
    std::mutex mutex_;
    std::string answer_ = kGood;
    std::vector<std::string> asked_;
    int reloads_ = 0;
};

// start arms the first look with kHolidaysFirstMs. After a fetch the period becomes
// kHolidaysAgainMs.
TEST_F(HolidaysChain, FetchesAtMostOnceADayAndReloadsOnlyOnANewCopy) {
    scheduler_->start();
    EXPECT_EQ(periods_[online::OnlineTimer::holidaysFetch], online::kHolidaysFirstMs);

    const cal::DateTime morning = cal::makeDateTime(2026, 12, 14, 9, 0);
    fireAt(morning);
    EXPECT_EQ(asked(), 1u);
    EXPECT_EQ(reloads_, 1);
    EXPECT_EQ(periods_[online::OnlineTimer::holidaysFetch], online::kHolidaysAgainMs);

    // Later the same day, and after a restart the same day: no second fetch.
    fireAt(cal::makeDateTime(2026, 12, 14, 23, 59));
    // The second firing falls on the same calendar day, so no second request is made.
    EXPECT_EQ(asked(), 1u);

    // The next day asks again; an unusable answer is an attempt too, and reloads nothing.
    answer_ = "<html>busy</html>";
    // The next day a new request goes out. The unusable answer is not stored, so reloads_ stays at
    // 1. The later firing that day still counts the earlier attempt and asks nothing.
    fireAt(cal::makeDateTime(2026, 12, 15, 0, 1));
    EXPECT_EQ(asked(), 2u);
    EXPECT_EQ(reloads_, 1);
    fireAt(cal::makeDateTime(2026, 12, 15, 12, 0));
    EXPECT_EQ(asked(), 2u);
    // The copy from the first good answer is still on disk.
    EXPECT_NE(copy(), "");
}

TEST(HolidaysChainOff, NoDataFolderOrNoAddressArmsNothing) {
    online::testing::CallQueue ui;
    online::Workers workers(ui.poster());
    struct Host : online::OnlineHost {
        void armTimer(online::OnlineTimer timer, int periodMs) override {
            if (timer == online::OnlineTimer::holidaysFetch) armed = periodMs;
        }
        bool noticeWindowExists() override { return false; }
        void openNoticeWindow() override {}
        void weatherStarted() override {}
        void weatherFinished(const online::WeatherResult&) override {}
        void showStartTip() override {}
        int armed = 0;
    };
    // Without a folder, the default address alone arms nothing. With a folder but an empty
    // address, nothing is armed either.
    for (const bool withFolder : {false, true}) {
        Host host;
        online::OnlineServices services;  // the default address
        if (withFolder) {
            services.holidaysDataDir = "/tmp/unused/";
            services.hosts.holidays = "";
        }
        online::OnlineScheduler scheduler(host, workers, std::make_shared<online::SharedNotice>(),
                                          services);
        scheduler.start();
        EXPECT_EQ(host.armed, 0) << withFolder;
    }
}

}  // namespace
