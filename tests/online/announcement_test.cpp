// Announcement files: the marker, trimming, the digest, and showing each announcement
// once per database.
#include "online/announcement.h"

#include <gtest/gtest.h>

#include "online/gbk.h"
#include "online/notice.h"
#include "tests/online/loopback_server.h"
#include "tests/online/seen_messages_fake.h"

namespace online {
namespace {

// Every occurrence of the marker is removed, not just the first, and only the ends of the result
// are trimmed, so markup between markers stays. A marker with nothing after it gives nullopt.
// Spaces after it give an empty string instead.
TEST(ExtractAnnouncement, RemovesEveryMarkerAndTrimsSpaces) {
    const struct {
        const char* file;
        std::optional<std::string> message;
    } cases[] = {
        {"消息文本=春节快乐", "春节快乐"},
        {"  消息文本=  春节快乐  ", "春节快乐"},
        {"消息文本=<b>一</b>消息文本=二", "<b>一</b>二"},
        {"消息文本=", std::nullopt},
        {"消息文本=消息文本=", std::nullopt},
        {"春节快乐", std::nullopt},
        {"", std::nullopt},
        // Spaces alone after the marker: an empty announcement, which is never shown.
        {"消息文本=   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(extractAnnouncement(c.file), c.message) << c.file;
}

// The digest is taken over the GBK bytes, not the UTF-8 ones, and is written as lower-case hex.
TEST(AnnouncementDigest, IsLowerCaseMd5OfTheGbkBytes) {
    EXPECT_EQ(announcementDigest("欢迎使用"), "d115bbe5f741f9befb227c9c40b7957d");
    EXPECT_EQ(announcementDigest("欢迎使用Qorvel万年历"), "7a1a0642c1e8d80a604bb864296ea755");
}

// The hour goes into the file name as a plain decimal, so hour 9 asks for 9.txt and not 09.txt.
TEST(AnnouncementUrl, HourWithoutLeadingZero) {
    OnlineHosts hosts;
    hosts.update = "http://u";
    EXPECT_EQ(announcementUrl(hosts, 0), "http://u/0.txt");
    EXPECT_EQ(announcementUrl(hosts, 9), "http://u/9.txt");
    EXPECT_EQ(announcementUrl(hosts, 14), "http://u/14.txt");
}

class AnnouncementFetch : public ::testing::Test {
protected:
    void SetUp() override { hosts.update = server.base(); }

    // Each call builds a fresh network and a fresh SeenMessagesFake over the same table. Digests
    // recorded in one call are therefore seen by the next, like one database across runs. With
    // online false, the reachability check fails before any request.
    AnnouncementResult fetch(int hour, bool online = true) {
        NetAccess net = liveNet(limits, nullptr);
        net.online = [online](const std::string&) { return online; };
        testing::SeenMessagesFake seen(table);
        return fetchAnnouncement(net, hosts, hour, notice, &seen);
    }

    testing::LoopbackServer server;
    OnlineHosts hosts;
    // Only the two timeouts are set. The other limits keep their defaults.
    FetchLimits limits{.connectTimeoutMs = 2000, .totalTimeoutMs = 3000};
    SharedNotice notice;
    testing::SeenTable table;  // one database
};

// An openNoticeMs of 1000 means the notice window is asked to open. Hour 14 trims to the same
// text, so its digest is already in the table and nothing opens. The "!" at hour 15 gives a new
// digest.
TEST_F(AnnouncementFetch, ShownOncePerDatabaseAcrossHours) {
    server.serve("/9.txt", {.body = utf8ToGbk("消息文本=欢迎使用")});
    server.serve("/14.txt", {.body = utf8ToGbk("消息文本=  欢迎使用 ")});
    server.serve("/15.txt", {.body = utf8ToGbk("消息文本=欢迎使用!")});

    EXPECT_EQ(fetch(9).openNoticeMs, 1000);
    EXPECT_EQ(notice.read().message, "欢迎使用");
    EXPECT_EQ(table.digests, std::set<std::string>{"d115bbe5f741f9befb227c9c40b7957d"});
    // The same text at another hour, with other spaces around it, is not shown again.
    EXPECT_EQ(fetch(14).openNoticeMs, 0);
    // A text that differs anywhere else is new.
    EXPECT_EQ(fetch(15).openNoticeMs, 1000);
    // Two digests are stored, one for hour 9 and one for hour 15. Hour 14 added none.
    EXPECT_EQ(table.digests.size(), 2u);
}

TEST_F(AnnouncementFetch, NothingShownOrStoredForMissingOrEmptyAnnouncements) {
    server.serve("/1.txt", {.body = utf8ToGbk("没有标记")});
    server.serve("/2.txt", {.body = utf8ToGbk("消息文本=")});
    server.serve("/3.txt", {.body = ""});
    server.serve("/4.txt", {.body = utf8ToGbk("消息文本=   ")});
    // No file is served for hour 0, so it gets a 404. None of these answers asks for a retry,
    // unlike the offline case.
    for (int hour : {0, 1, 2, 3, 4}) {  // 0.txt is a 404
        AnnouncementResult r = fetch(hour);
        EXPECT_EQ(r.openNoticeMs, 0) << hour;
        EXPECT_EQ(r.retryMs, 0) << hour;
    }
    EXPECT_TRUE(table.digests.empty());
}

// A failed digest write and a null seen store both end the same way: nothing opens.
TEST_F(AnnouncementFetch, NotShownWhenTheDigestCannotBeStored) {
    server.serve("/9.txt", {.body = utf8ToGbk("消息文本=欢迎使用")});
    table.failWrites = true;
    EXPECT_EQ(fetch(9).openNoticeMs, 0);
    NetAccess net = liveNet(limits, nullptr);
    EXPECT_EQ(fetchAnnouncement(net, hosts, 9, notice, nullptr).openNoticeMs,
              0);  // no database at all
}

// A stored update offer is replaced by the announcement. On the second fetch the digest is already
// known, so nothing opens, yet the offer is still cleared and the notice kind reads 0.
TEST_F(AnnouncementFetch, ReplacesAWaitingUpdateOffer) {
    server.serve("/9.txt", {.body = utf8ToGbk("消息文本=欢迎使用")});
    notice.storeOffer({"7.5.0.0", "7.6.0.0", "https://dl.qorvel.example/x.exe"});
    fetch(9);
    EXPECT_EQ(composeNotice(notice.read()).title, "今日消息");
    // Even an announcement shown before replaces it.
    notice.storeOffer({"7.5.0.0", "7.6.0.0", "https://dl.qorvel.example/x.exe"});
    EXPECT_EQ(fetch(9).openNoticeMs, 0);
    EXPECT_EQ(notice.read().kind, 0);
}

// Offline, the result asks to retry after 60000 ms, which is one minute, and no request reaches
// the server.
TEST_F(AnnouncementFetch, OfflineRetriesEveryMinute) {
    AnnouncementResult r = fetch(9, false);
    EXPECT_EQ(r.retryMs, 60000);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace online
