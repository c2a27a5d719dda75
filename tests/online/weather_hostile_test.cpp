// The weather services' answers as a hostile server would send them: numbers no weather has,
// text a terminal would act on, sizes and nesting past the caps. Each read runs in a child
// process under a watchdog, and the test checks its time and peak memory itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "online/hosts.h"
#include "online/open_meteo.h"
#include "tests/support/bounded_run.h"

namespace online {
namespace {

// One hour of forecast with the given values, as the service spells them.
std::string oneHour(const std::string& temperature, const std::string& speed = "10",
                    const std::string& direction = "90") {
    return R"({"hourly":{"time":["2024-05-01T08:00"],"weather_code":[0],"temperature_2m":[)" +
           temperature + R"(],"wind_speed_10m":[)" + speed + R"(],"wind_direction_10m":[)" +
           direction + "]}}";
}

std::string located(const std::string& city) {
    return R"({"status":"success","country":"中国","countryCode":"CN","city":")" + city +
           R"(","lat":30.5,"lon":117.0})";
}

std::string geocoded(const std::string& name) {
    return R"({"results":[{"name":")" + name +
           R"(","latitude":39.9,"longitude":116.4,"country_code":"CN","admin1":"北京市"}]})";
}

TEST(WeatherAnswers, HostileAnswersAreUnusableAtOnce) {
    using Reader = std::function<bool(const std::string&)>;  // whether the answer is usable
    const Reader forecast = [](const std::string& t) { return readForecast(t).has_value(); };
    const Reader ip = [](const std::string& t) { return readIpLocation(t).has_value(); };
    const Reader geo = [](const std::string& t) {
        auto m = readGeocoding(t);
        return m.has_value() && !m->empty();
    };
    std::string longSeries = R"({"hourly":{"time":[)";
    for (int i = 0; i < 70000; ++i)
        longSeries += std::string(i ? "," : "") + "\"2024-05-01T08:00\"";
    longSeries += "]}}";
    struct Case {
        const char* name;
        const Reader& read;
        std::string answer;
        bool usable;
    };
    const Case cases[] = {
        {"plausible", forecast, oneHour("21.5"), true},
        {"the coldest and hottest bounds", forecast, oneHour("-90"), true},
        {"the hottest bound", forecast, oneHour("60"), true},
        {"the strongest wind", forecast, oneHour("20", "540", "360"), true},
        {"1e308 °C", forecast, oneHour("1e308"), false},
        {"-1e308 °C", forecast, oneHour("-1e308"), false},
        {"1e19 °C", forecast, oneHour("1e19"), false},
        {"9223372036854775807 °C", forecast, oneHour("9223372036854775807"), false},
        {"1e400 °C (infinite)", forecast, oneHour("1e400"), false},
        {"61 °C", forecast, oneHour("61"), false},
        {"-91 °C", forecast, oneHour("-91"), false},
        {"wind over 150 m/s", forecast, oneHour("20", "541"), false},
        {"negative wind", forecast, oneHour("20", "-1"), false},
        {"infinite wind", forecast, oneHour("20", "1e400"), false},
        {"direction past 360", forecast, oneHour("20", "10", "400"), false},
        {"70 000 hours, past the size cap", forecast, longSeries, false},
        {"nested 100 000 deep", forecast, R"({"hourly":)" + std::string(100000, '['), false},
        {"a plain city", ip, located("安庆市"), true},
        {"a city that retitles the terminal", ip, located(R"(\u001b]2;pwned\u0007)"), false},
        {"a city with a line break", ip, located(R"(安庆\r\n2027-01-01 fake line)"), false},
        {"a city with a C1 control", ip, located(R"(安庆\u009b2J)"), false},
        {"a plain match", geo, geocoded("北京市"), true},
        {"a match with a bell", geo, geocoded(R"(北京\u0007)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&c] { return std::string(c.read(c.answer) ? "usable" : "unusable"); },
            std::chrono::seconds(10), 1024);
        ASSERT_TRUE(run.finished) << "the watchdog had to stop the read";
        EXPECT_EQ(run.answer, c.usable ? "usable" : "unusable");
        EXPECT_LT(run.seconds, 2.0);
        EXPECT_LT(run.peakKb, testsupport::memoryBoundKb(64L * 1024));
    }
}

// online.ini is read like every file found by name: a FIFO or a link to /dev/zero there gives
// the built-in addresses at once instead of holding the start.
TEST(WeatherAnswers, AHostileOnlineIniGivesTheBuiltInAddresses) {
    char pattern[] = "/tmp/online-ini-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string ini = dir + "/qorvel-wnl/online.ini";
    std::filesystem::create_directories(dir + "/qorvel-wnl");
    const std::function<void()> makes[] = {
        [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", ini); },
    };
    for (const auto& make : makes) {
        std::filesystem::remove(ini);
        make();
        const testsupport::BoundedRun run = testsupport::runBounded(
            [&dir] {
                ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
                return loadHosts().weatherForecast;
            },
            std::chrono::seconds(10), 1024);
        ASSERT_TRUE(run.finished) << "the watchdog had to stop the read";
        EXPECT_EQ(run.answer, defaultHosts().weatherForecast);
        EXPECT_LT(run.seconds, 2.0);
        EXPECT_LT(run.peakKb, testsupport::memoryBoundKb(64L * 1024));
    }
    std::filesystem::remove_all(dir);
}

// A text built from a plausible answer never carries a wrapped number.
TEST(WeatherAnswers, TheBoundsPrintAsThemselves) {
    const auto w = readForecast(oneHour("-90", "540"));
    ASSERT_TRUE(w);
    const auto part = summarisePart(*w, {2024, 5, 1, 12, 0, 0}, WeatherPart::Day);
    ASSERT_TRUE(part);
    EXPECT_EQ(weatherText("安庆", WeatherPart::Day, *part),
              "安庆\r\n今日白天 晴\r\n-90～-90℃\r\n东风12级");
}

}  // namespace
}  // namespace online
