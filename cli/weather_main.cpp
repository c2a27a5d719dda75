// qorvel-cal-weather: the weather text the calendar panel would show, from the services
// that online.ini names. Started by 'qorvel-cal weather'; arguments: [--city=CITY] [--json].
#include <algorithm>
#include <ctime>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "online/hosts.h"
#include "online/http.h"
#include "online/text_ops.h"
#include "online/weather.h"

namespace {

cal::DateTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return cal::makeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                             tm.tm_sec);
}

}  // namespace

int main(int argc, char** argv) {
    std::string city;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json")
            json = true;
        else if (arg.rfind("--city=", 0) == 0)
            city = std::string(arg.substr(7));
        else
            return cli::fail(cli::kExitUsage, "weather: unknown argument " + std::string(arg));
    }
    const online::OnlineHosts hosts = online::loadHosts();
    // A terminal user waits less than the panel's worker does.
    const online::FetchLimits limits{.connectTimeoutMs = 5000, .totalTimeoutMs = 15000};
    const online::WeatherResult r =
        online::refreshWeather(online::liveNet(limits, nullptr), hosts, city, localNow());
    using Outcome = online::WeatherResult::Outcome;
    switch (r.outcome) {
        case Outcome::Off:
            return cli::fail(cli::kExitWeather, "weather: no weather service is configured");
        case Outcome::NoNetwork:
            return cli::fail(cli::kExitWeather, "weather: this machine is not on a network");
        case Outcome::Unreachable:
            return cli::fail(cli::kExitWeather, "weather: the weather service cannot be reached");
        case Outcome::Failed:
            return cli::fail(cli::kExitWeather,
                             city.empty() ? "weather: no usable answer from the weather service"
                                          : "weather: no usable answer for '" + city + "'");
        case Outcome::Shown:
            break;
    }
    const std::string shownCity = r.locatedCity ? *r.locatedCity : city;
    const std::string text = online::replaceAll(r.text, "\r\n", "\n");
    // The text holds outside words (the city, a page server's words): on a terminal each line
    // is escaped as an echoed argument is, and only the panel's own line breaks stay. The city
    // leads the text and is one field, whatever it holds.
    std::string_view rest = r.text;
    std::string lines;
    if (!shownCity.empty() && rest.starts_with(shownCity + "\r\n")) {
        lines = cli::printable(shownCity) + "\n";
        rest.remove_prefix(shownCity.size() + 2);
    }
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find("\r\n", at), rest.size());
        lines += cli::printable(rest.substr(at, end - at)) + "\n";
        at = end + 2;
    }
    cli::Out out;
    if (json) {
        out << "{\"city\": " << cli::jsonString(shownCity)
            << ", \"part\": " << (r.part == online::WeatherPart::Day ? "\"day\"" : "\"night\"")
            << ", \"text\": " << cli::jsonString(text) << ", \"code\": ";
        if (r.code >= 0)
            out << r.code;
        else
            out << "null";
        out << "}\n";
    } else {
        out << lines;
    }
    return cli::kExitOk;
}
