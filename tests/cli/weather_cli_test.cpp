// 'qorvel-cal weather' as a whole: the helper it starts reads online.ini, asks the services
// it names (a loopback server here) and prints the panel's text, or exits with 3.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "tests/cli/run_command.h"
#include "tests/online/loopback_server.h"
#include "tests/online/recorded_answers.h"

namespace {

using online::testing::LoopbackServer;

using clitest::Result;

// Hourly answers for today and tomorrow: the day part clear, 20-25 °C, wind 10 km/h from
// the east; the night part overcast, 10-15 °C, calm. A `temperature` given replaces every
// hour's.
std::string forecastForNow(const std::string& temperature = {}) {
    // Builds 48 hourly entries: today's and tomorrow's local dates, hours 0 to 23. Five parallel
    // arrays are kept in step, so entry k of each belongs to time k.
    std::time_t now = std::time(nullptr);
    std::string time, code, temp, speed, dir;
    for (int d = 0; d < 2; ++d) {
        // Adding whole days of seconds, then converting to local time, gives the calendar date of
        // each day.
        std::time_t at = now + std::time_t{d} * 86400;
        std::tm tm{};
        localtime_r(&at, &tm);
        for (int h = 0; h < 24; ++h) {
            // Hours 7 through 17 count as day. Day temperatures are 20 + h % 6; for example h = 12
            // gives 20 and h = 11 gives 25.
            const bool day = h >= 7 && h <= 17;
            char t[40];
            // Produces a quoted local timestamp of the form "YYYY-MM-DDThh:00" with no zone.
            std::snprintf(t, sizeof t, "\"%04d-%02d-%02dT%02d:00\"", tm.tm_year + 1900,
                          tm.tm_mon + 1, tm.tm_mday, h);
            // Joins with commas; the first element gets no leading comma.
            auto add = [](std::string& list, const std::string& v) {
                list += (list.empty() ? "" : ",") + v;
            };
            add(time, t);
            add(code, day ? "0" : "3");
            add(temp,
                !temperature.empty() ? temperature : std::to_string(day ? 20 + h % 6 : 10 + h % 6));
            add(speed, day ? "10" : "0");
            add(dir, "90");
        }
    }
    return R"({"hourly":{"time":[)" + time + R"(],"weather_code":[)" + code +
           R"(],"temperature_2m":[)" + temp + R"(],"wind_speed_10m":[)" + speed +
           R"(],"wind_direction_10m":[)" + dir + "]}}";
}

// Uses the same 7 to 17 window as forecastForNow, so the expected text picks the part of the day
// the helper should show for the current hour.
bool dayNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_hour >= 7 && tm.tm_hour <= 17;
}

// Each test gets its own config folder, passed as XDG_CONFIG_HOME. online.ini points all three
// services at the loopback server, and each path gets a recorded answer.
class WeatherCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so tmpl then holds the created folder's path.
        char tmpl[] = "/tmp/qorvel-weather-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directories(dir_ + "/qorvel-wnl");
        writeIni("[hosts]\nweather_forecast=" + server.base() + "/v1/forecast\n" +
                 "weather_geocoding=" + server.base() + "/v1/search\n" +
                 "ip_location=" + server.base() + "/json/\n");
        server.serve("/v1/forecast", {.body = forecastForNow()});
        server.serve("/v1/search", {.body = online::testing::kGeocodingBeijing});
        server.serve("/json/", {.body = online::testing::kIpLocationAnqing});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void writeIni(const std::string& text) {
        // A default ofstream truncates, so each call replaces online.ini whole.
        std::ofstream(dir_ + "/qorvel-wnl/online.ini") << text;
    }
    Result run(const std::string& args) {
        return clitest::runCommand("XDG_CONFIG_HOME=" + dir_ + " " + QORVEL_CAL + " " + args,
                                   dir_ + "/err");
    }

    LoopbackServer server;
    std::string dir_;
};

// The geocoding answer is used for a named city. Wind at 10 km/h from 90 degrees is expected as
// the east-wind line, and the night's zero speed as calm.
TEST_F(WeatherCommand, PrintsThePanelTextForACity) {
    Result r = run("weather 北京");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dayNow() ? "北京\n今日白天 晴\n20～25℃\n东风2级\n"
                              : "北京\n今日夜间 阴\n10～15℃\n静风\n");
}

// With no city given, the IP-location answer supplies the city. The JSON escapes the panel's line
// breaks as \n, and "code" carries the part's weather code, 0 for day or 3 for night.
TEST_F(WeatherCommand, JsonKeysAndTheLocatedCity) {
    Result r = run("weather --json");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string part = dayNow() ? "day" : "night";
    const std::string text =
        dayNow() ? "安庆\\n今日白天 晴\\n20～25℃\\n东风2级" : "安庆\\n今日夜间 阴\\n10～15℃\\n静风";
    EXPECT_EQ(r.out, "{\"city\": \"安庆\", \"part\": \"" + part + "\", \"text\": \"" + text +
                         "\", \"code\": " + (dayNow() ? "0" : "3") + "}\n");
}

TEST_F(WeatherCommand, ExitsWithThreeWhenTheServiceFails) {
    const struct {
        const char* name;
        std::string ini;  // empty: keep the fixture's
        const char* path;
        online::testing::Answer answer;
    } cases[] = {
        {"server error", "", "/v1/forecast", {.status = 500}},
        {"malformed answer", "", "/v1/forecast", {.body = "{\"hourly\":"}},
        {"unknown city", "", "/v1/search", {.body = online::testing::kGeocodingNothing}},
        {"unreachable", "[hosts]\nweather_forecast=http://127.0.0.1:1/f\n", "/", {}},
        {"no service", "[hosts]\nweather_forecast=\n", "/", {}},
        // Numbers no weather has: once printed as -9223372036854775808 with status 0.
        {"1e308 °C", "", "/v1/forecast", {.body = forecastForNow("1e308")}},
        {"-1e308 °C", "", "/v1/forecast", {.body = forecastForNow("-1e308")}},
        {"1e19 °C", "", "/v1/forecast", {.body = forecastForNow("1e19")}},
        {"61 °C", "", "/v1/forecast", {.body = forecastForNow("61")}},
    };
    // Each case calls SetUp for a fresh folder and the fixture's answers, and TearDown afterwards.
    // This keeps one case's online.ini or answer out of the next.
    for (const auto& c : cases) {
        SetUp();
        if (!c.ini.empty()) writeIni(c.ini);
        // Registered after SetUp's answers; the case relies on this later answer being the one
        // served for its path.
        server.serve(c.path, c.answer);
        Result r = run("weather 北京");
        EXPECT_EQ(r.status, 3) << c.name;
        // Every failure leaves stdout empty and puts a prefixed message on stderr.
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err.find("qorvel-cal: weather: "), std::string::npos) << c.name << r.err;
        TearDown();
    }
}

// A city with control characters (the user's, or a page server's words) prints escaped as an
// echoed argument does: it can neither retitle the terminal nor fake a line.
TEST_F(WeatherCommand, OutsideTextIsEscapedOnTheTerminal) {
    // The shell runs printf inside double quotes, so the helper receives raw ESC, BEL, CR and LF
    // bytes as part of a single argument.
    const std::string city = "\"$(printf '\\033]2;pwned\\007北京\\r\\n晴')\"";
    Result r = run("weather " + city);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("\\x1b]2;pwned\\x07北京\\x0d\\x0a晴\n")) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    r = run("weather --json " + city);
    EXPECT_TRUE(r.out.starts_with(R"({"city": "\u001b]2;pwned\u0007北京\r\n晴")")) << r.out;
}

TEST_F(WeatherCommand, UnusableArgumentsExitWithTwo) {
    EXPECT_EQ(run("weather a b").status, 2);
    EXPECT_EQ(run("weather --html").status, 2);
    // No request reached the server, so both refusals happen before any service is asked.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
