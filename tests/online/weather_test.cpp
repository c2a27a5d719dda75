// Reading the weather page format, the next refresh, and whole refreshes against a
// loopback server of that format that answers in GBK.
#include "online/weather.h"

#include <gtest/gtest.h>

#include "calendar/datetime.h"
#include "online/gbk.h"
#include "online/version_file.h"
#include "tests/online/loopback_server.h"

namespace online {
namespace {

// Hours 7 through 17 inclusive are Day and all others Night; the cases sit on both edges, 6/7 and
// 17/18.
TEST(WeatherPartForHour, DayFromSevenToSeventeen) {
    const struct {
        int hour;
        WeatherPart part;
    } cases[] = {{0, WeatherPart::Night}, {6, WeatherPart::Night},  {7, WeatherPart::Day},
                 {17, WeatherPart::Day},  {18, WeatherPart::Night}, {23, WeatherPart::Night}};
    for (const auto& c : cases) EXPECT_EQ(weatherPartForHour(c.hour), c.part) << c.hour;
}

// The box runs from `<div class="tab_hd clearfix"` to the next "</div>", and both "<h3" and
// "<span" must fall inside it, or there is no city. The second case shows that every copy of " 今天"
// is removed and that attributes after the class are allowed. A heading already empty before the
// removal fails, unlike one the removal empties.
TEST(ExtractOwnCity, TakesTheHeadingOfTheFirstTabBox) {
    const struct {
        const char* page;
        std::optional<std::string> city;
    } cases[] = {
        {R"(<div class="tab_hd clearfix"><h3>北京 今天<span>x</span></h3></div>)", "北京"},
        {R"(<div class="tab_hd clearfix" id=t><h3>上海 今天 今天<span></div>)", "上海"},
        // The character after "<h3" is skipped whatever it is, a Chinese one included.
        {R"(<div class="tab_hd clearfix"><h3北京<span></div>)", "京"},
        // Only " 今天" goes; a city of that alone leaves an empty name, which is kept.
        {R"(<div class="tab_hd clearfix"><h3> 今天<span></div>)", ""},
        {R"(<div class="tab_hd clearfix"><h3><span></div>)", std::nullopt},
        {R"(<div class="tab_hd"><h3>北京<span></div>)", std::nullopt},
        {R"(<div class="tab_hd clearfix"><h3>北京<span>)", std::nullopt},
        {R"(<div class="tab_hd clearfix"></div><h3>北京<span>)", std::nullopt},
        {R"(<div class="tab_hd clearfix"><h3>北京</div><span>)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(extractOwnCity(c.page), c.city) << c.page;
}

// Day runs from `<div class="day"` up to `<div class="night"`, Night from there up to `<ul
// class="m_right">`. The opening marker is kept and the closing one cut off. Markers match as
// prefixes, so the " x" after the class stays in the day part.
TEST(SelectWeatherPart, CutsBetweenTheMarkers) {
    const std::string page =
        R"(a<div class="day" x>D</div><div class="night">N</div><ul class="m_right">)";
    EXPECT_EQ(selectWeatherPart(page, WeatherPart::Day), R"(<div class="day" x>D</div>)");
    EXPECT_EQ(selectWeatherPart(page, WeatherPart::Night), R"(<div class="night">N</div>)");
    // The closing marker must follow the opening one.
    EXPECT_EQ(selectWeatherPart(R"(<div class="night"><div class="day">)", WeatherPart::Day),
              std::nullopt);
    // Without the closing `<ul class="m_right">` the night part is not cut at all.
    EXPECT_EQ(selectWeatherPart(R"(<div class="night">N)", WeatherPart::Night), std::nullopt);
    EXPECT_EQ(selectWeatherPart("", WeatherPart::Day), std::nullopt);
}

TEST(FindIconAddress, FirstRunOfTheAddressCharacters) {
    const struct {
        const char* part;
        std::optional<std::string> icon;
    } cases[] = {
        {R"(<img src="http://img.qorvel.example/w/d01.png" />)",
         "http://img.qorvel.example/w/d01.png"},
        {"x http://a.b/c_d|e.gif?q=1 http://second/", "http://a.b/c_d|e.gif"},
        {"http://", "http://"},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1"},
        {"HTTP://upper/", std::nullopt},
        {"https://secure/x.png", std::nullopt},
        {"http:/one-slash", std::nullopt},
        {"http://北京", "http://"},
    };
    for (const auto& c : cases) EXPECT_EQ(findIconAddress(c.part), c.icon) << c.part;
}

// Each pass takes the tag from the first '<' to the next '>' and removes every copy of it. Trace
// "<a><<a>b>": both "<a>" go, leaving "<b>", which goes next. In "<<a>b>" the first tag is "<<a>",
// leaving "b>". A '>' with no '<' before it stays as text.
TEST(StripTags, RemovesEveryCopyOfEachFirstTag) {
    const struct {
        const char* part;
        std::optional<std::string> text;
    } cases[] = {
        {"<p>晴</p>", "晴"},
        {"<b>a</b><b>b</b>", "ab"},
        {"no tags", "no tags"},
        {"a > b", "a > b"},
        // Removing a tag can join a new one, which goes next.
        {"<a><<a>b>", ""},
        {"<<a>b>", "b>"},
        // A "<" with no ">" after it is a failure, not text.
        {"a<b", std::nullopt},
        {"<p>a</p> 3<5", std::nullopt},
        {"a>b<", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(stripTags(c.part), c.text) << c.part;
}

// The tags "<0>" to "<299999>", each followed by an x, make about 2.6 million characters. The
// strip refuses such a part rather than rescanning it once per distinct tag.
TEST(StripTags, GivesUpOnPartsTooCostlyToStrip) {
    // Hundreds of thousands of distinct tags: the exact rule would rescan megabytes per tag.
    std::string part;
    for (int i = 0; i < 300000; ++i) part += "<" + std::to_string(i) + ">x";
    EXPECT_EQ(stripTags(part), std::nullopt);
}

// A '|' becomes CRLF. A run of two CRLF is removed and a run of three leaves one, while a lone LF
// is left alone.
TEST(NormaliseLineBreaks, TwoBreaksVanishThreeBecomeOne) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\r\nb", "a\r\nb"}, {"a\r\n\r\nb", "ab"}, {"a\r\n\r\n\r\nb", "a\r\nb"},
        {"a\nb", "a\nb"},     {"a|b", "a\r\nb"},
    };
    for (const auto& c : cases) EXPECT_EQ(normaliseLineBreaks(c.in), c.out) << c.in;
}

// Day refreshes at 18:00:01 of the same day, Night at 07:00:01 of the next day. In seconds: 17:59
// to 18:00:01 is 61. 06:59 to the next day's 07:00:01 is 86400 + 61. 23:30 on 31 December to
// 07:00:01 on 1 January is 27001, across the year's end. 12:00:00.5 to 18:00:01 is 21600.5, cut to
// 21600.
TEST(NextWeatherRefresh, DayAtSixPmNightAtSevenNextMorning) {
    using cal::makeDateTime;
    const struct {
        cal::DateTime now;
        WeatherPart part;
        cal::DateTime next;
        int delayMs;
    } cases[] = {
        {makeDateTime(2024, 5, 1, 17, 59), WeatherPart::Day, makeDateTime(2024, 5, 1, 18, 0, 1),
         61000},
        // Before 07:00 the night part waits for 07:00:01 of the next day.
        {makeDateTime(2024, 5, 1, 6, 59), WeatherPart::Night, makeDateTime(2024, 5, 2, 7, 0, 1),
         86461000},
        {makeDateTime(2024, 12, 31, 23, 30), WeatherPart::Night, makeDateTime(2025, 1, 1, 7, 0, 1),
         27001000},
        // Whole seconds: half a second less is one second less.
        {cal::DateTime{makeDateTime(2024, 5, 1, 12).days + 0.5 / 86400}, WeatherPart::Day,
         makeDateTime(2024, 5, 1, 18, 0, 1), 21600000},
    };
    for (const auto& c : cases) {
        cal::DateTime next = nextWeatherRefresh(c.now, c.part);
        // Times are compared through toSeconds rather than as raw day fractions.
        EXPECT_EQ(cal::toSeconds(next), cal::toSeconds(c.next));
        EXPECT_EQ(refreshDelayMs(c.now, next), c.delayMs);
    }
    // The hours used above fall in the parts the table gives them: 17:59 is Day, 06:59 Night.
    EXPECT_EQ(weatherPartForHour(cal::civil(makeDateTime(2024, 5, 1, 17, 59)).hour),
              WeatherPart::Day);
    EXPECT_EQ(weatherPartForHour(cal::civil(makeDateTime(2024, 5, 1, 6, 59)).hour),
              WeatherPart::Night);
}

// --- whole refreshes against a loopback weather service ---

// Icons live on a host of their own in the pages; the test's network sends that host to
// the loopback server, so no address but 127.0.0.1 is ever contacted.
constexpr const char* kIconHost = "http://icons.weather.test";

// Stripped of tags, the day part reads "\r\n白天\r\n多云\r\n\r\n25℃\r\n". The double CRLF vanishes, so
// with the city in front the text becomes "北京\r\n白天\r\n多云25℃\r\n".
std::string weatherPage(const std::string& iconDir) {
    return "<html><head><title>天气</title></head><body>\r\n"
           "<div class=\"tab_hd clearfix\"><h3>北京 今天<span "
           "class=\"d\">5月1日</span></h3></div>\r\n"
           "<div class=\"day\"><img src=\"" +
           std::string(kIconHost) + "/" + iconDir +
           "/d01.png\" />\r\n"
           "<p>白天</p>\r\n<p>多云</p>\r\n\r\n<p>25℃</p></div>\r\n"
           "<div class=\"night\"><img src=\"" +
           std::string(kIconHost) + "/" + iconDir +
           "/n00.png\" />\r\n"
           "<p>夜间</p>\r\n<p>晴</p></div>\r\n"
           "<ul class=\"m_right\"><li>更多</li></ul></body></html>";
}

// Each test serves its own page. SetUp points the weather host at the loopback server and serves
// the two icons under /icons.
class WeatherRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        hosts.weatherPage = server.base();
        server.serve("/icons/d01.png", {.body = "DAY-PNG"});
        server.serve("/icons/n00.png", {.body = "NIGHT-PNG"});
    }

    // The online answer is fixed per call, so no probe reaches the server. fetch rewrites any
    // address on kIconHost to the loopback server and keeps its path.
    NetAccess net(bool online = true) {
        return NetAccess{
            .online = [online](const std::string&) { return online; },
            .fetch =
                [this](const std::string& url) {
                    std::string u = url;
                    // rfind at position 0 only tests whether the address starts with kIconHost.
                    if (u.rfind(kIconHost, 0) == 0)
                        u = server.base() + u.substr(std::string(kIconHost).size());
                    return fetchUrl(u, limits);
                },
        };
    }

    testing::LoopbackServer server;
    OnlineHosts hosts;
    FetchLimits limits{.connectTimeoutMs = 2000, .totalTimeoutMs = 3000};
};

// A named city is sent as its GBK bytes, percent-escaped, in the search query, and 17:59 chooses
// the day part.
TEST_F(WeatherRefresh, NamedCityDayPartGoesInTheQueryAsGbk) {
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1", {.body = utf8ToGbk(weatherPage("icons"))});
    WeatherResult r = refreshWeather(net(), hosts, "北京", cal::makeDateTime(2024, 5, 1, 17, 59));
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.part, WeatherPart::Day);
    EXPECT_EQ(r.text, "北京\r\n白天\r\n多云25℃\r\n");
    EXPECT_EQ(r.iconAddress, std::string(kIconHost) + "/icons/d01.png");
    EXPECT_EQ(r.icon, "DAY-PNG");
    // 61000 ms runs from 17:59:00 to the day part's refresh at 18:00:01.
    EXPECT_EQ(r.nextRefreshMs, 61000);
    // startTipMs is 500 after a shown refresh and also offline, but 0 after a failure.
    EXPECT_EQ(r.startTipMs, 500);
    EXPECT_FALSE(r.locatedCity.has_value());
    // The program names itself and its version.
    EXPECT_EQ(server.requests().front().userAgent, userAgent());
    EXPECT_TRUE(userAgent().starts_with("qorvel-wnl/")) << userAgent();
    EXPECT_EQ(userAgent(), "qorvel-wnl/" + currentVersion());
}

TEST_F(WeatherRefresh, NightPartBeforeSeven) {
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1", {.body = utf8ToGbk(weatherPage("icons"))});
    WeatherResult r = refreshWeather(net(), hosts, "北京", cal::makeDateTime(2024, 5, 1, 6, 59));
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.part, WeatherPart::Night);
    EXPECT_EQ(r.text, "北京\r\n夜间\r\n晴\r\n");
    EXPECT_EQ(r.icon, "NIGHT-PNG");
    // 86461000 ms: 06:59 waits for 07:00:01 of the next day, 24 h and 61 s.
    EXPECT_EQ(r.nextRefreshMs, 86461000);
}

TEST_F(WeatherRefresh, CityWithQuerySyntaxCannotChangeTheRequest) {
    // "&", "#", "=" and the space are sent as bytes of the value, not as query syntax.
    const std::string city = "上海 浦东&dpc=0#x";
    // The space goes as %20, and '&', '=' and '#' as %26, %3D and %23, so the program's own
    // "&dpc=1" is the only parameter after the city.
    const std::string target = "/search.php?city=%C9%CF%BA%A3%20%C6%D6%B6%AB%26dpc%3D0%23x&dpc=1";
    server.serve(target, {.body = utf8ToGbk(weatherPage("icons"))});
    WeatherResult r = refreshWeather(net(), hosts, city, cal::makeDateTime(2024, 5, 1, 12));
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(server.requests().front().target, target);
}

// With no city the located page is asked for, and the city comes from its heading; 20:00 gives the
// night part.
TEST_F(WeatherRefresh, FirstRunLocatesTheCityAndUsesThatPage) {
    server.serve("/iframe_weather.php?type=w", {.body = utf8ToGbk(weatherPage("icons"))});
    WeatherResult r = refreshWeather(net(), hosts, "", cal::makeDateTime(2024, 5, 1, 20));
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.locatedCity, "北京");
    EXPECT_EQ(r.text, "北京\r\n夜间\r\n晴\r\n");
    EXPECT_EQ(server.requests().size(), 2u);  // the page once, then the icon
}

TEST_F(WeatherRefresh, FirstRunKeepsTheLocatedCityWhenThePageThenFails) {
    std::string page = weatherPage("icons");
    // Erasing five characters breaks `<ul class="m_right">`, so the night part chosen at 20:00 has
    // no end. The city was already read from the heading and is still returned.
    page.erase(page.find("<ul class=\"m_right\">"), 5);
    server.serve("/iframe_weather.php?type=w", {.body = utf8ToGbk(page)});
    WeatherResult r = refreshWeather(net(), hosts, "", cal::makeDateTime(2024, 5, 1, 20));
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Failed);
    EXPECT_EQ(r.locatedCity, "北京");
}

TEST_F(WeatherRefresh, IconThatCannotBeFetchedStillShowsTheText) {
    // The icons under "missing" are not served, so the icon fetch fails while the page itself
    // succeeds.
    server.serve("/search.php?city=%B1%B1%BE%A9&dpc=1",
                 {.body = utf8ToGbk(weatherPage("missing"))});
    WeatherResult r = refreshWeather(net(), hosts, "北京", cal::makeDateTime(2024, 5, 1, 12));
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.icon, "");
    EXPECT_EQ(r.text, "北京\r\n白天\r\n多云25℃\r\n");
}

// At 12:00 each case reads the day part; the last case has no city and so asks for the located
// page.
TEST_F(WeatherRefresh, BadPagesFailAndRetryInThreeMinutes) {
    std::string page = weatherPage("icons");
    std::string noIcon = page;
    for (std::size_t at; (at = noIcon.find("http://")) != std::string::npos;)
        noIcon.replace(at, 7, "ftp://");
    std::string unclosed = page;
    unclosed.insert(unclosed.find("<div class=\"night\">"), "3<5 ");  // no ">" after it in the part
    std::string noOwnCity = page;
    // Erasing "<h3" leaves the heading unreadable, which only matters when the city must be
    // located.
    noOwnCity.erase(noOwnCity.find("<h3"), 3);
    const struct {
        const char* name;
        std::string city;
        std::optional<std::string> body;  // none: the service answers 404
    } cases[] = {
        {"404", "北京", std::nullopt},
        {"empty body", "北京", ""},
        {"binary body", "北京", std::string("\x00\xFF\x80<\x01", 5)},
        {"no day marker", "北京", page.substr(page.find("<div class=\"night\">"))},
        {"no icon address", "北京", noIcon},
        {"unclosed tag", "北京", unclosed},
        {"no own-location heading", "", noOwnCity},
    };
    for (const auto& c : cases) {
        const char* target =
            c.city.empty() ? "/iframe_weather.php?type=w" : "/search.php?city=%B1%B1%BE%A9&dpc=1";
        if (c.body) {
            // Pages go out in GBK; bytes that are not text go out as they are.
            bool text = c.body->find('\0') == std::string::npos;
            server.serve(target, {.body = text ? utf8ToGbk(*c.body) : *c.body});
        } else {
            // A 404 carrying a good page still fails: the status is checked, not only the body.
            server.serve(target, {.status = 404, .body = utf8ToGbk(page)});
        }
        WeatherResult r = refreshWeather(net(), hosts, c.city, cal::makeDateTime(2024, 5, 1, 12));
        EXPECT_EQ(r.outcome, WeatherResult::Outcome::Failed) << c.name;
        // 180000 ms is the three-minute retry after any failure. There is no start tip, and no
        // located city even in the last case.
        EXPECT_EQ(r.nextRefreshMs, 180000) << c.name;
        EXPECT_EQ(r.startTipMs, 0) << c.name;
        EXPECT_FALSE(r.locatedCity.has_value()) << c.name;
    }
}

// Offline nothing reaches the server, and nextRefreshMs stays 0.
TEST_F(WeatherRefresh, OfflineShowsTheTipButDoesNotRetry) {
    WeatherResult r = refreshWeather(net(false), hosts, "北京", cal::makeDateTime(2024, 5, 1, 12));
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::NoNetwork);
    EXPECT_EQ(r.nextRefreshMs, 0);
    EXPECT_EQ(r.startTipMs, 500);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace online
