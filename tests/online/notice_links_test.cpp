// The notice window's page and its timers, the link allow-list, the compiled-in hosts and
// the web-guide page's decisions.
#include <gtest/gtest.h>

#include "online/links.h"
#include "online/notice.h"
#include "online/version_file.h"
#include "online/web_guide.h"

namespace online {
namespace {

// Kind 1 builds the update offer: both versions and the download address go into fixed markup, and
// the shown kind is 1.
TEST(ComposeNotice, UpdateOfferPage) {
    OnlineNotice n;
    n.kind = 1;
    n.update = {"7.5.0.0", "7.6.0.0", "https://dl.qorvel.example/7.6.exe"};
    NoticeView v = composeNotice(n);
    EXPECT_EQ(v.title, "新版本更新提示");
    EXPECT_EQ(v.icon, NoticeIcon::Update);
    EXPECT_EQ(v.shownNoticeKind, 1);
    EXPECT_EQ(v.html,
              "<br /><br /><font size=16>  亲爱的Qorvel万年历用户：</font><br /><br />    "
              "您好！<br /><br />"
              "    您当前版本为Ver：7.5.0.0<br /><br />    服务器版本为Ver：7.6.0.0<br /><br />"
              "           <a href='https://dl.qorvel.example/7.6.exe' "
              "target='_blank'>点这里立即更新</a>");
}

// '<' and '>' from the server become &lt; and &gt;. A quote in the address becomes &#39;, so it
// cannot close the href attribute and add an onclick.
TEST(ComposeNotice, ServerTextsCannotAddMarkup) {
    OnlineNotice n;
    n.kind = 1;
    n.update = {"7.5.0.0", "<b>8</b>", "https://x/' onclick='run()"};
    std::string html = composeNotice(n).html;
    EXPECT_NE(html.find("服务器版本为Ver：&lt;b&gt;8&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("<a href='https://x/&#39; onclick=&#39;run()' target='_blank'>"),
              std::string::npos);
}

// A kind 0 message passes into the page unchanged as HTML, and its shown kind is 2, not 0.
TEST(ComposeNotice, AnnouncementIsShownAsHypertext) {
    OnlineNotice n;
    n.kind = 0;
    n.message = "<b>春节快乐</b>";
    NoticeView v = composeNotice(n);
    EXPECT_EQ(v.title, "今日消息");
    EXPECT_EQ(v.icon, NoticeIcon::Loudspeaker);
    EXPECT_EQ(v.html, "<b>春节快乐</b>");
    EXPECT_EQ(v.shownNoticeKind, 2);
}

// After both are stored the kind reads 1. Clearing the shown offer empties its server version but
// keeps kind 1 and the message. Clearing the announcement then empties the message.
TEST(SharedNotice, ClosingEmptiesWhatWasShownAndKeepsTheKind) {
    SharedNotice notice;
    notice.storeAnnouncement("消息");
    notice.storeOffer({"7.5.0.0", "7.6.0.0", "https://dl/x"});
    notice.clearShown(kShownOffer);
    OnlineNotice n = notice.read();
    EXPECT_EQ(n.kind, 1);
    EXPECT_EQ(n.update.serverVersion, "");
    EXPECT_EQ(n.message, "消息");
    notice.clearShown(kShownAnnouncement);
    EXPECT_EQ(notice.read().message, "");
}

// With no notice window open, the timer opens one and re-arms nothing (0). With a window open, it
// retries in 60000 ms. On a 1920×1080 screen the window sits 1920 − 1590 = 330 px from the right
// edge and 1080 − 780 = 300 px from the bottom.
TEST(NoticeTimer, OpensOnlyWhenNoWindowIsOpen) {
    EXPECT_TRUE(onNoticeTimer(false).open);
    EXPECT_EQ(onNoticeTimer(false).rearmMs, 0);
    EXPECT_FALSE(onNoticeTimer(true).open);
    EXPECT_EQ(onNoticeTimer(true).rearmMs, 60000);
    NoticeGeometry g = noticeGeometry(1920, 1080);
    EXPECT_EQ(g.x, 1590);
    EXPECT_EQ(g.y, 780);
}

// Only http and https addresses with a host may open. Surrounding spaces are trimmed and the
// scheme's case is ignored. A missing host, a single slash, a space or newline inside, other
// schemes, and the empty string all give nullopt.
TEST(OpenableLink, OnlyWebAddressesOpen) {
    const struct {
        const char* address;
        std::optional<std::string> opened;
    } cases[] = {
        {"http://dl.qorvel.example/x.exe", "http://dl.qorvel.example/x.exe"},
        {"  HTTPS://dl.qorvel.example/  ", "HTTPS://dl.qorvel.example/"},
        {"file:///C:/Windows/system32/calc.exe", std::nullopt},
        {"file://server/share/x.exe", std::nullopt},
        {"C:\\Windows\\notepad.exe", std::nullopt},
        {"/usr/bin/xterm", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://dl/x", std::nullopt},
        {"mailto:a@b", std::nullopt},
        {"http:/x", std::nullopt},
        {"http://", std::nullopt},
        {"https:///etc/passwd", std::nullopt},
        {"http://a b/", std::nullopt},
        {"http://a/\nb", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(openableLink(c.address), c.opened) << c.address;
}

// The built-in weather and IP-location addresses must pass openableLink and must not point at
// ".example" hosts. The other three hosts are empty, so update checks are off, the version file
// and announcement URLs are empty, and the guide falls back to kBuiltInGuide.
TEST(DefaultHosts, AreRealServicesOrOff) {
    const OnlineHosts h = defaultHosts();
    for (const std::string& url : {h.weatherForecast, h.weatherGeocoding, h.ipLocation}) {
        EXPECT_TRUE(openableLink(url).has_value()) << url;
        EXPECT_EQ(url.find(".example"), std::string::npos) << url;
    }
    // No server of these exists yet: off until online.ini names one.
    EXPECT_EQ(h.weatherPage, "");
    EXPECT_EQ(h.update, "");
    EXPECT_EQ(h.guide, "");
    EXPECT_FALSE(updateConfigured(h));
    EXPECT_EQ(versionFileUrl(h), "");
    EXPECT_EQ(announcementUrl(h, 9), "");
    EXPECT_EQ(guideHome(h), kBuiltInGuide);
}

// Two link targets have openable addresses; ForumHome and Help have none.
TEST(Links, RealPagesOrNone) {
    for (LinkTarget t : {LinkTarget::Television, LinkTarget::NationalWeather}) {
        std::optional<std::string> address = linkAddress(t);
        ASSERT_TRUE(address.has_value());
        EXPECT_TRUE(openableLink(*address).has_value()) << *address;
    }
    EXPECT_EQ(linkAddress(LinkTarget::ForumHome), std::nullopt);
    EXPECT_EQ(linkAddress(LinkTarget::Help), std::nullopt);
}

TEST(OnlineIni, APresentKeyOverridesAndAnEmptyOneTurnsOff) {
    const OnlineHosts d = defaultHosts();
    const struct {
        const char* ini;
        OnlineHosts expected;
    } cases[] = {
        {"", d},
        {"[hosts]\nupdate = http://127.0.0.1:9/\n",
         {d.weatherForecast, d.weatherGeocoding, d.ipLocation, "", "http://127.0.0.1:9", ""}},
        {"[hosts]\r\nweather_forecast=\r\nip_location =  \r\n",
         {"", d.weatherGeocoding, "", "", "", ""}},
        {"; comment\n[other]\nupdate=http://x\n[hosts]\n# note\nguide=http://g/home\n"
         "weather_page=http://w//\nunknown=1\nno equals sign\n",
         {d.weatherForecast, d.weatherGeocoding, d.ipLocation, "http://w", "", "http://g/home"}},
        {"[hosts]\nweather_geocoding=http://127.0.0.1:1/s\n[more]\nupdate=http://x\n",
         {d.weatherForecast, "http://127.0.0.1:1/s", d.ipLocation, "", "", ""}},
    };
    for (const auto& c : cases) {
        const OnlineHosts h = applyHostsIni(d, c.ini);
        EXPECT_EQ(h.weatherForecast, c.expected.weatherForecast) << c.ini;
        EXPECT_EQ(h.weatherGeocoding, c.expected.weatherGeocoding) << c.ini;
        EXPECT_EQ(h.ipLocation, c.expected.ipLocation) << c.ini;
        EXPECT_EQ(h.weatherPage, c.expected.weatherPage) << c.ini;
        EXPECT_EQ(h.update, c.expected.update) << c.ini;
        EXPECT_EQ(h.guide, c.expected.guide) << c.ini;
    }
}

// A given config folder is used as it is; an empty one falls back to .config under the home
// folder.
TEST(OnlineIni, LivesInTheUsersConfigFolder) {
    EXPECT_EQ(onlineIniPath("/x/cfg", "/home/u"), "/x/cfg/qorvel-wnl/online.ini");
    EXPECT_EQ(onlineIniPath("", "/home/u"), "/home/u/.config/qorvel-wnl/online.ini");
}

// With no update host, no request is made at all. Once a host is set, host and path are joined
// into one URL and fetched exactly once.
TEST(UpdateFile, FetchedFromTheUpdateServerOnlyWhenOneIsSet) {
    std::vector<std::string> asked;
    NetAccess net{.online = [](const std::string&) { return true; },
                  .fetch =
                      [&](const std::string& url) {
                          asked.push_back(url);
                          return FetchResult{
                              .error = FetchError::None, .status = 200, .body = "{}"};
                      }};
    OnlineHosts hosts;
    EXPECT_EQ(fetchUpdateFile(net, hosts, "/holidays.json"), std::nullopt);
    hosts.update = "http://127.0.0.1:9";
    std::optional<FetchResult> r = fetchUpdateFile(net, hosts, "/holidays.json");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->body, "{}");
    EXPECT_EQ(asked, std::vector<std::string>{"http://127.0.0.1:9/holidays.json"});
}

// Online with no page yet: the guide navigates and shows the loading text and animation at fixed
// positions. Clicking again while a page is set shows loading only. Offline: only the no-network
// note.
TEST(WebGuide, ClickDecisions) {
    WebGuideClick first = onWebGuideClick(true, "", 405);
    EXPECT_TRUE(first.navigate);
    EXPECT_TRUE(first.showLoading);
    EXPECT_EQ(first.loadingText.x, 120);
    EXPECT_EQ(first.loadingText.y, 184);
    EXPECT_EQ(first.loadingAnimation.x, 50);
    EXPECT_EQ(first.loadingAnimation.y, 200);
    // Coming back while the guide still loads adds an indicator but does not navigate again.
    WebGuideClick again = onWebGuideClick(true, "https://guide.test/", 405);
    EXPECT_FALSE(again.navigate);
    EXPECT_TRUE(again.showLoading);
    WebGuideClick offline = onWebGuideClick(false, "", 405);
    EXPECT_TRUE(offline.showNoNetwork);
    EXPECT_FALSE(offline.navigate || offline.showLoading);
}

// The browser shows only when loading finished and the URL equals the home address exactly, so a
// redirected URL counts as not loaded.
TEST(WebGuide, OnlyTheCompleteHomePageShowsTheBrowser) {
    const std::string home = "https://guide.test/";
    EXPECT_TRUE(guideLoaded(true, home, home));
    EXPECT_FALSE(guideLoaded(false, home, home));
    EXPECT_FALSE(guideLoaded(true, "https://guide.test/index.html", home));  // a redirect
}

}  // namespace
}  // namespace online
