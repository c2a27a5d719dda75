// Weather from Open-Meteo (forecast and geocoding) and the city from a keyless IP location
// service: the addresses asked, the readers of their JSON answers, and the panel's text
// made from them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/datetime.h"
#include "online/hosts.h"

namespace online {

enum class WeatherPart { Day, Night };

// Answers larger than this, or nested deeper than kMaxJsonDepth, are refused unread.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{256} * 1024;
inline constexpr int kMaxJsonDepth = 32;

struct GeoMatch {
    std::string name;
    std::string countryCode;  // ISO 3166-1 alpha-2, "CN"
    std::string admin1;       // province
    double latitude = 0;
    double longitude = 0;

    friend bool operator==(const GeoMatch&, const GeoMatch&) = default;
};

// The `results` of a geocoding answer; an empty list when the service found nothing.
// Nothing when the answer is not the documented JSON (an "error" object among them). A
// match whose name holds control characters is left out.
std::optional<std::vector<GeoMatch>> readGeocoding(std::string_view json);

struct Located {
    std::string city;  // in Chinese, as the service names it ("安庆市")
    double latitude = 0;
    double longitude = 0;
};

// An ip-api.com answer with status "success", a city and coordinates; nothing otherwise,
// and nothing for a city name with control characters (the service answers over plain http).
std::optional<Located> readIpLocation(std::string_view json);

struct HourlyWeather {
    std::vector<std::string> time;                              // local "YYYY-MM-DDThh:mm"
    std::vector<int> code;                                      // WMO weather code
    std::vector<double> temperature, windSpeed, windDirection;  // °C, km/h, degrees
};

// Bounds of weather on Earth, with room (records: -89.2 and 56.7 °C, gusts of 113 m/s). A value
// outside them is a broken or hostile answer, and the whole answer is unusable.
inline constexpr double kLowestTemperature = -90, kHighestTemperature = 60;  // °C
inline constexpr double kStrongestWindKmh = 150 * 3.6;                       // 150 m/s

// The `hourly` block of a forecast answer; nothing when a series is missing, of another
// type, the series differ in length, or a value is not plausible (a temperature or wind
// speed out of the bounds above, a direction outside 0-360 degrees).
std::optional<HourlyWeather> readForecast(std::string_view json);

struct PartWeather {
    int code = 0;  // the most severe of the part's hours, as the service's daily code is
    double minTemperature = 0, maxTemperature = 0;
    double windSpeed = 0;      // the strongest hour
    double windDirection = 0;  // of that hour
};

// The part of `now`'s day: 07-17 h for the day, 18-06 h for the night (00-06 h of today
// when it is still before 07:00). Nothing when the forecast holds none of those hours.
std::optional<PartWeather> summarisePart(const HourlyWeather& w, cal::CivilTime now,
                                         WeatherPart part);

// Chinese words for a WMO weather code; a neutral text for a code the service does not
// document.
std::string_view weatherWords(int code);
inline constexpr std::string_view kUnknownWeather = "天气不明";
// The shipped picture for a code: weather_clear, _cloudy, _overcast, _fog, _rain, _snow,
// _thunder or _unknown.
std::string_view weatherIcon(int code);

// "东北风3级": the eight-point direction the wind comes from and its Beaufort force;
// "静风" for force 0.
std::string windWords(double speedKmh, double directionDeg);

// The panel's text: the city, then the part's weather, the temperature range and the wind,
// one to a line (CR LF).
std::string weatherText(std::string_view city, WeatherPart part, const PartWeather& w);

// A stored city split into a leading province and the rest: "安徽安庆" -> {"安徽", "安庆"}.
// The province is empty when the name does not start with one (or is nothing but one).
struct CityName {
    std::string province;
    std::string place;
};
CityName splitProvince(std::string_view city);

// The match to use: the first in China whose province starts with `province` (when one is
// given), else the first in China, else the first of all.
std::optional<GeoMatch> chooseMatch(const std::vector<GeoMatch>& matches,
                                    std::string_view province);

// A located or entered city as the settings store it: without 省, 市, 县 and blanks.
std::string settingsCityName(std::string_view name);

std::string geocodingUrl(const OnlineHosts& hosts, std::string_view name);
std::string forecastUrl(const OnlineHosts& hosts, double latitude, double longitude);
std::string ipLocationUrl(const OnlineHosts& hosts);

}  // namespace online
