// The version file, the silent check's decisions and the update window's steps.
#include <gtest/gtest.h>

#include "online/gbk.h"
#include "online/notice.h"
#include "online/version_file.h"
#include "tests/online/canned_answer.h"
#include "tests/online/loopback_server.h"

namespace online {
namespace {

// The text is split at CRLF only: the first line gives serverVersion, the second downloadAddress,
// and what follows a second CRLF, here "extra", reaches neither field.
TEST(ReadVersionFile, TakesTwoLinesWithoutTheirKeys) {
    VersionFile f =
        readVersionFile("ver=ver=7.6.0.0\r\nurl=https://dl.qorvel.example/7.6.exe\r\nextra");
    EXPECT_TRUE(f.usable());
    EXPECT_EQ(f.serverVersion, "7.6.0.0");  // "ver=" written twice: both go
    EXPECT_EQ(f.downloadAddress, "https://dl.qorvel.example/7.6.exe");

    // A single line holding both keys still sets hasVer and hasUrl, so finding the keys and
    // finding two lines are reported apart.
    VersionFile oneLine = readVersionFile("ver=7.6 url=x");
    EXPECT_TRUE(oneLine.hasVer && oneLine.hasUrl);
    EXPECT_FALSE(oneLine.twoLines);
    EXPECT_FALSE(readVersionFile("ver=7.6\nurl=x").twoLines);  // LF alone does not split
    EXPECT_FALSE(readVersionFile("").usable());
}

TEST(CurrentVersion, IsTheProgramFileVersion) { EXPECT_EQ(currentVersion(), "7.5.0.0"); }

TEST(DecideSilentCheck, RetryPeriodsAndOffers) {
    const struct {
        const char* name;
        bool online;
        const char* file;
        int nextCheckMs;
        int announcementMs;
        bool offer;
    } cases[] = {
        {"offline", false, "", 300000, 0, false},
        {"same version", true, "ver=7.5.0.0\r\nurl=https://dl/x", 86400000, 30000, false},
        {"newer", true, "ver=7.6.0.0\r\nurl=https://dl/x", 86400000, 30000, true},
        {"lower counts as newer", true, "ver=7.4.0.0\r\nurl=https://dl/x", 86400000, 30000, true},
        {"no address", true, "ver=7.6.0.0\r\nurl=", 600000, 30000, false},
        {"one line", true, "ver=7.6.0.0 url=https://dl/x", 86400000, 30000, false},
        {"no url key", true, "ver=7.6.0.0\r\nhttps://dl/x", 86400000, 30000, false},
        {"failed fetch", true, "", 86400000, 30000, false},
    };
    for (const auto& c : cases) {
        SilentCheckDecision d = decideSilentCheck(c.online, c.file, "7.5.0.0");
        EXPECT_EQ(d.nextCheckMs, c.nextCheckMs) << c.name;
        EXPECT_EQ(d.announcementMs, c.announcementMs) << c.name;
        EXPECT_EQ(d.offer.has_value(), c.offer) << c.name;
    }
}

// openNoticeMs is 1000 only for an offer whose version and address are both non-blank, yet the
// notice is written in every case.
TEST(SilentUpdateCheck, StoresTheOfferAndOpensTheNoticeOnlyWhenComplete) {
    const struct {
        const char* file;
        int openNoticeMs;
    } cases[] = {
        {"ver=7.6.0.0\r\nurl=https://dl.qorvel.example/x.exe", 1000},
        // A version of spaces differs from ours but is no offer worth showing.
        {"ver=  \r\nurl=https://dl.qorvel.example/x.exe", 0},
        {"ver=7.6.0.0\r\nurl=   ", 0},
    };
    for (const auto& c : cases) {
        // A fresh notice per case, so an offer stored by an earlier case cannot be read back.
        SharedNotice notice;
        NetAccess net{
            .online = [](const std::string&) { return true; },
            .fetch = [&](const std::string&) { return testing::answered(utf8ToGbk(c.file)); }};
        OnlineHosts hosts;
        // The fetch above ignores its URL, so this host is never contacted.
        hosts.update = "http://update.test";
        SilentCheckResult r = silentUpdateCheck(net, hosts, "7.5.0.0", notice);
        EXPECT_EQ(r.openNoticeMs, c.openNoticeMs) << c.file;
        OnlineNotice n = notice.read();
        EXPECT_EQ(n.kind, 1) << c.file;
        EXPECT_EQ(n.update.currentVersion, "7.5.0.0");
    }
}

// Retry waits 300000 ms, five minutes, after a missing file, a missing url key or a one-line file.
// Close waits 3000 ms after our own version or an empty address, and only an offer starts no
// timer. The two failure texts differ in punctuation and wording, so each must match byte for
// byte.
TEST(DecideWindowCheck, StatusLinesAndTimers) {
    using Timer = WindowCheckStep::Timer;
    const struct {
        const char* file;
        const char* status;
        Timer timer;
        int periodMs;
    } cases[] = {
        {"", "获取版本信息失败，5分种后再试...", Timer::Retry, 300000},
        {"ver=7.6.0.0\r\nhttps://dl/x", "获取更新地址失败,5分种后再试...", Timer::Retry, 300000},
        {"ver=7.6.0.0 url=https://dl/x", "获取版本信息失败,5分种后重试...", Timer::Retry, 300000},
        {"ver=7.5.0.0\r\nurl=https://dl/x", "您当前版本为最新版本,无需更新,3秒后自动关闭...",
         Timer::Close, 3000},
        {"ver=7.6.0.0\r\nurl=", "获取新版下载地址失败,3秒后自动关闭...", Timer::Close, 3000},
        {"ver=7.6.0.0\r\nurl=https://dl/x", "服务器己存在新版本:7.6.0.0正准备下载地址...",
         Timer::None, 0},
    };
    for (const auto& c : cases) {
        WindowCheckStep s = decideWindowCheck(c.file, "7.5.0.0");
        EXPECT_EQ(s.status, c.status) << c.file;
        EXPECT_EQ(s.timer, c.timer) << c.file;
        EXPECT_EQ(s.periodMs, c.periodMs) << c.file;
        // A link caption exists exactly when no timer runs, that is only for an offer.
        EXPECT_EQ(s.linkCaption.has_value(), c.timer == Timer::None) << c.file;
    }
    WindowCheckStep offer = decideWindowCheck("ver=7.6.0.0\r\nurl=https://dl/x", "7.5.0.0");
    EXPECT_EQ(offer.linkCaption, "点此下载更新到最新版本Ver：7.6.0.0版");
    EXPECT_EQ(offer.linkTarget, "https://dl/x");
}

TEST(WindowUpdateCheck, ReportsEachStepFromTheServer) {
    testing::LoopbackServer server;
    server.serve("/wnl.txt", {.body = utf8ToGbk("ver=7.5.0.0\r\nurl=https://dl/x")});
    OnlineHosts hosts;
    hosts.update = server.base();  // the probe of "/" gets a 404: an answer, so online
    // A stalled connection ends within three seconds.
    FetchLimits limits{.connectTimeoutMs = 2000, .totalTimeoutMs = 3000};
    std::vector<std::string> statuses;
    auto record = [&](const WindowCheckStep& s) { statuses.push_back(s.status); };

    // record is called once per step, so the list holds every status in the order the user sees
    // it.
    windowUpdateCheck(liveNet(limits, nullptr), hosts, "7.5.0.0", record);
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"正在检查是否存在更新...",
                                        "您当前版本为最新版本,无需更新,3秒后自动关闭..."}));

    statuses.clear();
    NetAccess offline{.online = [](const std::string&) { return false; },
                      .fetch = [](const std::string&) { return testing::unreachable(); }};
    windowUpdateCheck(offline, hosts, "7.5.0.0", record);
    // Offline, the check reports only this line: no "checking" status comes before it.
    EXPECT_EQ(statuses, std::vector<std::string>{"亲！没有联网哦,3分种后重试..."});
    // 180000 ms is the three minutes named in the offline text.
    EXPECT_EQ(windowCheckOffline().periodMs, 180000);
}

}  // namespace
}  // namespace online
