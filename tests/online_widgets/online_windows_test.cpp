// The online services as the user meets them in the main window: the weather objects, the
// update window, the notice window, the web guide and the links, each against a loopback
// server the test starts itself.
#include <QAbstractButton>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QNetworkInformation>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <atomic>
#include <functional>
#include <memory>

#include "calpage/widgets/calendar_page.h"
#include "online/announcement.h"
#include "online/gbk.h"
#include "online/widgets/notice_window.h"
#include "online/widgets/online_controller.h"
#include "online/widgets/online_pictures.h"
#include "online/widgets/update_window.h"
#include "online/widgets/weather_view.h"
#include "online/widgets/web_guide_page.h"
#include "shell/main_window.h"
#include "store/data_store.h"
#include "tests/online/loopback_server.h"
#include "tests/shell/fakes.h"
#include "ui/animation_box.h"
#include "ui/contrast.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"

namespace {

using online::OnlineTimer;
using online::testing::Answer;
using online::testing::LoopbackServer;

// Icon addresses in the weather pages name a host of their own (the page reader takes no
// port); the test's network sends that host to the loopback server.
constexpr const char* kIconHost = "http://icons.weather.test";

// This is the layout the weather reader expects, with icons under /i/ on kIconHost; once stripped,
// the day part reads "北京\r\n白天\r\n多云25℃\r\n".
std::string weatherPage() {
    return "<html><body>\r\n<div class=\"tab_hd clearfix\"><h3>北京 "
           "今天<span>5月1日</span></h3></div>\r\n"
           "<div class=\"day\"><img src=\"" +
           std::string(kIconHost) +
           "/i/d01.png\" />\r\n"
           "<p>白天</p>\r\n<p>多云</p>\r\n\r\n<p>25℃</p></div>\r\n"
           "<div class=\"night\"><img src=\"" +
           std::string(kIconHost) +
           "/i/n00.png\" />\r\n"
           "<p>夜间</p>\r\n<p>晴</p></div>\r\n<ul "
           "class=\"m_right\"><li>更多</li></ul></body></html>";
}

// Returns a solid yellow square PNG of the given side. Day and night icons get different sides, so
// the shown size tells which icon was fetched.
std::string png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Each test builds its own MainWindow, so settings and the clock can be set first. online and
// networkUp are atomics, changed by the test while the NetAccess lambdas built below read them.
class OnlineWindowsTest : public ::testing::Test {
protected:
    fakes::Context f;
    LoopbackServer server;
    std::atomic<bool> online{true};
    std::atomic<bool> networkUp{false};    // asked only when the service does not answer
    std::unique_ptr<shell::MainWindow> w;  // goes before the server

    // The network factory is called with a cancel flag and builds one NetAccess around it. online
    // needs the test's flag and a real probe, fetch sends icon addresses to the loopback server,
    // and networkUp reports the fixture's flag.
    void build(bool startOnline = false) {
        shell::ShellOptions o = f.options();
        o.online.hosts = fakes::Context::loopbackHosts(server.base());
        o.online.version = "7.5.0.0";
        o.online.limits = {.connectTimeoutMs = 2000, .totalTimeoutMs = 20000};
        o.online.network = [this, limits = o.online.limits](const std::atomic<bool>* cancel) {
            return online::NetAccess{
                .online =
                    [this, limits, cancel](const std::string& url) {
                        // When the flag is false the probe is never made, so an offline case sends
                        // no request at all.
                        return online.load() && online::isOnline(url, limits, cancel);
                    },
                .fetch =
                    [this, limits, cancel](const std::string& url) {
                        std::string u = url;
                        if (u.rfind(kIconHost, 0) == 0)
                            u = server.base() + u.substr(std::string(kIconHost).size());
                        return online::fetchUrl(u, limits, cancel);
                    },
                .networkUp = [this] { return networkUp.load(); },
            };
        };
        o.startOnline = startOnline;
        // This page is served before the window exists, so a guide load at start-up finds it;
        // tests that need another answer serve /guide/ again.
        server.serve("/guide/",
                     {.body = "<html><body><a href=\"/news.html\">新闻</a></body></html>"});
        w = std::make_unique<shell::MainWindow>(f.ctx, o);
        w->show();
        QApplication::processEvents();
    }
    // The window goes first. Deferred deletes and queued calls then run, so windows it deleted
    // later are gone before the server and the fakes.
    void TearDown() override {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    online::OnlineController& c() { return *w->online(); }
    QTimer& timer(OnlineTimer t) { return c().timer(t); }
    ui::AnimationBox* wnlBox() { return w->calendarPage()->box(); }
    online::WeatherView& weather() { return *c().weather(); }

    // Lets the event loop run until `done` holds (a worker's answer arrives as a queued call).
    static bool waitFor(const std::function<bool()>& done, int ms = 8000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            // Gives false after ms milliseconds, 8000 by default; each turn processes events for
            // up to 20 ms.
            if (t.elapsed() > ms) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    // Waits for every running worker to end and its answer to be shown.
    bool settle() {
        const bool ok = waitFor([this] { return c().workers().running() == 0; });
        // One more pass delivers the answer a worker posted just before it ended.
        QApplication::processEvents();
        return ok;
    }
    QStringList noticeWindows() const {
        QStringList titles;
        // Only windows registered as "xiaoxiWindows" that are NoticeWindows count.
        for (QWidget* x : f.ctx.windows.windows("xiaoxiWindows"))
            if (auto* n = qobject_cast<online::NoticeWindow*>(x)) titles << n->title();
        return titles;
    }
};

// --- the chain at start-up ---------------------------------------------------------------

TEST_F(OnlineWindowsTest, CreationArmsTheFirstWeatherRefreshAndUpdateCheck) {
    // build(true) starts online: the weather refresh fires after 3000 ms and the silent update
    // check after 30000 ms, while the announcement check is not yet armed.
    build(true);
    EXPECT_TRUE(timer(OnlineTimer::tianQiUpdateTime).isActive());
    EXPECT_EQ(timer(OnlineTimer::tianQiUpdateTime).interval(), 3000);
    EXPECT_TRUE(timer(OnlineTimer::checkUploadTime).isActive());
    EXPECT_EQ(timer(OnlineTimer::checkUploadTime).interval(), 30000);
    EXPECT_FALSE(timer(OnlineTimer::checkxiaoTime).isActive());
}

// With an empty update host the weather still starts, but no silent check is armed. A requested
// check opens the window with its message only: no timer, no progress bar, no worker.
TEST_F(OnlineWindowsTest, WithoutAnUpdateServerNothingIsCheckedAndTheWindowSaysSo) {
    shell::ShellOptions o = f.options();
    o.online.hosts.update.clear();
    o.startOnline = true;
    w = std::make_unique<shell::MainWindow>(f.ctx, o);
    EXPECT_TRUE(timer(OnlineTimer::tianQiUpdateTime).isActive());
    EXPECT_FALSE(timer(OnlineTimer::checkUploadTime).isActive());
    emit w->updateCheckRequested();
    online::UpdateWindow* u = c().updateWindow();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->statusText(), "没有设置升级服务器,无法检查更新。");
    EXPECT_FALSE(u->uploadTime().isActive());
    EXPECT_TRUE(u->progress()->isHidden());
    EXPECT_EQ(c().workers().running(), 0);
}

// Showing the window must not load the network-information backend; the first weather refresh
// does. The skip comes after the null check, so that half runs on every machine.
TEST_F(OnlineWindowsTest, TheSystemNetworkStateIsFollowedFromTheFirstOnlineWorkNotFromTheStart) {
    // The real network (loopback hosts), so the system's word on it is wanted.
    shell::ShellOptions o = f.options();
    o.online.hosts = fakes::Context::loopbackHosts(server.base());
    o.online.limits = {.connectTimeoutMs = 2000, .totalTimeoutMs = 5000};
    o.startOnline = true;
    w = std::make_unique<shell::MainWindow>(f.ctx, o);
    w->show();
    QApplication::processEvents();
    // Loading the backend (GLib, D-Bus) is no part of showing the panel.
    EXPECT_EQ(QNetworkInformation::instance(), nullptr);
    if (QNetworkInformation::availableBackends().isEmpty())
        GTEST_SKIP() << "no network-information backend on this machine";
    c().fire(OnlineTimer::tianQiUpdateTime);
    EXPECT_NE(QNetworkInformation::instance(), nullptr);
    // The refresh's worker must end before the window is torn down.
    ASSERT_TRUE(settle());
}

// The forecast service is used when the page host is empty: a search for the city, then the hourly
// forecast.
TEST_F(OnlineWindowsTest, OpenMeteoWeatherShowsOurOwnIconAndTheText) {
    std::string forecast = R"({"hourly":{"time":["2024-05-01T12:00","2024-05-01T13:00"],)"
                           R"("weather_code":[0,95],"temperature_2m":[20.2,23.6],)"
                           R"("wind_speed_10m":[5,12],"wind_direction_10m":[0,90]}})";
    server.serve("/v1/search", {.body = R"({"results":[{"name":"北京","latitude":39.9,)"
                                        R"("longitude":116.4,"country_code":"CN"}]})"});
    server.serve("/v1/forecast", {.body = forecast});
    f.ctx.settings.weathercity = "北京";
    f.clock.set(2024, 5, 1, 12, 0, 0);
    shell::ShellOptions o = f.options();
    o.online.hosts = fakes::Context::loopbackHosts(server.base());
    o.online.hosts.weatherPage.clear();  // Open-Meteo's place is not taken
    o.online.limits = {.connectTimeoutMs = 2000, .totalTimeoutMs = 5000};
    w = std::make_unique<shell::MainWindow>(f.ctx, o);
    w->show();
    c().fire(OnlineTimer::tianQiUpdateTime);
    ASSERT_TRUE(settle());
    ASSERT_GE(weather().iconObject(), 0);
    ASSERT_GE(weather().textObject(), 0);
    // 20.2 and 23.6 round to the 20～24 range, and the east wind matches the 90° direction of the
    // 13:00 hour.
    EXPECT_EQ(wnlBox()->text(weather().textObject()),
              "北京\r\n今日白天 雷阵雨\r\n20～24℃\r\n东风2级");
    // Our own thunder picture, no fetch: only the probe, the search and the forecast went out.
    EXPECT_EQ(wnlBox()->objectRect(weather().iconObject()).size(), QSize(64, 64));
    EXPECT_EQ(server.requests().size(), 3u);
    // 6 h and 1 s: from 12:00:00 to the next refresh at 18:00:01.
    EXPECT_EQ(timer(OnlineTimer::tianQiUpdateTime).interval(), 6 * 3600 * 1000 + 1000);
}

// --- weather -----------------------------------------------------------------------------

TEST_F(OnlineWindowsTest, ServedGbkWeatherShowsTheDayOrNightPartWithItsIcon) {
    struct Case {
        int hour;
        const char* text;
        int icon;  // side of the served icon picture
        int nextMs;
    };
    const Case cases[] = {
        {17, "北京\r\n白天\r\n多云25℃\r\n", 20, 3601 * 1000},  // 18:00:01 today
        {6, "北京\r\n夜间\r\n晴\r\n", 24, 90001 * 1000},       // 07:00:01 of the next day
    };
    server.serve("/i/d01.png", {.body = png(20)});
    server.serve("/i/n00.png", {.body = png(24)});
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1", {.body = online::utf8ToGbk(weatherPage())});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hour);
        f.clock.set(2024, 5, 1, k.hour, 0, 0);
        f.ctx.settings.weathercity = "北京";
        f.ctx.settings.weathercolour = 0x0000FF;  // red
        build();
        c().fire(OnlineTimer::tianQiUpdateTime);
        // The loading picture appears at once, before the worker answers, and is removed once the
        // text arrives.
        ASSERT_EQ(weather().loadingObjects().size(), 1u);
        const int loading = weather().loadingObjects().front();
        EXPECT_EQ(wnlBox()->position(loading), QPoint(200, 80));
        ASSERT_TRUE(waitFor([this] { return weather().textObject() >= 0; }));
        EXPECT_FALSE(wnlBox()->exists(loading));
        const int icon = weather().iconObject(), text = weather().textObject();
        EXPECT_EQ(wnlBox()->text(text), k.text);
        EXPECT_EQ(wnlBox()->position(text), QPoint(200, 140));
        // The colour setting is read as 0xBBGGRR, so 0x0000FF shows as pure red.
        EXPECT_EQ(wnlBox()->colour(text), QColor(255, 0, 0));
        EXPECT_EQ(wnlBox()->position(icon), QPoint(150, 0));
        EXPECT_EQ(wnlBox()->objectRect(icon).size(), QSize(k.icon, k.icon));
        EXPECT_EQ(timer(OnlineTimer::tianQiUpdateTime).interval(), k.nextMs);
        // The start tip is armed after a shown refresh or when there is no network, but not after
        // a failed page.
        EXPECT_TRUE(timer(OnlineTimer::StartTiShiTime).isActive());

        // A second refresh changes the two objects and makes no new ones.
        const int objects = wnlBox()->count();
        // A click on the weather label asks for a new refresh.
        weather().weatherLabel()->released(Qt::LeftButton, QPoint());
        ASSERT_TRUE(settle());
        EXPECT_EQ(wnlBox()->count(), objects);
        EXPECT_EQ(weather().iconObject(), icon);
        EXPECT_EQ(weather().textObject(), text);

        // The start tip shows once per run.
        c().fire(OnlineTimer::StartTiShiTime);
        const int tip = weather().startTipObject();
        ASSERT_GE(tip, 0);
        // At its place or below the texts that reach it (here the weather lines), on none.
        EXPECT_EQ(wnlBox()->position(tip).x(), 20);
        EXPECT_GE(wnlBox()->position(tip).y(), 215);
        EXPECT_TRUE(wnlBox()->textRectsIn(wnlBox()->objectRect(tip)).empty());
        // The tip removes itself 10000 ms after it shows.
        EXPECT_EQ(wnlBox()->pendingRemovalDelay(tip), 10000);
        c().fire(OnlineTimer::StartTiShiTime);
        // A second firing shows no new tip: the same object number stays.
        EXPECT_EQ(weather().startTipObject(), tip);
        // The window goes before the next case, so its timers and workers do not carry over.
        w.reset();
    }
}

// An empty city makes the first refresh locate one; both the live settings and the stored row must
// then hold it.
TEST_F(OnlineWindowsTest, FirstRunLocatesTheCityAndSavesIt) {
    server.serve("/iframe_weather.php?type=w", {.body = online::utf8ToGbk(weatherPage())});
    f.clock.set(2024, 5, 1, 9, 0, 0);
    f.ctx.settings.weathercity.clear();
    {
        // This store closes at the end of the block, before build() opens the program's own.
        store::DataStore db(f.ctx.paths);
        ASSERT_TRUE(db.openDatabase());
        db.loadSettings(false);  // the settings row the start writes
    }
    build();
    c().fire(OnlineTimer::tianQiUpdateTime);
    ASSERT_TRUE(waitFor([this] { return weather().textObject() >= 0; }));
    EXPECT_EQ(f.ctx.settings.weathercity, "北京");
    store::DataStore db(f.ctx.paths);
    ASSERT_TRUE(db.openDatabase());
    EXPECT_EQ(db.loadSettings(false).weathercity, "北京");
}

// Offline with no network: NoNetwork for 5000 ms and no retry. Network up but no answer: the
// Unreachable note with its words, retried in 180000 ms. Online with the page missing: Failed for
// 3000 ms, retried, and no start tip.
TEST_F(OnlineWindowsTest, FailureAndNoNetworkShowTheirPicturesForTheirTime) {
    struct Case {
        bool online, networkUp;
        online::WeatherNote note;
        QPoint at;
        int showMs;
        int retryMs;  // tianQiUpdateTime afterwards; 0 = stopped
        bool startTip;
    };
    const Case cases[] = {
        {false, false, online::WeatherNote::NoNetwork, {200, 50}, 5000, 0, true},
        // On a network, a service that does not answer is named as such, and tried again.
        {false, true, online::WeatherNote::Unreachable, {150, 56}, 5000, 180000, true},
        // the page is missing: 404
        {true, true, online::WeatherNote::Failed, {200, 50}, 3000, 180000, false},
    };
    f.ctx.settings.weathercity = "北京";
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.note));
        // The flags are not reset between cases, so each case sets both itself.
        online = k.online;
        networkUp = k.networkUp;
        build();
        c().fire(OnlineTimer::tianQiUpdateTime);
        ASSERT_TRUE(waitFor([this] { return weather().noteObject() >= 0; }));
        const int note = weather().noteObject();
        EXPECT_EQ(weather().noteKind(), k.note);
        EXPECT_EQ(wnlBox()->position(note), k.at);
        EXPECT_EQ(wnlBox()->pendingRemovalDelay(note), k.showMs);
        if (k.note == online::WeatherNote::Unreachable) {
            EXPECT_EQ(wnlBox()->text(note), "天气服务暂时无法连接");
            // The note's right edge stays inside the box, so the longer words are not clipped.
            EXPECT_LE(wnlBox()->objectRect(note).right(), wnlBox()->width() - 1);
        }
        // After any note, no loading, icon or text object remains.
        EXPECT_TRUE(weather().loadingObjects().empty());
        EXPECT_EQ(weather().iconObject(), -1);
        EXPECT_EQ(weather().textObject(), -1);
        EXPECT_EQ(timer(OnlineTimer::tianQiUpdateTime).isActive(), k.retryMs > 0);
        if (k.retryMs > 0) {
            EXPECT_EQ(timer(OnlineTimer::tianQiUpdateTime).interval(), k.retryMs);
        }
        EXPECT_EQ(timer(OnlineTimer::StartTiShiTime).isActive(), k.startTip);
        w.reset();
    }
}

// Weather that could not be refreshed for six hours says how old it is; a fresh refresh
// takes the age away again.
TEST_F(OnlineWindowsTest, OldWeatherShowsItsAge) {
    server.serve("/i/d01.png", {.body = png(20)});
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1", {.body = online::utf8ToGbk(weatherPage())});
    f.clock.set(2024, 5, 1, 9, 0, 0);
    f.ctx.settings.weathercity = "北京";
    build();
    c().fire(OnlineTimer::tianQiUpdateTime);
    ASSERT_TRUE(waitFor([this] { return weather().textObject() >= 0; }));
    const QString fresh = weather().shownText();
    ASSERT_EQ(fresh, "北京\r\n白天\r\n多云25℃\r\n");

    online = false;
    networkUp = true;
    struct Step {
        int hour;
        QString shown;
    } steps[] = {{14, fresh}, {16, fresh + "\r\n（7小时前的天气）"}};
    for (const Step& s : steps) {
        f.clock.set(2024, 5, 1, s.hour, 0, 0);
        c().fire(OnlineTimer::tianQiUpdateTime);
        ASSERT_TRUE(settle());
        EXPECT_EQ(weather().shownText(), s.shown) << s.hour;
    }
    online = true;
    c().fire(OnlineTimer::tianQiUpdateTime);
    ASSERT_TRUE(settle());
    EXPECT_EQ(weather().shownText(), fresh);
}

// --- update window -----------------------------------------------------------------------

TEST_F(OnlineWindowsTest, UpdateWindowReportsEachAnswerOfTheVersionFile) {
    struct Case {
        const char* name;
        bool online;
        std::string file;  // "" = not served (404)
        const char* status;
        int retryMs;
        int closeMs;
        const char* link;  // the link's caption, or null when no link shows
    };
    const Case cases[] = {
        {"offline", false, "", "亲！没有联网哦,3分种后重试...", 180000, 0, nullptr},
        {"no file", true, "", "获取版本信息失败，5分种后再试...", 300000, 0, nullptr},
        {"no url", true, "ver=7.6.0.0\r\nhttp://x", "获取更新地址失败,5分种后再试...", 300000, 0,
         nullptr},
        {"one line", true, "ver=7.6.0.0 url=http://x", "获取版本信息失败,5分种后重试...", 300000, 0,
         nullptr},
        {"same", true, "ver=7.5.0.0\r\nurl=http://dl.test/a",
         "您当前版本为最新版本,无需更新,3秒后自动关闭...", 0, 3000, nullptr},
        {"empty url", true, "ver=7.6.0.0\r\nurl=", "获取新版下载地址失败,3秒后自动关闭...", 0, 3000,
         nullptr},
        {"newer", true, "ver=7.6.0.0\r\nurl=https://dl.test/wnl.zip",
         "服务器己存在新版本:7.6.0.0正准备下载地址...", 0, 0,
         "点此下载更新到最新版本Ver：7.6.0.0版"},
        {"older", true, "ver=7.4.0.0\r\nurl=https://dl.test/wnl.zip",
         "服务器己存在新版本:7.4.0.0正准备下载地址...", 0, 0,
         "点此下载更新到最新版本Ver：7.4.0.0版"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        online = k.online;
        // An empty file is not served, so the check gets a 404.
        if (!k.file.empty()) server.serve("/wnl.txt", {.body = online::utf8ToGbk(k.file)});
        build();
        emit w->updateCheckRequested();
        online::UpdateWindow* u = c().updateWindow();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->size(), QSize(200, 100));
        EXPECT_EQ(u->closeButton()->toolTip(), "关闭");
        EXPECT_TRUE(u->uploadTime().isActive());
        // The window first waits 3000 ms before it checks.
        EXPECT_EQ(u->uploadTime().interval(), 3000);
        EXPECT_TRUE(u->link()->isHidden());
        emit w->updateCheckRequested();  // a second request brings the same window forward
        EXPECT_EQ(f.ctx.windows.windows("uploadWindows").size(), 1);

        // Restarting the timer with 0 runs the check now instead of after 3 s.
        u->uploadTime().start(0);
        ASSERT_TRUE(waitFor([&] { return u->statusText() == QString::fromUtf8(k.status); }))
            << u->statusText().toStdString();
        // The worker must end here, so no later status can follow.
        ASSERT_TRUE(settle());
        EXPECT_EQ(u->statusText(), QString::fromUtf8(k.status));
        EXPECT_EQ(u->uploadTime().isActive(), k.retryMs > 0);
        if (k.retryMs) {
            EXPECT_EQ(u->uploadTime().interval(), k.retryMs);
        }
        EXPECT_EQ(u->closeTime().isActive(), k.closeMs > 0);
        if (k.closeMs) {
            EXPECT_EQ(u->closeTime().interval(), k.closeMs);
        }
        EXPECT_EQ(u->link()->isHidden(), k.link == nullptr);
        EXPECT_EQ(u->progress()->isHidden(), k.link != nullptr);
        if (k.link) {
            EXPECT_TRUE(u->link()->text().contains(QString::fromUtf8(k.link)));
            // The link's anchor opens the address from the file, not the anchor text.
            emit u->link()->linkActivated(QStringLiteral("#download"));
            EXPECT_EQ(f.launcher.opened, QStringList{"https://dl.test/wnl.zip"});
        }
        f.launcher.opened.clear();
        w.reset();
        // Events run after the reset, so the closed window is gone before the next case registers
        // another.
        QApplication::processEvents();
    }
}

// The file's address is shown as a link even when it is no web address, but activating it opens
// nothing. openServerLink refuses the same text and accepts an https address.
TEST_F(OnlineWindowsTest, DownloadLinkThatIsNotAWebAddressIsRefused) {
    for (const char* address : {"file:///bin/sh", "javascript:alert(1)", "/usr/bin/xterm"}) {
        SCOPED_TRACE(address);
        server.serve("/wnl.txt", {.body = std::string("ver=7.6.0.0\r\nurl=") + address});
        build();
        emit w->updateCheckRequested();
        online::UpdateWindow* u = c().updateWindow();
        u->uploadTime().start(0);
        ASSERT_TRUE(waitFor([&] { return u->link()->isVisible(); }));
        emit u->link()->linkActivated(QStringLiteral("#download"));
        EXPECT_TRUE(f.launcher.opened.isEmpty());
        EXPECT_FALSE(c().openServerLink(QString::fromUtf8(address)));
        EXPECT_TRUE(c().openServerLink(QStringLiteral("https://dl.test/wnl.zip")));
        f.launcher.opened.clear();
        w.reset();
    }
}

// --- notice window -----------------------------------------------------------------------

TEST_F(OnlineWindowsTest, AnAnnouncementIsShownOnce) {
    f.clock.set(2024, 5, 1, 0, 30, 0);  // the file of hour 0
    // The key is followed by HTML and trailing spaces. The shown text loses the tags, and the
    // stored digest is of the text without the spaces.
    server.serve("/0.txt", {.body = online::utf8ToGbk("消息文本=<b>端午安康</b>  ")});
    build();
    c().fire(OnlineTimer::checkxiaoTime);
    ASSERT_TRUE(waitFor([this] { return timer(OnlineTimer::xiaoKongzhiTimeofXiao).isActive(); }));
    // The notice opens 1000 ms after the announcement arrives.
    EXPECT_EQ(timer(OnlineTimer::xiaoKongzhiTimeofXiao).interval(), 1000);
    c().fire(OnlineTimer::xiaoKongzhiTimeofXiao);
    ASSERT_EQ(noticeWindows(), QStringList{"今日消息"});
    online::NoticeWindow* n = c().noticeWindow();
    // 950 = 1280 − 330 and 500 = 800 − 300: a 320×260 window 10 px in from the right and 40 px up
    // from the bottom of a 1280×800 area.
    EXPECT_EQ(n->geometry(), QRect(1280 - 330, 800 - 300, 320, 260));
    EXPECT_EQ(n->infoBox()->toPlainText(), "端午安康");
    EXPECT_EQ(n->icon(), online::NoticeIcon::Loudspeaker);
    EXPECT_EQ(n->iconBox()->position(n->iconObject()), QPoint(10, 10));
    n->closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(noticeWindows().isEmpty());
    // Closing the window clears the stored message, so it cannot open again from the notice.
    EXPECT_EQ(c().notice().read().message, "");

    // The same text again, in another hour: remembered, not shown.
    c().fire(OnlineTimer::checkxiaoTime);
    ASSERT_TRUE(settle());
    // The text was already seen, so the control timer is not armed, and the digest is counted
    // once, not twice.
    EXPECT_FALSE(timer(OnlineTimer::xiaoKongzhiTimeofXiao).isActive());
    store::DataStore db(f.ctx.paths);
    ASSERT_TRUE(db.openDatabase());
    EXPECT_EQ(db.countSeenMessage(online::announcementDigest("<b>端午安康</b>")), 1);
}

// At 14:00 the silent check stores an offer and arms its timer. The announcement check then comes
// 30000 ms later and arms its own.
TEST_F(OnlineWindowsTest, AnAnnouncementReplacesAWaitingOfferAndTheWindowNeverOpensTwice) {
    f.clock.set(2024, 5, 1, 14, 0, 0);
    server.serve("/wnl.txt", {.body = "ver=7.6.0.0\r\nurl=https://dl.test/wnl.zip"});
    server.serve("/14.txt", {.body = online::utf8ToGbk("消息文本=新版本今日发布")});
    build();
    c().fire(OnlineTimer::checkUploadTime);
    ASSERT_TRUE(waitFor([this] { return timer(OnlineTimer::xiaoKongzhiTimeofUpdate).isActive(); }));
    // After an offer, the next silent check is a day away.
    EXPECT_EQ(timer(OnlineTimer::checkUploadTime).interval(), 86400000);
    EXPECT_EQ(timer(OnlineTimer::checkxiaoTime).interval(), 30000);
    c().fire(OnlineTimer::checkxiaoTime);
    ASSERT_TRUE(waitFor([this] { return timer(OnlineTimer::xiaoKongzhiTimeofXiao).isActive(); }));

    // The offer's timer comes first, but the notice now holds the announcement.
    c().fire(OnlineTimer::xiaoKongzhiTimeofUpdate);
    EXPECT_EQ(noticeWindows(), QStringList{"今日消息"});
    EXPECT_EQ(c().noticeWindow()->infoBox()->toPlainText(), "新版本今日发布");
    c().fire(OnlineTimer::xiaoKongzhiTimeofXiao);
    // The announcement timer finds the window already open, opens no second one and is armed again
    // at 60000 ms.
    EXPECT_EQ(noticeWindows(), QStringList{"今日消息"});
    EXPECT_TRUE(timer(OnlineTimer::xiaoKongzhiTimeofXiao).isActive());
    EXPECT_EQ(timer(OnlineTimer::xiaoKongzhiTimeofXiao).interval(), 60000);
}

// The offer is stored directly, without a network. Each case must be storable again, because
// closing the window clears it.
TEST_F(OnlineWindowsTest, AnOfferShowsBothVersionsAndOpensOnlyAWebDownloadLink) {
    build();
    struct Case {
        const char* address;
        bool opened;
    };
    for (const Case& k :
         {Case{"https://dl.test/wnl.zip", true}, Case{"file:///etc/passwd", false}}) {
        SCOPED_TRACE(k.address);
        ASSERT_TRUE(c().notice().storeOffer({"7.5.0.0", "7.6.0.0", k.address}));
        c().fire(OnlineTimer::xiaoKongzhiTimeofUpdate);
        online::NoticeWindow* n = c().noticeWindow();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->title(), "新版本更新提示");
        EXPECT_EQ(n->icon(), online::NoticeIcon::Update);
        EXPECT_TRUE(n->infoBox()->toPlainText().contains("您当前版本为Ver：7.5.0.0"));
        EXPECT_TRUE(n->infoBox()->toPlainText().contains("服务器版本为Ver：7.6.0.0"));
        EXPECT_TRUE(n->infoBox()->toHtml().contains(QString::fromUtf8(k.address)));
        emit n->infoBox()->anchorClicked(QUrl(QString::fromUtf8(k.address)));
        // Only the https address reaches the launcher; the file address is shown but refused.
        EXPECT_EQ(f.launcher.opened.size(), k.opened ? 1 : 0);
        f.launcher.opened.clear();
        n->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(c().notice().read().update.serverVersion, "");
    }
}

// --- web guide and links ---------------------------------------------------------------

TEST_F(OnlineWindowsTest, WebGuideShowsItsIndicatorUntilTheHomePageHasLoaded) {
    build();
    // The home page is held, so the indicator can be seen before it completes.
    server.serve("/guide/", {.body = "<html><body><a href=\"/news.html\">新闻</a></body></html>",
                             .held = true});
    online::WebGuidePage* page = w->webPage();
    ui::AnimationBox* box = page->indicatorBox();
    w->button("myWebButton")->click();
    EXPECT_EQ(w->currentPage(), shell::kWebPage);
    // The guide's button is disabled while its page is current.
    EXPECT_FALSE(w->button("myWebButton")->isEnabled());
    EXPECT_TRUE(w->button("riliButton")->isEnabled());
    // The loading text and animation while the home page loads.
    ASSERT_TRUE(waitFor([&] { return box->count() > 0; }));
    EXPECT_FALSE(page->isGuideShown());
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->text(0), "正在载入...");
    EXPECT_EQ(box->position(0), QPoint(120, (530 - 5) / 2 - 16));
    EXPECT_EQ(box->position(1), QPoint(50, (530 - 5) / 2));
    server.release();
    ASSERT_TRUE(waitFor([&] { return page->isGuideShown(); }));
    EXPECT_EQ(page->address().toStdString(), server.base() + "/guide/");
    EXPECT_EQ(box->count(), 0);
    EXPECT_TRUE(page->browser()->toPlainText().contains("新闻"));
    // A link inside the guide opens in the user's browser, resolved against the guide.
    emit page->browser()->anchorClicked(QUrl("/news.html"));
    EXPECT_EQ(f.launcher.opened, QStringList{QString::fromStdString(server.base() + "/news.html")});
    // Once shown, the guide stays: another visit only switches the page.
    const size_t requests = server.requests().size();
    w->button("riliButton")->click();
    w->button("myWebButton")->click();
    ASSERT_TRUE(settle());
    // The count is unchanged: the second visit sent no request, not even a probe.
    EXPECT_EQ(server.requests().size(), requests);
}

// Every link of the built-in guide reads on the guide's own background at WCAG AA (4.5:1).
TEST(WebGuideLook, LinksReachTheContrastOfBodyText) {
    QFile file(QStringLiteral(":/online/guide.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The guide is loaded from the program's resources straight into a WebGuidePage, without a
    // window.
    online::WebGuidePage page(QStringLiteral("qrc:/online/guide.html"));
    page.documentLoaded(QStringLiteral("qrc:/online/guide.html"), file.readAll(), true);
    ASSERT_TRUE(page.isGuideShown());
    QTextDocument* doc = page.browser()->document();
    const QColor background = doc->rootFrame()->frameFormat().background().color();
    ASSERT_EQ(background, QColor(0x2f, 0x3a, 0x45));
    int links = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isAnchor()) continue;
            ++links;
            const QColor colour = f.foreground().color();
            EXPECT_GE(ui::contrastRatio(colour, background), 4.5)
                << it.fragment().text().toStdString() << " " << colour.name().toStdString();
        }
    }
    // At least 16 links are required, so the check cannot pass on a guide whose links were not
    // found.
    EXPECT_GE(links, 16);
}

// Offline, one note shows at (100, 100) for 5000 ms and no address is set. Online again with a 404
// home page, the indicator stays and the address is set, but the browser stays hidden.
TEST_F(OnlineWindowsTest, WebGuideOfflineOrUnloadedStaysHidden) {
    online = false;
    build();
    online::WebGuidePage* page = w->webPage();
    ui::AnimationBox* box = page->indicatorBox();
    w->button("myWebButton")->click();
    ASSERT_TRUE(settle());
    ASSERT_EQ(box->count(), 1);
    EXPECT_EQ(box->position(0), QPoint(100, 100));
    EXPECT_EQ(box->pendingRemovalDelay(0), 5000);
    EXPECT_FALSE(page->isGuideShown());
    EXPECT_TRUE(page->address().isEmpty());

    // Online again but the home page does not answer: the indicator stays, the browser hidden.
    online = true;
    server.serve("/guide/", {.status = 404});
    // Leaving the page and coming back starts a new load.
    w->button("riliButton")->click();
    w->button("myWebButton")->click();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(page->isGuideShown());
    EXPECT_EQ(box->text(1), "正在载入...");
    EXPECT_EQ(page->address().toStdString(), server.base() + "/guide/");
}

// The redirect is followed, as the /elsewhere request shows, but a home page reached at another
// address is not shown.
TEST_F(OnlineWindowsTest, AGuideHomeThatRedirectsElsewhereStaysHidden) {
    build();
    server.serve("/guide/", {.status = 302, .headers = {"Location: /elsewhere"}});
    server.serve("/elsewhere", {.body = "<html><body>别处</body></html>"});
    online::WebGuidePage* page = w->webPage();
    w->button("myWebButton")->click();
    ASSERT_TRUE(waitFor([&] {
        for (const auto& r : server.requests())
            if (r.target == "/elsewhere") return true;
        return false;
    }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(page->isGuideShown());
    EXPECT_EQ(page->indicatorBox()->count(), 2);  // the indicator stays
}

// With no guide host the home is the built-in guide. It shows offline with no request to the
// server, after the indicator's two objects appear and go.
TEST_F(OnlineWindowsTest, WithoutAGuideServerTheBuiltInGuideShowsOffline) {
    online = false;
    f.ctx.settings.weathercity = "北京";
    shell::ShellOptions o = f.options();
    o.online.hosts.guide.clear();
    w = std::make_unique<shell::MainWindow>(f.ctx, o);
    w->show();
    online::WebGuidePage* page = w->webPage();
    EXPECT_EQ(page->home().toStdString(), online::kBuiltInGuide);
    w->button("myWebButton")->click();
    // The indicator of the guide's logic, then the page from the program itself.
    EXPECT_EQ(page->indicatorBox()->count(), 2);
    ASSERT_TRUE(waitFor([&] { return page->isGuideShown(); }));
    EXPECT_EQ(page->indicatorBox()->count(), 0);
    EXPECT_TRUE(page->browser()->toPlainText().contains("12306"));
    EXPECT_TRUE(server.requests().empty());
    // Its links open in the user's browser.
    emit page->browser()->anchorClicked(QUrl("https://www.12306.cn/"));
    EXPECT_EQ(f.launcher.opened, QStringList{"https://www.12306.cn/"});
}

// The TV button and the national weather label open fixed web addresses, while the forum button
// and the help entry are hidden.
TEST_F(OnlineWindowsTest, LinksOpenRealPagesAndThoseWithoutOneAreHidden) {
    build();
    struct Case {
        std::function<void()> act;
        const char* address;
    };
    const Case cases[] = {
        {[this] { w->button("tv_Button")->click(); }, "https://tv.cctv.com/live/"},
        {[this] { weather().nationalWeatherLabel()->released(Qt::LeftButton, QPoint()); },
         "https://www.weather.com.cn/"},
    };
    for (const Case& k : cases) {
        f.launcher.opened.clear();
        k.act();
        EXPECT_EQ(f.launcher.opened, QStringList{k.address}) << k.address;
    }
    EXPECT_TRUE(w->button("tv_Button")->isEnabled());
    // No forum or help site exists: their controls are hidden, not dead.
    EXPECT_TRUE(w->button("myhomeButton")->isHidden());
    ASSERT_NE(w->menuAction("使用帮助"), nullptr);
    EXPECT_FALSE(w->menuAction("使用帮助")->isVisible());
    EXPECT_EQ(weather().nationalWeatherLabel()->toolTip(), "点此查询全国天气预报");
    EXPECT_EQ(weather().weatherLabel()->toolTip(), "点击刷新天气数据...");
}

// --- workers and the end of the program ---------------------------------------------------

TEST_F(OnlineWindowsTest, AWorkerStillRunningWhenTheWindowGoesDoesNotCrashIt) {
    server.serve("/wnl.txt", {.body = "ver=7.6.0.0\r\nurl=https://dl.test/a", .held = true});
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1", {.body = "x", .held = true});
    f.ctx.settings.weathercity = "北京";
    build();
    c().fire(OnlineTimer::checkUploadTime);
    c().fire(OnlineTimer::tianQiUpdateTime);
    emit w->updateCheckRequested();
    c().updateWindow()->uploadTime().start(0);
    ASSERT_TRUE(waitFor([this] { return server.held() >= 3; }));
    EXPECT_GE(c().workers().running(), 3);
    QPointer<shell::MainWindow> gone(w.get());
    // exitProgram schedules the window's deletion. Sending deferred deletes carries it out, which
    // QPointer then reports.
    w->exitProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    // The pointer is released, not reset, since the window deleted itself.
    static_cast<void>(w.release());  // deleted by its exit
    // Whatever the cancelled requests still hand back finds no window to reach.
    QApplication::processEvents();
    // No update window is left registered after the exit.
    EXPECT_TRUE(f.ctx.windows.windows("uploadWindows").isEmpty());
}

// Words on the program's pictures are drawn by the program, in its own fonts: SVG text would
// make the renderer look up and load a face of its own, and show boxes where none has the
// characters.
TEST(PictureWords, NoPictureHoldsText) {
    int pictures = 0;
    QDirIterator it(QStringLiteral(QORVEL_RESOURCES_DIR), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_FALSE(f.readAll().contains("<text")) << f.fileName().toStdString();
        ++pictures;
    }
    // More than 20 pictures must be found, so a wrong resource directory cannot pass.
    EXPECT_GT(pictures, 20);
}

// Sums the three channel differences: 0 for the same colour, up to 765 for black against white.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The weather notes and the start tip carry their words, drawn in their ink inside the frame.
TEST(PictureWords, TheWeatherNotesCarryTheirWords) {
    struct Case {
        const char* name;
        QSize size;
        QColor ink;
    };
    const QColor white(Qt::white);
    for (const Case& c :
         {Case{"weather_loading", {100, 24}, white}, Case{"weather_failed", {110, 28}, white},
          Case{"no_network", {110, 28}, white},
          Case{"start_tip", {280, 22}, QColor(0x7a, 0x4a, 0)}}) {
        SCOPED_TRACE(c.name);
        const QImage note = online::onlinePicture(QString::fromLatin1(c.name), c.size).toImage();
        const QImage frame = ui::picture(QString::fromLatin1(c.name), c.size).toImage();
        ASSERT_EQ(note.size(), frame.size());
        QRect words;
        for (int y = 0; y < note.height(); ++y)
            for (int x = 0; x < note.width(); ++x)
                if (distance(note.pixelColor(x, y), c.ink) + 8 <
                    distance(frame.pixelColor(x, y), c.ink))
                    words |= QRect(x, y, 1, 1);
        // A line of characters, not a stray pixel.
        EXPECT_GT(words.width(), c.size.width() / 2);
        EXPECT_TRUE(QRect(QPoint(2, 2), c.size - QSize(4, 4)).contains(words))
            << words.x() << "," << words.y() << " " << words.width() << "x" << words.height();
    }
}

}  // namespace
