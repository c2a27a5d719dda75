// Where the online services live: compiled-in defaults, overridden key by key from the
// user's online.ini, and passed to every service so tests can point them at servers of
// their own.
#pragma once

#include <string>
#include <string_view>

namespace online {

// An empty address turns its service off.
struct OnlineHosts {
    std::string weatherForecast;   // Open-Meteo forecast endpoint
    std::string weatherGeocoding;  // Open-Meteo geocoding endpoint
    std::string ipLocation;        // keyless IP location (ip-api.com's JSON form)
    std::string weatherPage;       // base of a server speaking the weather page format
    std::string update;            // base of the update server: version file, announcements
    std::string guide;             // the web guide's home; empty: the page built in
    std::string holidays;          // the published holiday arrangements (a JSON file)
};

// The compiled-in addresses: the two Open-Meteo endpoints, the IP location service and the
// published holiday arrangements.
// The page-format weather, the update server and an outside guide have no default.
OnlineHosts defaultHosts();

// `hosts` with every key of the [hosts] section of an INI text applied: a key that is
// present replaces the address, an empty value turns the service off. Unknown keys and
// other sections are ignored.
OnlineHosts applyHostsIni(OnlineHosts hosts, std::string_view iniText);

// $XDG_CONFIG_HOME/qorvel-wnl/online.ini ($HOME/.config when XDG_CONFIG_HOME is unset).
std::string onlineIniPath(const std::string& xdgConfigHome, const std::string& home);

// The defaults with the user's online.ini applied, when there is one (at most 64 KiB read).
OnlineHosts loadHosts();

// Whether the page-format weather server takes the place of Open-Meteo.
inline bool usesWeatherPage(const OnlineHosts& h) { return !h.weatherPage.empty(); }
inline bool weatherConfigured(const OnlineHosts& h) {
    return usesWeatherPage(h) || !h.weatherForecast.empty();
}
inline bool updateConfigured(const OnlineHosts& h) { return !h.update.empty(); }

std::string versionFileUrl(const OnlineHosts& hosts);
// The announcement file of an hour 0-23: "/9.txt", "/14.txt".
std::string announcementUrl(const OnlineHosts& hosts, int hour);
// A file on the update server, `path` starting with "/"; empty when no update server is set.
std::string updateFileUrl(const OnlineHosts& hosts, std::string_view path);
// The weather of a named city on the page-format server; `city` is UTF-8 and goes into the
// query as its GBK bytes, percent-encoded.
std::string cityWeatherUrl(const OnlineHosts& hosts, std::string_view city);
std::string ownLocationWeatherUrl(const OnlineHosts& hosts);

}  // namespace online
