// The service addresses: defaults, online.ini, and the addresses built from them.
#include "online/hosts.h"

#include <cstdlib>

#include "online/gbk.h"
#include "platform/bounded_file.h"
#include "platform/ini_text.h"

namespace online {

OnlineHosts defaultHosts() {
    return OnlineHosts{
        .weatherForecast = "https://api.open-meteo.com/v1/forecast",
        .weatherGeocoding = "https://geocoding-api.open-meteo.com/v1/search",
        // The free form of this service is plain HTTP only; it learns nothing but the
        // caller's address, which any connection shows.
        .ipLocation = "http://ip-api.com/json/",
        .weatherPage = "",
        .update = "",
        .guide = "",
        // The data file the chinese-days project publishes for download; it is converted and
        // checked like holidays.json before anything uses it.
        .holidays = "https://cdn.jsdelivr.net/npm/chinese-days/dist/chinese-days.json",
    };
}

namespace {

std::string* field(OnlineHosts& h, std::string_view key) {
    if (key == "weather_forecast") return &h.weatherForecast;
    if (key == "weather_geocoding") return &h.weatherGeocoding;
    if (key == "ip_location") return &h.ipLocation;
    if (key == "weather_page") return &h.weatherPage;
    if (key == "update") return &h.update;
    if (key == "guide") return &h.guide;
    if (key == "holidays") return &h.holidays;
    return nullptr;
}

// A base to which paths are appended keeps no trailing "/".
std::string withoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

OnlineHosts applyHostsIni(OnlineHosts hosts, std::string_view iniText) {
    for (const platform::IniValue& v : platform::iniSection(iniText, "hosts"))
        if (std::string* f = field(hosts, v.key)) *f = std::string(v.value);
    hosts.weatherPage = withoutTrailingSlash(hosts.weatherPage);
    hosts.update = withoutTrailingSlash(hosts.update);
    return hosts;
}

std::string onlineIniPath(const std::string& xdgConfigHome, const std::string& home) {
    std::string base = !xdgConfigHome.empty() ? xdgConfigHome : home + "/.config";
    return base + "/qorvel-wnl/online.ini";
}

OnlineHosts loadHosts() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A few lines of addresses; a FIFO, device or link planted there is refused at once.
    const platform::BoundedRead ini = platform::readBoundedFile(
        onlineIniPath(xdg ? xdg : "", home ? home : ""), std::size_t{64} * 1024);
    if (ini.error != platform::FileReadError::None) return defaultHosts();
    return applyHostsIni(defaultHosts(), ini.bytes);
}

std::string versionFileUrl(const OnlineHosts& hosts) { return updateFileUrl(hosts, "/wnl.txt"); }

std::string announcementUrl(const OnlineHosts& hosts, int hour) {
    return updateFileUrl(hosts, "/" + std::to_string(hour) + ".txt");
}

std::string updateFileUrl(const OnlineHosts& hosts, std::string_view path) {
    if (hosts.update.empty()) return {};
    return hosts.update + std::string(path);
}

std::string cityWeatherUrl(const OnlineHosts& hosts, std::string_view city) {
    return hosts.weatherPage + "/search.php?city=" + percentEncode(utf8ToGbk(city)) + "&dpc=1";
}

std::string ownLocationWeatherUrl(const OnlineHosts& hosts) {
    return hosts.weatherPage + "/iframe_weather.php?type=w";
}

}  // namespace online
