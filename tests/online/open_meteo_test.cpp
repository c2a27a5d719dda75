// Weather from Open-Meteo: the code words, the wind, the city lookup, the readers of the
// services' JSON, and whole refreshes against a loopback server that serves answers in
// the documented formats, failures included.
#include "online/open_meteo.h"

#include <gtest/gtest.h>

#include <functional>

#include "online/weather.h"
#include "tests/online/loopback_server.h"
#include "tests/online/recorded_answers.h"

namespace online {
namespace {

using namespace std::chrono_literals;

// Each documented code maps to words and an icon family. Undocumented codes, including 60, 100 and
// -1, get the neutral text. The loop then checks that every listed precipitation and storm code
// has words of its own.
TEST(WeatherWords, EveryDocumentedCodeHasChineseWordsAndAnIcon) {
    const struct {
        int code;
        const char* words;
        const char* icon;
    } cases[] = {
        {0, "晴", "weather_clear"},
        {1, "多云", "weather_cloudy"},
        {2, "多云", "weather_cloudy"},
        {3, "阴", "weather_overcast"},
        {45, "雾", "weather_fog"},
        {48, "雾", "weather_fog"},
        {51, "小毛毛雨", "weather_rain"},
        {57, "强冻毛毛雨", "weather_rain"},
        {61, "小雨", "weather_rain"},
        {63, "中雨", "weather_rain"},
        {65, "大雨", "weather_rain"},
        {67, "强冻雨", "weather_rain"},
        {71, "小雪", "weather_snow"},
        {77, "米雪", "weather_snow"},
        {82, "强阵雨", "weather_rain"},
        {86, "大阵雪", "weather_snow"},
        {95, "雷阵雨", "weather_thunder"},
        {99, "雷阵雨伴有大冰雹", "weather_thunder"},
        // Codes the service does not document get the neutral text.
        {4, "天气不明", "weather_unknown"},
        {60, "天气不明", "weather_unknown"},
        {100, "天气不明", "weather_unknown"},
        {-1, "天气不明", "weather_unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weatherWords(c.code), c.words) << c.code;
        EXPECT_EQ(weatherIcon(c.code), c.icon) << c.code;
    }
    for (int code :
         {51, 53, 55, 56, 57, 61, 63, 65, 66, 67, 71, 73, 75, 77, 80, 81, 82, 85, 86, 95, 96, 99})
        EXPECT_NE(weatherWords(code), kUnknownWeather) << code;
}

// Low speeds, negative ones included, give calm whatever the direction. Directions wrap around:
// -90 gives west like 270, and 742 reduces to 22, which still counts as north. 19.7 km/h giving
// force 3 and 20 km/h giving force 4 pin that boundary.
TEST(WindWords, DirectionTheWindComesFromAndBeaufortForce) {
    const struct {
        double kmh, deg;
        const char* words;
    } cases[] = {
        {0, 0, "静风"},         {1.0, 359, "静风"},        {20, 45, "东北风4级"},
        {19.7, 90, "东风3级"},  {12, 135, "东南风2级"},    {8, 180, "南风2级"},
        {40, 225, "西南风6级"}, {62, 270, "西风8级"},      {118, 315, "西北风12级"},
        {30, -90, "西风5级"},   {30, 720 + 22, "北风5级"}, {-5, 23, "静风"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windWords(c.kmh, c.deg), c.words) << c.kmh << " km/h " << c.deg;
}

// A known leading province is split off, including three-character ones; a bare city stays whole.
// settingsCityName drops the 市, 省 and 县 endings and the spaces, so " 安徽省 怀宁县 " becomes "安徽怀宁".
TEST(CityNames, ProvinceSplitAndSettingsForm) {
    const struct {
        const char* city;
        const char* province;
        const char* place;
    } cases[] = {
        {"安徽安庆", "安徽", "安庆"},     {"黑龙江哈尔滨", "黑龙江", "哈尔滨"},
        {"内蒙古包头", "内蒙古", "包头"}, {"北京", "", "北京"},
        {"北京海淀", "北京", "海淀"},     {"安庆", "", "安庆"},
        {"Paris", "", "Paris"},
    };
    for (const auto& c : cases) {
        CityName n = splitProvince(c.city);
        EXPECT_EQ(n.province, c.province) << c.city;
        EXPECT_EQ(n.place, c.place) << c.city;
    }
    EXPECT_EQ(settingsCityName("安庆市"), "安庆");
    EXPECT_EQ(settingsCityName(" 安徽省 怀宁县 "), "安徽怀宁");
}

// A match whose admin1 starts with the province wins ("C"). Otherwise the first match in China
// ("B"), then the first of all. An empty list gives nullopt.
TEST(ChooseMatch, PrefersTheProvinceThenChinaThenTheFirst) {
    const std::vector<GeoMatch> matches{
        {"A", "JP", "静岡県", 1, 1}, {"B", "CN", "江苏省", 2, 2}, {"C", "CN", "安徽省", 3, 3}};
    EXPECT_EQ(chooseMatch(matches, "安徽")->name, "C");
    EXPECT_EQ(chooseMatch(matches, "")->name, "B");
    EXPECT_EQ(chooseMatch(matches, "河南")->name, "B");
    EXPECT_EQ(chooseMatch({matches[0]}, "")->name, "A");
    EXPECT_EQ(chooseMatch({}, "安徽"), std::nullopt);
}

// Invalid JSON, an answer that is not an object, results that are not an array of objects, and
// error objects give nullopt. No results gives an empty list. Entries without coordinates, or with
// latitude 91, are dropped.
TEST(ReadGeocoding, ResultsNothingAndUnusableAnswers) {
    std::optional<std::vector<GeoMatch>> anqing = readGeocoding(testing::kGeocodingAnqing);
    ASSERT_TRUE(anqing.has_value());
    ASSERT_EQ(anqing->size(), 1u);
    EXPECT_EQ((*anqing)[0].name, "安庆");
    EXPECT_EQ((*anqing)[0].countryCode, "CN");
    EXPECT_EQ((*anqing)[0].admin1, "安徽省");
    EXPECT_DOUBLE_EQ((*anqing)[0].latitude, 30.51365);

    EXPECT_EQ(readGeocoding(testing::kGeocodingNothing), std::vector<GeoMatch>{});
    EXPECT_EQ(readGeocoding(R"({"results":[]})"), std::vector<GeoMatch>{});
    // A result without coordinates, or with impossible ones, is left out.
    EXPECT_EQ(
        readGeocoding(R"({"results":[{"name":"x"},{"name":"y","latitude":91,"longitude":0}]})"),
        std::vector<GeoMatch>{});
    for (const char* bad : {"", "{", "[]", "null", R"({"results":{}})", R"({"results":[1]})",
                            R"({"error":true,"reason":"x"})"})
        EXPECT_EQ(readGeocoding(bad), std::nullopt) << bad;
    EXPECT_EQ(readGeocoding(testing::kOpenMeteoError), std::nullopt);
}

// Only a "success" status with a non-empty city and numeric lat and lon gives a location.
TEST(ReadIpLocation, OnlySuccessWithCityAndCoordinates) {
    std::optional<Located> here = readIpLocation(testing::kIpLocationAnqing);
    ASSERT_TRUE(here.has_value());
    EXPECT_EQ(here->city, "安庆市");
    EXPECT_DOUBLE_EQ(here->longitude, 117.0433);
    for (const std::string& bad :
         {testing::kIpLocationFail,
          std::string(R"({"status":"success","city":"","lat":1,"lon":1})"),
          std::string(R"({"status":"success","city":"x","lat":"1","lon":1})"),
          std::string(R"({"city":"x","lat":1,"lon":1})"), std::string("[]")})
        EXPECT_EQ(readIpLocation(bad), std::nullopt) << bad;
}

// All five hourly series must be non-empty, of one length and numeric. The recorded answer has 48
// hours, and index 13 (13:00 on the first day) has code 61.
TEST(ReadForecast, AllSeriesOfOneLengthOrNothing) {
    std::optional<HourlyWeather> w = readForecast(testing::forecastAnswer());
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->time.size(), 48u);
    EXPECT_EQ(w->code[13], 61);
    for (
        const char* bad : {
            R"({"hourly":{}})",
            R"({"hourly":{"time":[],"weather_code":[],"temperature_2m":[],"wind_speed_10m":[],"wind_direction_10m":[]}})",
            R"({"hourly":{"time":["2024-05-01T00:00"],"weather_code":[1,2],"temperature_2m":[1],"wind_speed_10m":[1],"wind_direction_10m":[1]}})",
            R"({"hourly":{"time":["2024-05-01T00:00"],"weather_code":["1"],"temperature_2m":[1],"wind_speed_10m":[1],"wind_direction_10m":[1]}})",
            R"({"hourly":{"time":["2024-05-01T00:00"],"weather_code":[1],"temperature_2m":[null],"wind_speed_10m":[1],"wind_direction_10m":[1]}})",
        })
        EXPECT_EQ(readForecast(bad), std::nullopt) << bad;
    EXPECT_EQ(readForecast(testing::kOpenMeteoError), std::nullopt);
}

// Nesting 100 arrays deep is refused, and so is an answer longer than kMaxJsonBytes.
TEST(ReadJson, OversizedOrDeeplyNestedAnswersAreRefusedUnread) {
    std::string deep = R"({"results":)" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_EQ(readGeocoding(deep), std::nullopt);
    std::string big = R"({"results":[],"pad":")" + std::string(kMaxJsonBytes, 'x') + "\"}";
    EXPECT_EQ(readGeocoding(big), std::nullopt);
    // Brackets inside strings are text, not nesting.
    std::string quoted = R"({"results":[],"note":")" + std::string(100, '[') + "\"}";
    EXPECT_EQ(readGeocoding(quoted), std::vector<GeoMatch>{});
}

// In this forecast, 03:00 gives the same night summary as 20:00 on the same date. A date outside
// the forecast gives nullopt.
TEST(SummarisePart, DayNightAndTheSmallHours) {
    HourlyWeather w = *readForecast(testing::forecastAnswer());
    const struct {
        int hour;
        WeatherPart part;
        int code;
        double lo, hi, wind, dir;
    } cases[] = {
        {12, WeatherPart::Day, 61, 18.4, 24.4, 20, 45},
        {20, WeatherPart::Night, 3, 12, 17, 8, 180},
        {3, WeatherPart::Night, 3, 12, 17, 8, 180},
    };
    for (const auto& c : cases) {
        std::optional<PartWeather> p = summarisePart(w, {2024, 5, 1, c.hour, 0, 0}, c.part);
        ASSERT_TRUE(p.has_value()) << c.hour;
        EXPECT_EQ(p->code, c.code) << c.hour;
        EXPECT_DOUBLE_EQ(p->minTemperature, c.lo) << c.hour;
        EXPECT_DOUBLE_EQ(p->maxTemperature, c.hi) << c.hour;
        EXPECT_DOUBLE_EQ(p->windSpeed, c.wind) << c.hour;
        EXPECT_DOUBLE_EQ(p->windDirection, c.dir) << c.hour;
    }
    // A forecast for other days has nothing for today's part.
    EXPECT_EQ(summarisePart(w, {2024, 6, 1, 12, 0, 0}, WeatherPart::Day), std::nullopt);
}

// Temperatures round to the nearest degree (18.4 to 18, 24.5 to 25, -3.6 to -4, 0.2 to 0). The
// four lines are joined with CR LF.
TEST(WeatherText, CityPartWordsTemperaturesWind) {
    PartWeather w{.code = 61,
                  .minTemperature = 18.4,
                  .maxTemperature = 24.5,
                  .windSpeed = 20,
                  .windDirection = 45};
    EXPECT_EQ(weatherText("安庆", WeatherPart::Day, w),
              "安庆\r\n今日白天 小雨\r\n18～25℃\r\n东北风4级");
    w.minTemperature = -3.6;
    w.maxTemperature = 0.2;
    EXPECT_EQ(weatherText("哈尔滨", WeatherPart::Night, w),
              "哈尔滨\r\n今日夜间 小雨\r\n-4～0℃\r\n东北风4级");
}

class OpenMeteoRefresh : public ::testing::Test {
protected:
    // All three services point at one loopback server. By default the forecast is served and the
    // geocoding finds nothing.
    void SetUp() override {
        hosts.weatherForecast = server.base() + "/v1/forecast";
        hosts.weatherGeocoding = server.base() + "/v1/search";
        hosts.ipLocation = server.base() + "/json/";
        server.serve("/v1/forecast", {.body = testing::forecastAnswer()});
        server.serve("/v1/search", {.body = testing::kGeocodingNothing});
    }

    // Each refresh uses a live network with 1 s connect and total timeouts, on 2024-05-01 at the
    // given hour.
    WeatherResult refresh(const std::string& city, int hour = 12) {
        return refreshWeather(liveNet(limits, nullptr), hosts, city,
                              cal::makeDateTime(2024, 5, 1, hour));
    }
    std::vector<std::string> targets() const {
        std::vector<std::string> t;
        for (const auto& r : server.requests()) t.push_back(r.target);
        return t;
    }

    testing::LoopbackServer server;
    OnlineHosts hosts;
    FetchLimits limits{.connectTimeoutMs = 1000, .totalTimeoutMs = 1000};
};

// The whole stored name is looked up first and finds nothing; the place name alone then matches.
// The recorded latitude 30.51365 goes out as 30.5136. At 12:00 the next refresh is 6 h + 1 s
// later, at 18:00:01. Here the maximum 24.4 rounds to 24.
TEST_F(OpenMeteoRefresh, AStoredCityWithItsProvinceIsFoundByItsPlaceName) {
    // "安徽安庆" as the settings page stores it finds nothing whole; "安庆" does.
    server.serve("/v1/search?name=%E5%AE%89%E5%BA%86&count=10&language=zh&format=json",
                 {.body = testing::kGeocodingAnqing});
    WeatherResult r = refresh("安徽安庆");
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.text, "安徽安庆\r\n今日白天 小雨\r\n18～24℃\r\n东北风4级");
    EXPECT_EQ(r.code, 61);
    EXPECT_EQ(r.iconName, "weather_rain");
    EXPECT_EQ(r.part, WeatherPart::Day);
    EXPECT_EQ(r.nextRefreshMs, 6 * 3600 * 1000 + 1000);
    EXPECT_EQ(r.startTipMs, 500);
    EXPECT_FALSE(r.locatedCity.has_value());
    const std::vector<std::string> asked = targets();
    ASSERT_EQ(asked.size(), 4u);  // probe, the whole name, the place name, the forecast
    EXPECT_EQ(asked[0], "/");
    EXPECT_EQ(
        asked[1],
        "/v1/search?name=%E5%AE%89%E5%BE%BD%E5%AE%89%E5%BA%86&count=10&language=zh&format=json");
    EXPECT_EQ(asked[3],
              "/v1/forecast?latitude=30.5136&longitude=117.0472&hourly=weather_code,temperature_2m,"
              "wind_speed_10m,wind_direction_10m&timezone=auto&forecast_days=2");
}

TEST_F(OpenMeteoRefresh, AMatchInChinaIsPreferred) {
    server.serve("/v1/search?name=%E5%8C%97%E4%BA%AC&count=10&language=zh&format=json",
                 {.body = testing::kGeocodingBeijing});
    WeatherResult r = refresh("北京", 20);
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.text, "北京\r\n今日夜间 阴\r\n12～17℃\r\n南风2级");
    EXPECT_NE(targets().back().find("latitude=39.9075&longitude=116.3972"), std::string::npos);
}

// The IP answer's "安庆市" comes back in settings form, and its own coordinates go straight to the
// forecast with no geocoding request.
TEST_F(OpenMeteoRefresh, NoCityIsLocatedByIpAndSavedInTheSettingsForm) {
    server.serve("/json/", {.body = testing::kIpLocationAnqing});
    WeatherResult r = refresh("");
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    EXPECT_EQ(r.locatedCity, "安庆");
    EXPECT_EQ(r.text, "安庆\r\n今日白天 小雨\r\n18～24℃\r\n东北风4级");
    EXPECT_NE(targets()[1].find("lang=zh-CN"), std::string::npos);
    EXPECT_NE(targets()[2].find("latitude=30.5089&longitude=117.0433"), std::string::npos);
}

// Each case first resets all three answers to good ones, then breaks one. The 3 s stall is longer
// than the 1 s total timeout. Every failure retries in 180000 ms with no tip and no text.
TEST_F(OpenMeteoRefresh, FailuresShowTheFailurePictureAndRetryInThreeMinutes) {
    const struct {
        const char* name;
        std::string city;
        const char* path;
        testing::Answer answer;
    } cases[] = {
        {"geocoding busy (429)", "北京", "/v1/search", {.status = 429, .body = "{}"}},
        {"geocoding error object",
         "北京",
         "/v1/search",
         {.status = 400, .body = testing::kOpenMeteoError}},
        {"unknown city", "无此地方", "/v1/search", {.body = testing::kGeocodingNothing}},
        {"empty results", "北京", "/v1/search", {.body = R"({"results":[]})"}},
        {"forecast server error (500)", "北京", "/v1/forecast", {.status = 500}},
        {"malformed forecast", "北京", "/v1/forecast", {.body = R"({"hourly":{"time":[)"}},
        {"empty forecast page", "北京", "/v1/forecast", {.body = ""}},
        {"forecast slower than the timeout",
         "北京",
         "/v1/forecast",
         {.body = testing::forecastAnswer(), .stall = 3s}},
        {"ip location fails", "", "/json/", {.body = testing::kIpLocationFail}},
        {"ip location busy (429)", "", "/json/", {.status = 429}},
    };
    for (const auto& c : cases) {
        server.serve("/v1/search", {.body = testing::kGeocodingBeijing});
        server.serve("/v1/forecast", {.body = testing::forecastAnswer()});
        server.serve("/json/", {.body = testing::kIpLocationAnqing});
        server.serve(c.path, c.answer);
        WeatherResult r = refresh(c.city);
        EXPECT_EQ(r.outcome, WeatherResult::Outcome::Failed) << c.name;
        EXPECT_EQ(r.nextRefreshMs, 180000) << c.name;
        EXPECT_EQ(r.startTipMs, 0) << c.name;
        EXPECT_EQ(r.text, "") << c.name;
    }
}

// When the probe says offline, no request reaches the server. There is no retry, but the start tip
// still comes at 500 ms.
TEST_F(OpenMeteoRefresh, OfflineAsksNothingButTheProbe) {
    NetAccess offline{.online = [](const std::string&) { return false; },
                      .fetch = [](const std::string&) { return FetchResult{}; }};
    WeatherResult r = refreshWeather(offline, hosts, "北京", cal::makeDateTime(2024, 5, 1, 12));
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::NoNetwork);
    EXPECT_EQ(r.nextRefreshMs, 0);
    EXPECT_EQ(r.startTipMs, 500);
    EXPECT_TRUE(server.requests().empty());
}

// The probe fails but the machine is on a network: the service is down, and says so, and the
// refresh retries; off the network it is the offline note, which waits for the network.
TEST_F(OpenMeteoRefresh, AServiceThatDoesNotAnswerIsNotCalledOffline) {
    // With the probe failing, only a network known to be up makes the outcome Unreachable with a
    // 180000 ms retry. A network that is down, or that cannot be judged (no function), gives
    // NoNetwork and no retry.
    struct Case {
        const char* what;
        std::function<bool()> networkUp;
        WeatherResult::Outcome outcome;
        int retryMs;
    } cases[] = {
        {"network up", [] { return true; }, WeatherResult::Outcome::Unreachable, 180000},
        {"network down", [] { return false; }, WeatherResult::Outcome::NoNetwork, 0},
        {"cannot tell", nullptr, WeatherResult::Outcome::NoNetwork, 0},
    };
    for (const Case& c : cases) {
        NetAccess net{.online = [](const std::string&) { return false; },
                      .fetch = [](const std::string&) { return FetchResult{}; },
                      .networkUp = c.networkUp};
        WeatherResult r = refreshWeather(net, hosts, "北京", cal::makeDateTime(2024, 5, 1, 12));
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.nextRefreshMs, c.retryMs) << c.what;
    }
    // The real network over a closed loopback port: this machine has loopback at least, so a
    // service there that does not answer is unreachable, not offline.
    hosts.weatherForecast = "http://127.0.0.1:9/v1/forecast";
    NetAccess live = liveNet(limits, nullptr, [] { return std::optional<bool>(true); });
    EXPECT_EQ(refreshWeather(live, hosts, "北京", cal::makeDateTime(2024, 5, 1, 12)).outcome,
              WeatherResult::Outcome::Unreachable);
}

// The cache key is the geocoding URL and the city joined by a newline. Three refreshes of one city
// make a single search, and the failed city is searched without being kept.
TEST_F(OpenMeteoRefresh, ACitysPlaceIsLookedUpOnceAndKept) {
    server.serve("/v1/search?name=%E5%8C%97%E4%BA%AC&count=10&language=zh&format=json",
                 {.body = testing::kGeocodingBeijing});
    CoordinateCache places;
    const auto geocoded = [&] {
        int n = 0;
        for (const std::string& t : targets()) n += t.starts_with("/v1/search") ? 1 : 0;
        return n;
    };
    for (int hour : {12, 20, 8}) {
        WeatherResult r = refreshWeather(liveNet(limits, nullptr), hosts, "北京",
                                         cal::makeDateTime(2024, 5, 1, hour), &places);
        ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown) << hour;
        EXPECT_NE(targets().back().find("latitude=39.9075&longitude=116.3972"), std::string::npos);
    }
    EXPECT_EQ(geocoded(), 1);
    // Another city is looked up on its own; a failed lookup is not kept.
    WeatherResult r = refreshWeather(liveNet(limits, nullptr), hosts, "无此地方",
                                     cal::makeDateTime(2024, 5, 1, 12), &places);
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Failed);
    EXPECT_FALSE(places.find(hosts.weatherGeocoding + "\n无此地方").has_value());
    EXPECT_EQ(geocoded(), 2);
}

// Under 6 h there is no text. From 6 h through 47 h the age is given in hours, and 72 h is given
// in days.
TEST(WeatherAge, SaysHowOldOnlyPastSixHours) {
    const cal::DateTime shown = cal::makeDateTime(2024, 5, 1, 7, 0, 1);
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {6 * 3600 - 1, ""},
        {6 * 3600, "（6小时前的天气）"},
        {11 * 3600 + 3599, "（11小时前的天气）"},
        {47 * 3600, "（47小时前的天气）"},
        {3 * 86400, "（3天前的天气）"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weatherAgeText(shown, cal::addSeconds(shown, c.seconds)), c.text) << c.seconds;
}

// An empty forecast host turns the weather off: no retry and no request.
TEST_F(OpenMeteoRefresh, NoServiceConfiguredShowsNothing) {
    hosts.weatherForecast.clear();
    WeatherResult r = refresh("北京");
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Off);
    EXPECT_EQ(r.nextRefreshMs, 0);
    EXPECT_TRUE(server.requests().empty());
}

// With a page host set, only that server is asked, by the city's search page. That server serves
// nothing, so the refresh fails.
TEST_F(OpenMeteoRefresh, APageFormatServerTakesOpenMeteosPlace) {
    testing::LoopbackServer pages;
    hosts.weatherPage = pages.base();
    WeatherResult r = refresh("北京");
    EXPECT_EQ(r.outcome, WeatherResult::Outcome::Failed);  // that server has no such page
    EXPECT_TRUE(server.requests().empty());
    ASSERT_FALSE(pages.requests().empty());
    EXPECT_EQ(pages.requests().back().target, "/search.php?city=%B1%B1%BE%A9&dpc=1");
}

}  // namespace
}  // namespace online
