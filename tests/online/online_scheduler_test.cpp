// The chain of online timers, driven by hand: each test fires the timers the host has
// armed and checks what the workers' results arm next.
#include "online/online_scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "online/gbk.h"
#include "tests/online/call_queue.h"
#include "tests/online/canned_answer.h"
#include "tests/online/seen_messages_fake.h"

namespace online {
namespace {

using namespace std::chrono_literals;
using T = OnlineTimer;

// The main window as the scheduler sees it.
class FakeWindow : public OnlineHost {
public:
    // period() returns 0 both for a timer never armed and for one armed with 0, and the tests read
    // either as off.
    void armTimer(OnlineTimer timer, int periodMs) override { periods[timer] = periodMs; }
    bool noticeWindowExists() override { return noticeOpen; }
    void openNoticeWindow() override {
        noticeOpen = true;
        ++noticeOpened;
    }
    void weatherStarted() override { ++weatherLoading; }
    void weatherFinished(const WeatherResult& r) override {
        results.push_back(r);
        // The saved city is what fire() passes back through timerFired, so the next refresh sees
        // it.
        if (r.locatedCity) savedCity = *r.locatedCity;  // stands for saveWeatherCity
    }
    void showStartTip() override { ++startTips; }

    [[nodiscard]] int period(OnlineTimer t) const {
        auto it = periods.find(t);
        return it == periods.end() ? 0 : it->second;
    }

    std::map<OnlineTimer, int> periods;
    bool noticeOpen = false;
    int noticeOpened = 0;
    int weatherLoading = 0;
    std::vector<WeatherResult> results;
    std::string savedCity;
    int startTips = 0;
};

// A network of canned answers by URL, switchable between online and offline.
struct FakeNet {
    // The mutex guards the fields because fetches run on worker threads while the test publishes
    // pages or switches the network.
    std::mutex mutex;
    bool online = true;
    std::map<std::string, std::string> pages;
    std::vector<std::string> asked;
};

class Chain : public ::testing::Test {
protected:
    // Workers post results through ui.poster(), so nothing reaches the window until ui.drain()
    // runs the posts on the test thread. The lambdas copy the net and table shared_ptrs, which
    // keeps both alive for as long as the scheduler holds the closures.
    Chain() : workers(ui.poster()) {
        hosts.update = "http://update.test";
        hosts.weatherPage = "http://weather.test";
        OnlineServices services;
        services.hosts = hosts;
        services.version = "7.5.0.0";
        // hosts is copied into the services here, so changing the fixture's hosts later does not
        // reach the scheduler.
        services.network = [net = net](const std::atomic<bool>*) {
            return NetAccess{
                .online =
                    [net](const std::string&) {
                        std::lock_guard lock(net->mutex);
                        return net->online;
                    },
                .fetch =
                    [net](const std::string& url) {
                        std::lock_guard lock(net->mutex);
                        net->asked.push_back(url);
                        auto it = net->pages.find(url);
                        // An unpublished URL answers 404 with an empty body. Published pages are
                        // stored in GBK by publish().
                        return it == net->pages.end() ? testing::answered("", 404)
                                                      : testing::answered(it->second);
                    },
            };
        };
        services.openSeenMessages = [table = table] {
            return std::make_unique<testing::SeenMessagesFake>(*table);
        };
        scheduler = std::make_unique<OnlineScheduler>(window, workers, notice, std::move(services));
    }

    void setOnline(bool online) {
        std::lock_guard lock(net->mutex);
        net->online = online;
    }
    void publish(const std::string& url, const std::string& text) {
        std::lock_guard lock(net->mutex);
        net->pages[url] = utf8ToGbk(text);
    }

    // Fires a timer that must be armed with `periodMs`, then lets its worker finish and
    // runs what it posted back.
    void fire(OnlineTimer t, int periodMs,
              cal::DateTime now = cal::makeDateTime(2024, 5, 1, 9, 30)) {
        // The ASSERT checks that the chain last armed this timer with periodMs, so every fire()
        // also checks an interval. now defaults to 09:30 on 2024-05-01.
        ASSERT_EQ(window.period(t), periodMs) << static_cast<int>(t);
        scheduler->timerFired(t, now, window.savedCity);
        settle();
    }
    void settle() {
        // Waits up to 500 × 2 ms for the workers to finish, then runs whatever they posted.
        for (int i = 0; i < 500 && workers.running() > 0; ++i) std::this_thread::sleep_for(2ms);
        ui.drain();
    }

    testing::CallQueue ui;
    Workers workers;
    FakeWindow window;
    std::shared_ptr<SharedNotice> notice = std::make_shared<SharedNotice>();
    std::shared_ptr<FakeNet> net = std::make_shared<FakeNet>();
    std::shared_ptr<testing::SeenTable> table = std::make_shared<testing::SeenTable>();
    OnlineHosts hosts;
    std::unique_ptr<OnlineScheduler> scheduler;
};

// The default services name no update server, so start() arms only the weather, at 3000 ms.
TEST(ChainWithoutUpdateServer, StartsTheWeatherOnlyAndNeverFetchesUpdateFiles) {
    testing::CallQueue ui;
    Workers workers(ui.poster());
    FakeWindow window;
    std::vector<std::string> asked;
    OnlineServices services;  // the defaults: no update server
    services.network = [&asked](const std::atomic<bool>*) {
        return NetAccess{.online = [](const std::string&) { return true; },
                         .fetch =
                             [&asked](const std::string& url) {
                                 asked.push_back(url);
                                 return testing::answered("", 404);
                             }};
    };
    OnlineScheduler scheduler(window, workers, std::make_shared<SharedNotice>(), services);
    scheduler.start();
    EXPECT_EQ(window.period(T::tianQiUpdateTime), 3000);
    EXPECT_EQ(window.period(T::checkUploadTime), 0);
    // Even a stray timer of the update chain fetches nothing and re-arms nothing.
    scheduler.timerFired(T::checkxiaoTime, cal::makeDateTime(2024, 5, 1, 9), "");
    // drain() returning 1 shows the stray timer still posts one result, yet it fetches nothing and
    // arms nothing.
    for (int i = 0; i < 500 && workers.running() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ui.drain(), 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(window.period(T::checkxiaoTime), 0);
}

TEST_F(Chain, OfflineAtStartRetriesTheCheckAndFetchesNoAnnouncement) {
    setOnline(false);
    scheduler->start();
    EXPECT_EQ(window.period(T::tianQiUpdateTime), 3000);
    fire(T::checkUploadTime, 30000);
    fire(T::checkUploadTime, 300000);
    EXPECT_EQ(window.period(T::checkUploadTime), 300000);
    EXPECT_EQ(window.period(T::checkxiaoTime), 0);

    setOnline(true);
    publish("http://update.test/wnl.txt", "ver=7.5.0.0\r\nurl=https://dl/x");
    fire(T::checkUploadTime, 300000);
    EXPECT_EQ(window.period(T::checkUploadTime), 86400000);
    EXPECT_EQ(window.period(T::checkxiaoTime), 30000);
    EXPECT_EQ(window.period(T::xiaoKongzhiTimeofUpdate), 0);
}

// A newer version with an empty address re-checks in 600000 ms (ten minutes) and arms no notice.
TEST_F(Chain, NewerVersionWithoutAddressChecksAgainInTenMinutes) {
    publish("http://update.test/wnl.txt", "ver=7.6.0.0\r\nurl=");
    scheduler->start();
    fire(T::checkUploadTime, 30000);
    EXPECT_EQ(window.period(T::checkUploadTime), 600000);
    EXPECT_EQ(window.period(T::xiaoKongzhiTimeofUpdate), 0);
}

// The offer's 1000 ms timer opens the window. The next day, finding the window open, that timer
// re-arms at 60000 ms and keeps doing so. Once the user has closed the window, it opens it again
// and is set to 0.
TEST_F(Chain, OfferOpensTheNoticeWindowNeverTwice) {
    publish("http://update.test/wnl.txt", "ver=7.6.0.0\r\nurl=https://dl.qorvel.example/7.6.exe");
    scheduler->start();
    fire(T::checkUploadTime, 30000);
    fire(T::xiaoKongzhiTimeofUpdate, 1000);
    EXPECT_EQ(window.noticeOpened, 1);
    EXPECT_EQ(composeNotice(notice->read()).title, "新版本更新提示");

    // The next day's check finds the offer again while the window is still open.
    fire(T::checkUploadTime, 86400000);
    fire(T::xiaoKongzhiTimeofUpdate, 1000);
    fire(T::xiaoKongzhiTimeofUpdate, 60000);
    EXPECT_EQ(window.noticeOpened, 1);
    EXPECT_EQ(window.period(T::xiaoKongzhiTimeofUpdate), 60000);

    window.noticeOpen = false;  // the user closed it
    fire(T::xiaoKongzhiTimeofUpdate, 60000);
    EXPECT_EQ(window.noticeOpened, 2);
    EXPECT_EQ(window.period(T::xiaoKongzhiTimeofUpdate), 0);
}

// Announcements are fetched by hour: 9.txt at 09:30 and 14.txt at 14:05. Their texts differ only
// by surrounding spaces, so the second is fetched but not shown again. The announcement takes the
// place of the waiting offer in the notice.
TEST_F(Chain, AnnouncementShownOnceAcrossTwoHoursAndReplacesAWaitingOffer) {
    publish("http://update.test/wnl.txt", "ver=7.6.0.0\r\nurl=https://dl.qorvel.example/7.6.exe");
    publish("http://update.test/9.txt", "消息文本=欢迎使用");
    publish("http://update.test/14.txt", "消息文本= 欢迎使用 ");
    scheduler->start();
    fire(T::checkUploadTime, 30000);
    ASSERT_EQ(window.period(T::xiaoKongzhiTimeofUpdate), 1000);
    // The announcement arrives before the offer's window has opened.
    fire(T::checkxiaoTime, 30000, cal::makeDateTime(2024, 5, 1, 9, 30));
    fire(T::xiaoKongzhiTimeofXiao, 1000);
    EXPECT_EQ(window.noticeOpened, 1);
    EXPECT_EQ(composeNotice(notice->read()).html, "欢迎使用");
    fire(T::xiaoKongzhiTimeofUpdate, 1000);  // the offer's timer finds the window open
    EXPECT_EQ(window.noticeOpened, 1);
    // Online, the fetch does not re-arm itself.
    EXPECT_EQ(window.period(T::checkxiaoTime), 0);

    window.noticeOpen = false;
    fire(T::checkUploadTime, 86400000);
    fire(T::checkxiaoTime, 30000, cal::makeDateTime(2024, 5, 2, 14, 5));
    EXPECT_EQ(window.period(T::xiaoKongzhiTimeofXiao), 0);
    bool askedFor14 = false;
    for (const auto& url : net->asked) askedFor14 |= url == "http://update.test/14.txt";
    EXPECT_TRUE(askedFor14);
}

// While offline, the announcement fetch retries every 60000 ms.
TEST_F(Chain, OfflineAnnouncementFetchRetriesEveryMinute) {
    publish("http://update.test/wnl.txt", "ver=7.5.0.0\r\nurl=https://dl/x");
    scheduler->start();
    fire(T::checkUploadTime, 30000);
    setOnline(false);
    fire(T::checkxiaoTime, 30000);
    fire(T::checkxiaoTime, 60000);
    EXPECT_EQ(window.period(T::checkxiaoTime), 60000);
}

// With no saved city, the refresh reads the iframe page, locates the city, and the window saves
// it. 61 s after 17:59:00 is 18:00:01, when the saved city is asked for by name and the night part
// shows. 13 h later is 07:00:01 the next morning.
TEST_F(Chain, FirstRunSavesTheCityAndLaterRefreshesAskForIt) {
    const std::string page =
        "<div class=\"tab_hd clearfix\"><h3>北京 今天<span></span></h3></div>"
        "<div class=\"day\"><img src=\"http://icons.test/d.png\">多云</div>"
        "<div class=\"night\"><img src=\"http://icons.test/n.png\">晴</div><ul class=\"m_right\">";
    publish("http://weather.test/iframe_weather.php?type=w", page);
    publish("http://weather.test/search.php?city=%B1%B1%BE%A9&dpc=1", page);
    scheduler->start();
    fire(T::tianQiUpdateTime, 3000, cal::makeDateTime(2024, 5, 1, 17, 59));
    ASSERT_EQ(window.results.size(), 1u);
    EXPECT_EQ(window.results[0].outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(window.savedCity, "北京");
    EXPECT_EQ(window.results[0].text, "北京多云");

    // The next refresh at 18:00:01 asks for the saved city and shows the night part.
    fire(T::tianQiUpdateTime, 61000, cal::makeDateTime(2024, 5, 1, 18, 0, 1));
    ASSERT_EQ(window.results.size(), 2u);
    EXPECT_EQ(window.results[1].text, "北京晴");
    EXPECT_FALSE(window.results[1].locatedCity.has_value());
    EXPECT_EQ(net->asked.back(), "http://icons.test/n.png");
    EXPECT_EQ(window.period(T::tianQiUpdateTime), (13 * 3600) * 1000);
}

// An offline refresh re-arms nothing, but the start tip still comes at 500 ms. A failed click
// retries in 180000 ms and disarms the tip, so a hand-armed tip timer does not show the tip again.
// The two loading starts are the first fire and the click.
TEST_F(Chain, StartTipOnceAndFailuresRetryInThreeMinutes) {
    scheduler->start();
    setOnline(false);
    fire(T::tianQiUpdateTime, 3000);
    EXPECT_EQ(window.period(T::tianQiUpdateTime), 0);  // offline: only a click retries
    fire(T::StartTiShiTime, 500);
    EXPECT_EQ(window.startTips, 1);

    setOnline(true);
    scheduler->weatherLabelClicked(cal::makeDateTime(2024, 5, 1, 12),
                                   "北京");  // nothing published: fails
    settle();
    EXPECT_EQ(window.period(T::tianQiUpdateTime), 180000);
    EXPECT_EQ(window.results.back().outcome, WeatherResult::Outcome::Failed);
    EXPECT_EQ(window.period(T::StartTiShiTime), 0);

    window.armTimer(T::StartTiShiTime, 500);
    fire(T::StartTiShiTime, 500);
    EXPECT_EQ(window.startTips, 1);
    EXPECT_EQ(window.weatherLoading, 2);
}

// The posted result still runs after the scheduler is destroyed, as drain() returning 1 shows, but
// it arms no timer.
TEST_F(Chain, ResultsQueuedForAGoneSchedulerAreIgnored) {
    publish("http://update.test/wnl.txt", "ver=7.6.0.0\r\nurl=https://dl/x");
    scheduler->start();
    scheduler->timerFired(T::checkUploadTime, cal::makeDateTime(2024, 5, 1, 9), "");
    for (int i = 0; i < 500 && workers.running() > 0; ++i) std::this_thread::sleep_for(2ms);
    window.periods.clear();
    scheduler.reset();
    EXPECT_EQ(ui.drain(), 1);
    EXPECT_TRUE(window.periods.empty());
}

}  // namespace
}  // namespace online
