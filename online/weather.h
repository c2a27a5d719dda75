// The weather of the calendar page: the refresh routine that a worker runs, from Open-Meteo
// by default or from a server that speaks the weather page format; the readers of that
// format (part by the hour, own-location city, icon address, tag stripping, line breaks);
// and the moment of the next refresh.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "online/hosts.h"
#include "online/http.h"
#include "online/open_meteo.h"

namespace online {

// Day from 07:00 to 17:59, night otherwise.
WeatherPart weatherPartForHour(int hour);

// The city the own-location page names: after "<h3" and one more character up to
// "<span", inside the first <div class="tab_hd clearfix" … </div>, with every " 今天"
// removed. Nothing when a marker is missing or the text between is empty.
std::optional<std::string> extractOwnCity(std::string_view page);

// The day part (from <div class="day" up to <div class="night">) or the night part (from
// <div class="night"> up to <ul class="m_right">); nothing when a marker is missing.
std::optional<std::string> selectWeatherPart(std::string_view page, WeatherPart part);

// The first match of (http\:\/\/[\w|\.|\/]*): "http://" and the run of ASCII letters,
// digits, "_", "|", "." and "/" after it. Nothing when "http://" does not occur.
std::optional<std::string> findIconAddress(std::string_view part);

// Removes tags: while a "<" is left, the first "<" up to the first ">" after it is a tag,
// and every occurrence of that exact tag text goes. Nothing when a "<" has no ">" after it.
// A part so large and so full of distinct tags that stripping would take more than
// kStripWorkLimit bytes of scanning also gives nothing, as an unexpected page would.
std::optional<std::string> stripTags(std::string_view part);
inline constexpr std::size_t kStripWorkLimit = std::size_t{64} * 1024 * 1024;

// CR LF becomes "|", "||" goes, "|" becomes CR LF: two breaks in a row vanish, three
// become one.
std::string normaliseLineBreaks(std::string_view text);

// The next automatic refresh after showing `part` at `now`: 18:00:01 today for the day
// part; 07:00:01 tomorrow for the night part, also before 07:00.
cal::DateTime nextWeatherRefresh(cal::DateTime now, WeatherPart part);
// The timer period to that moment: whole seconds from now, times 1000.
int refreshDelayMs(cal::DateTime now, cal::DateTime next);

inline constexpr int kWeatherRetryMs = 180000;
inline constexpr int kStartTipDelayMs = 500;

// What one refresh found; the interface thread shows it and arms the timers.
struct WeatherResult {
    // Off: no weather service is configured; nothing is shown. Unreachable: the machine is
    // on a network but the service does not answer (it is down, or blocked).
    enum class Outcome { NoNetwork, Failed, Shown, Off, Unreachable };
    Outcome outcome = Outcome::Failed;
    // Set on a first run: the located city, to be stored in weathercity and saved, even
    // when the page then fails.
    std::optional<std::string> locatedCity;
    // A shipped picture (weather_clear, ...): Open-Meteo's icons need no fetch.
    std::string iconName;
    // The page format's icon: set once it was fetched, which comes before the text is read,
    // so a refresh that then fails on an unclosed tag has still changed the icon.
    std::string iconAddress;
    std::string icon;  // the icon picture's bytes; empty when it could not be fetched
    int code = -1;     // the WMO weather code from Open-Meteo; -1 from the page format
    std::string text;  // the city followed by the part, lines separated by CR LF
    WeatherPart part = WeatherPart::Day;
    int nextRefreshMs = 0;  // tianQiUpdateTime's period; 0 leaves it stopped
    int startTipMs = 0;     // StartTiShiTime's period; 0 leaves it stopped
    cal::DateTime at;       // the moment of the refresh
};

inline constexpr std::string_view kWeatherUnreachableText = "天气服务暂时无法连接";

// Weather shown for this long without a newer refresh says how old it is.
inline constexpr int kWeatherStaleSeconds = 6 * 3600;
// "（7小时前的天气）", "（2天前的天气）" for weather shown at `shownAt` and still shown at
// `now`; "" while it is younger than kWeatherStaleSeconds.
std::string weatherAgeText(cal::DateTime shownAt, cal::DateTime now);

// The coordinates of the cities already looked up, so a city is geocoded once, not on every
// refresh. Shared by the workers: each call locks.
class CoordinateCache {
public:
    [[nodiscard]] std::optional<GeoMatch> find(const std::string& city) const;
    void keep(const std::string& city, const GeoMatch& place);

private:
    mutable std::mutex mutex_;
    std::map<std::string, GeoMatch> places_;
};

// One refresh: `city` is the stored weathercity (UTF-8, may be empty), `now` local time.
// The page-format server when one is configured, else Open-Meteo, else Off.
// `coordinates` (may be null) keeps the geocoded places between refreshes.
WeatherResult refreshWeather(const NetAccess& net, const OnlineHosts& hosts,
                             const std::string& city, cal::DateTime now,
                             CoordinateCache* coordinates = nullptr);
WeatherResult refreshFromWeatherPage(const NetAccess& net, const OnlineHosts& hosts,
                                     const std::string& city, cal::DateTime now);
// With no city, the IP location service names one and gives the coordinates.
WeatherResult refreshFromOpenMeteo(const NetAccess& net, const OnlineHosts& hosts,
                                   const std::string& city, cal::DateTime now,
                                   CoordinateCache* coordinates = nullptr);

// Where a stored city lies: geocoded, preferring a match in China; a leading province
// ("安徽安庆") is tried apart when the whole name finds nothing. Nothing when the service
// cannot be asked, answers unusably, or knows no such place.
struct CityLookup {
    std::optional<GeoMatch> match;
    bool answered = false;  // a usable answer came (that may have found nothing)
};
CityLookup geocodeCity(const NetAccess& net, const OnlineHosts& hosts, const std::string& city);

}  // namespace online
