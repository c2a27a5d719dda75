// Open-Meteo and ip-api.com answers, read with nlohmann::json after a size and depth check.
// Field names follow the services' public documentation.
#include "online/open_meteo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "online/gbk.h"
#include "online/text_ops.h"
#include "utf8/utf8.h"

namespace online {
namespace {

using nlohmann::json;

// Nesting is counted before parsing, so a hostile answer never reaches the parser's stack.
bool shallowEnough(std::string_view text) {
    // Only brackets outside strings count toward the depth, so text such as "[[[" inside a JSON
    // string never trips the limit.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash skips the next byte, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            // Unbalanced closers only lower the count; this scan only bounds the nesting, and the
            // parser still rejects malformed text.
            --depth;
        }
    }
    return true;
}

std::optional<json> parse(std::string_view text) {
    if (text.size() > kMaxJsonBytes || !shallowEnough(text)) return std::nullopt;
    // With exceptions off, nlohmann::json returns a discarded value on a syntax error instead of
    // throwing, which the next line turns into nothing.
    json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // All four answers are read as top-level objects, so an array or a bare value is refused here.
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::optional<std::string> textOf(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> numberOf(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    double v = it->get<double>();
    // Infinity and NaN are refused so that later range checks and comparisons never see them.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

bool validCoordinates(double lat, double lon) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

template <typename T, typename Read>
bool readSeries(const json& block, const char* key, std::vector<T>& out, Read read) {
    auto it = block.find(key);
    if (it == block.end() || !it->is_array()) return false;
    out.reserve(it->size());
    for (const json& v : *it) {
        std::optional<T> x = read(v);
        if (!x) return false;
        out.push_back(std::move(*x));
    }
    return true;
}

std::optional<double> asNumber(const json& v) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> asCode(const json& v) {
    std::optional<double> d = asNumber(v);
    // Codes are taken as numbers from 0 to 1000 and truncated toward zero; a value outside that
    // range fails the series.
    if (!d || *d < 0 || *d > 1000) return std::nullopt;
    return static_cast<int>(*d);
}

std::optional<std::string> asText(const json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

// "YYYY-MM-DDThh:mm" -> the date part and the hour; nothing for another shape.
bool splitTime(const std::string& t, std::string& date, int& hour) {
    // Needs at least "YYYY-MM-DDThh": a 'T' at offset 10 and two digits after it; "…T18:00" gives
    // hour 18 and the first ten characters as the date.
    if (t.size() < 13 || t[10] != 'T') return false;
    if (t[11] < '0' || t[11] > '9' || t[12] < '0' || t[12] > '9') return false;
    date = t.substr(0, 10);
    hour = (t[11] - '0') * 10 + (t[12] - '0');
    return true;
}

std::string dateText(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string coordinate(double v) {
    char buf[32];
    // Four decimals are enough for the forecast request and keep the address short.
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

}  // namespace

std::optional<std::vector<GeoMatch>> readGeocoding(std::string_view text) {
    std::optional<json> j = parse(text);
    // An answer carrying an "error" key is refused as a whole, even if it also has results.
    if (!j || j->contains("error")) return std::nullopt;
    std::vector<GeoMatch> matches;
    auto it = j->find("results");
    // The service leaves "results" out when nothing matched.
    if (it == j->end()) return matches;
    if (!it->is_array()) return std::nullopt;
    for (const json& r : *it) {
        if (!r.is_object()) return std::nullopt;
        std::optional<std::string> name = textOf(r, "name");
        std::optional<double> lat = numberOf(r, "latitude"), lon = numberOf(r, "longitude");
        // A bad entry is skipped rather than failing the answer, so one odd match does not hide
        // the usable ones.
        if (!name || !utf8::isShowableText(*name) || !lat || !lon || !validCoordinates(*lat, *lon))
            continue;
        matches.push_back(GeoMatch{*name, textOf(r, "country_code").value_or(""),
                                   textOf(r, "admin1").value_or(""), *lat, *lon});
    }
    return matches;
}

std::optional<Located> readIpLocation(std::string_view text) {
    std::optional<json> j = parse(text);
    // A missing status compares as an empty optional, which is never equal to "success", so it is
    // refused too.
    if (!j || textOf(*j, "status") != "success") return std::nullopt;
    std::optional<std::string> city = textOf(*j, "city");
    std::optional<double> lat = numberOf(*j, "lat"), lon = numberOf(*j, "lon");
    if (!city || city->empty() || !utf8::isShowableText(*city) || !lat || !lon ||
        !validCoordinates(*lat, *lon))
        return std::nullopt;
    return Located{*city, *lat, *lon};
}

std::optional<HourlyWeather> readForecast(std::string_view text) {
    std::optional<json> j = parse(text);
    if (!j) return std::nullopt;
    auto block = j->find("hourly");
    if (block == j->end() || !block->is_object()) return std::nullopt;
    HourlyWeather w;
    if (!readSeries(*block, "time", w.time, asText) ||
        !readSeries(*block, "weather_code", w.code, asCode) ||
        !readSeries(*block, "temperature_2m", w.temperature, asNumber) ||
        !readSeries(*block, "wind_speed_10m", w.windSpeed, asNumber) ||
        !readSeries(*block, "wind_direction_10m", w.windDirection, asNumber))
        return std::nullopt;
    const std::size_t n = w.time.size();
    // Every series must have the same length as `time` because the summary reads all of them at
    // one index; an empty forecast is refused.
    if (n == 0 || w.code.size() != n || w.temperature.size() != n || w.windSpeed.size() != n ||
        w.windDirection.size() != n)
        return std::nullopt;
    const auto within = [](const std::vector<double>& series, double lo, double hi) {
        return std::all_of(series.begin(), series.end(),
                           [lo, hi](double v) { return v >= lo && v <= hi; });
    };
    // One implausible value anywhere makes the whole forecast unusable rather than being skipped.
    if (!within(w.temperature, kLowestTemperature, kHighestTemperature) ||
        !within(w.windSpeed, 0, kStrongestWindKmh) || !within(w.windDirection, 0, 360))
        return std::nullopt;
    return w;
}

std::optional<PartWeather> summarisePart(const HourlyWeather& w, cal::CivilTime now,
                                         WeatherPart part) {
    const std::string today = dateText(now.year, now.month, now.day);
    // Tomorrow is found through addDays, so month and year ends come out right for the night
    // part's after-midnight hours.
    const cal::CivilTime next =
        cal::civil(cal::addDays(cal::makeDateTime(now.year, now.month, now.day), 1));
    const std::string tomorrow = dateText(next.year, next.month, next.day);
    // Day is 07–17 of today. For night, before 07:00 the part is today's 00–06 (at 03:00: hours
    // 0–6 of today); from 07:00 on it is today's 18–23 plus tomorrow's 00–06.
    auto inPart = [&](const std::string& date, int hour) {
        if (part == WeatherPart::Day) return date == today && hour >= 7 && hour <= 17;
        if (now.hour < 7) return date == today && hour < 7;
        return (date == today && hour >= 18) || (date == tomorrow && hour < 7);
    };
    std::optional<PartWeather> p;
    for (std::size_t i = 0; i < w.time.size(); ++i) {
        std::string date;
        int hour = 0;
        if (!splitTime(w.time[i], date, hour) || !inPart(date, hour)) continue;
        if (!p) {
            // The first matching hour sets every field; later hours only widen the range, raise
            // the code or replace the wind.
            p = PartWeather{w.code[i], w.temperature[i], w.temperature[i], w.windSpeed[i],
                            w.windDirection[i]};
            continue;
        }
        // The highest code of the part's hours is kept.
        p->code = std::max(p->code, w.code[i]);
        p->minTemperature = std::min(p->minTemperature, w.temperature[i]);
        p->maxTemperature = std::max(p->maxTemperature, w.temperature[i]);
        // Strictly greater, so on equal speeds the earliest hour's direction stays.
        if (w.windSpeed[i] > p->windSpeed) {
            p->windSpeed = w.windSpeed[i];
            p->windDirection = w.windDirection[i];
        }
    }
    // Stays empty when no hour of the forecast fell in the part, for example when its dates do not
    // include today.
    return p;
}

namespace {

struct CodeRow {
    int code;
    std::string_view words;
    std::string_view icon;
};

// Every code of the service's WMO table, in its order.
constexpr std::array<CodeRow, 28> kCodes{{
    {0, "晴", "weather_clear"},
    {1, "多云", "weather_cloudy"},
    {2, "多云", "weather_cloudy"},
    {3, "阴", "weather_overcast"},
    {45, "雾", "weather_fog"},
    {48, "雾", "weather_fog"},
    {51, "小毛毛雨", "weather_rain"},
    {53, "毛毛雨", "weather_rain"},
    {55, "大毛毛雨", "weather_rain"},
    {56, "冻毛毛雨", "weather_rain"},
    {57, "强冻毛毛雨", "weather_rain"},
    {61, "小雨", "weather_rain"},
    {63, "中雨", "weather_rain"},
    {65, "大雨", "weather_rain"},
    {66, "冻雨", "weather_rain"},
    {67, "强冻雨", "weather_rain"},
    {71, "小雪", "weather_snow"},
    {73, "中雪", "weather_snow"},
    {75, "大雪", "weather_snow"},
    {77, "米雪", "weather_snow"},
    {80, "小阵雨", "weather_rain"},
    {81, "阵雨", "weather_rain"},
    {82, "强阵雨", "weather_rain"},
    {85, "小阵雪", "weather_snow"},
    {86, "大阵雪", "weather_snow"},
    {95, "雷阵雨", "weather_thunder"},
    {96, "雷阵雨伴有冰雹", "weather_thunder"},
    {99, "雷阵雨伴有大冰雹", "weather_thunder"},
}};

// A linear search over the 28 rows; a code not in the table gives null, and the callers fall back
// to the unknown text and picture.
const CodeRow* rowOf(int code) {
    auto it = std::find_if(kCodes.begin(), kCodes.end(),
                           [code](const CodeRow& r) { return r.code == code; });
    return it == kCodes.end() ? nullptr : &*it;
}

// Upper bounds in m/s of Beaufort forces 0-11; anything above is force 12.
constexpr std::array<double, 12> kBeaufortTop{0.3,  1.6,  3.4,  5.5,  8.0,  10.8,
                                              13.9, 17.2, 20.8, 24.5, 28.5, 32.7};
constexpr std::array<std::string_view, 8> kDirections{"北", "东北", "东", "东南",
                                                      "南", "西南", "西", "西北"};

long rounded(double v) { return std::lround(v); }

}  // namespace

std::string_view weatherWords(int code) {
    const CodeRow* r = rowOf(code);
    return r ? r->words : kUnknownWeather;
}

std::string_view weatherIcon(int code) {
    const CodeRow* r = rowOf(code);
    return r ? r->icon : "weather_unknown";
}

std::string windWords(double speedKmh, double directionDeg) {
    // Negative speeds count as zero; km/h becomes m/s. Example: 20 km/h is 5.56 m/s, which reaches
    // the tops 0.3, 1.6, 3.4 and 5.5 but not 8.0, so the force is 4.
    const double ms = std::max(0.0, speedKmh) / 3.6;
    int force = 0;
    while (force < 12 && ms >= kBeaufortTop[static_cast<std::size_t>(force)]) ++force;
    if (force == 0) return "静风";  // calm air has no direction worth naming
    // Brings any angle into 0–360: -90 becomes 270, and 720 becomes 0.
    double deg = std::fmod(std::fmod(directionDeg, 360.0) + 360.0, 360.0);
    // Each sector is 45 degrees centred on its point: 270/45 = 6 is "西"; 350/45 = 7.78 rounds to
    // 8, which wraps to 0, "北".
    auto sector = static_cast<std::size_t>(std::lround(deg / 45.0)) % kDirections.size();
    return std::string(kDirections[sector]) + "风" + std::to_string(force) + "级";
}

std::string weatherText(std::string_view city, WeatherPart part, const PartWeather& w) {
    std::string text(city);
    text += part == WeatherPart::Day ? "\r\n今日白天 " : "\r\n今日夜间 ";
    text += weatherWords(w.code);
    text += "\r\n" + std::to_string(rounded(w.minTemperature)) + "～" +
            std::to_string(rounded(w.maxTemperature)) + "℃";
    text += "\r\n" + windWords(w.windSpeed, w.windDirection);
    return text;
}

namespace {

// Province-level names as a city field may begin with them, longest first where one
// starts another.
constexpr std::array<std::string_view, 34> kProvinces{
    "黑龙江", "内蒙古", "北京", "天津", "上海", "重庆", "河北", "山西", "辽宁",
    "吉林",   "江苏",   "浙江", "安徽", "福建", "江西", "山东", "河南", "湖北",
    "湖南",   "广东",   "海南", "四川", "贵州", "云南", "陕西", "甘肃", "青海",
    "台湾",   "广西",   "西藏", "宁夏", "新疆", "香港", "澳门"};

}  // namespace

CityName splitProvince(std::string_view city) {
    for (std::string_view p : kProvinces) {
        // The name must be longer than the province, so a bare province is not split. The list
        // order matters: the first prefix that matches wins.
        if (city.size() > p.size() && city.substr(0, p.size()) == p)
            return CityName{std::string(p), std::string(city.substr(p.size()))};
    }
    return CityName{"", std::string(city)};
}

std::optional<GeoMatch> chooseMatch(const std::vector<GeoMatch>& matches,
                                    std::string_view province) {
    auto inChina = [](const GeoMatch& m) { return m.countryCode == "CN"; };
    if (!province.empty()) {
        for (const GeoMatch& m : matches)
            if (inChina(m) && m.admin1.substr(0, province.size()) == province) return m;
    }
    for (const GeoMatch& m : matches)
        if (inChina(m)) return m;
    // When nothing is in China, the service's first result is used, whatever its country.
    if (matches.empty()) return std::nullopt;
    return matches.front();
}

std::string settingsCityName(std::string_view name) {
    std::string s(name);
    // The drops are removed one after another everywhere in the name, not only at its end,
    // including the full-width space.
    for (std::string_view drop : {"省", "市", "县", " ", "\t", "　"}) s = replaceAll(s, drop, "");
    return s;
}

std::string geocodingUrl(const OnlineHosts& hosts, std::string_view name) {
    // The name is percent-encoded so Chinese text and spaces survive in the query; ten candidates
    // are asked for chooseMatch to pick from.
    return hosts.weatherGeocoding + "?name=" + percentEncode(name) +
           "&count=10&language=zh&format=json";
}

std::string forecastUrl(const OnlineHosts& hosts, double latitude, double longitude) {
    // timezone=auto makes the hourly times local to the place, matching how summarisePart compares
    // them with today's date; two days give the night part its after-midnight hours.
    return hosts.weatherForecast + "?latitude=" + coordinate(latitude) +
           "&longitude=" + coordinate(longitude) +
           "&hourly=weather_code,temperature_2m,wind_speed_10m,wind_direction_10m"
           "&timezone=auto&forecast_days=2";
}

std::string ipLocationUrl(const OnlineHosts& hosts) {
    return hosts.ipLocation +
           "?lang=zh-CN&fields=status,message,country,countryCode,"
           "regionName,city,lat,lon";
}

}  // namespace online
