// Reading the weather service's pages. The markers are the service's own HTML; the page
// arrives as GBK and is read here as UTF-8.
#include "online/weather.h"

#include <cmath>

#include "online/gbk.h"
#include "online/text_ops.h"

namespace online {

// Hours 7 to 17 inclusive are day, so 17:59 is still day and 18:00 is night; 00:00 to 06:59 is
// night as well.
WeatherPart weatherPartForHour(int hour) {
    return hour >= 7 && hour <= 17 ? WeatherPart::Day : WeatherPart::Night;
}

std::optional<std::string> extractOwnCity(std::string_view page) {
    // The box ends at the first "</div>" after its opening marker, so the "<h3" and "<span"
    // searches below look only inside that box, never further down the page.
    std::size_t a = page.find("<div class=\"tab_hd clearfix\"");
    if (a == std::string_view::npos) return std::nullopt;
    std::size_t b = page.find("</div>", a);
    if (b == std::string_view::npos) return std::nullopt;
    std::string_view box = page.substr(a, b - a);
    std::size_t h = box.find("<h3");
    if (h == std::string_view::npos) return std::nullopt;
    std::size_t s = box.find("<span", h);
    if (s == std::string_view::npos) return std::nullopt;
    // The name starts four characters after "<h3"; start >= s rejects an empty name, and npos
    // means the box ends too soon. Example: a box holding "<h3>北京 今天<span" gives "北京 今天", then
    // "北京" once " 今天" is removed.
    std::size_t start = advanceChars(box, h, 4);
    if (start == std::string_view::npos || start >= s) return std::nullopt;
    std::string city(box.substr(start, s - start));
    return replaceAll(city, " 今天", "");
}

std::optional<std::string> selectWeatherPart(std::string_view page, WeatherPart part) {
    // The day marker has no closing ">", so a day div with further attributes still matches; the
    // night marker must match exactly.
    std::string_view open =
        part == WeatherPart::Day ? "<div class=\"day\"" : "<div class=\"night\">";
    std::string_view close =
        part == WeatherPart::Day ? "<div class=\"night\">" : "<ul class=\"m_right\">";
    std::size_t from = page.find(open);
    if (from == std::string_view::npos) return std::nullopt;
    // The close is searched from `from`, so the part starts with its own opening marker and stops
    // just before the first later closing marker.
    std::size_t to = page.find(close, from);
    if (to == std::string_view::npos) return std::nullopt;
    return std::string(page.substr(from, to - from));
}

std::optional<std::string> findIconAddress(std::string_view part) {
    // Hand-written rather than std::regex: the library's matcher recurses per character
    // and would overflow the stack on a long run.
    std::size_t at = part.find("http://");
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t end = at + 7;
    auto inClass = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '|' || c == '.' || c == '/';
    };
    while (end < part.size() && inClass(static_cast<unsigned char>(part[end]))) ++end;
    return std::string(part.substr(at, end - at));
}

std::optional<std::string> stripTags(std::string_view part) {
    std::string text(part);
    std::size_t work = 0;
    for (std::size_t open = text.find('<'); open != std::string::npos;
         open = text.find('<', open)) {
        // One "<" without a later ">" fails the whole part, even after earlier tags were removed.
        std::size_t close = text.find('>', open);
        if (close == std::string::npos) return std::nullopt;
        // Everything before the first "<" is free of tags and stays so, since removals
        // happen at or after it; only the rest needs scanning.
        work += text.size() - open;
        if (work > kStripWorkLimit) return std::nullopt;
        std::string tag = text.substr(open, close - open + 1);
        // Every copy of this exact tag text in the tail goes in one round, so a repeated "<br/>"
        // costs a single round. The next search resumes at `open`, where the shifted text now
        // continues.
        text.replace(open, std::string::npos,
                     replaceAll(std::string_view(text).substr(open), tag, ""));
    }
    return text;
}

std::string normaliseLineBreaks(std::string_view text) {
    // A "|" already in the text also becomes a line break, and a "||" in it vanishes. A lone CR or
    // LF is left as it is.
    return replaceAll(replaceAll(replaceAll(text, "\r\n", "|"), "||", ""), "|", "\r\n");
}

cal::DateTime nextWeatherRefresh(cal::DateTime now, WeatherPart part) {
    cal::DateTime today = cal::dateOnly(now);
    // One second past 18:00 lands at hour 18, so the refresh reads the night part. Likewise
    // 07:00:01 reads the day part.
    if (part == WeatherPart::Day) return cal::addSeconds(today, 18 * 3600 + 1);
    return cal::addSeconds(cal::addDays(today, 1), 7 * 3600 + 1);
}

int refreshDelayMs(cal::DateTime now, cal::DateTime next) {
    // The 1e-4 lifts a product such as 14400.99999 from floating-point error to a whole second
    // before truncation. Example: from 14:00 to 18:00:01 gives 14401 seconds, so 14401000 ms.
    double seconds = std::trunc((next.days - now.days) * 86400.0 + 1e-4);
    if (seconds < 0) seconds = 0;
    return static_cast<int>(seconds) * 1000;
}

namespace {

// Taken by value, so anything already set, such as locatedCity or iconAddress, survives the
// failure. The retry comes in three minutes with no start tip.
WeatherResult failed(WeatherResult r) {
    r.outcome = WeatherResult::Outcome::Failed;
    r.nextRefreshMs = kWeatherRetryMs;
    r.startTipMs = 0;
    return r;
}

// The service did not answer the probe: offline, or on a network that cannot reach it. The
// latter retries like a failure, since the service may be back in a few minutes.
WeatherResult noNetwork(const NetAccess& net, cal::DateTime now) {
    // A fresh result: nothing found before the probe is carried over. NoNetwork leaves
    // nextRefreshMs at 0, so no refresh timer is armed. networkUp is checked for being set before
    // it is called.
    WeatherResult r;
    r.at = now;
    r.startTipMs = kStartTipDelayMs;
    if (net.networkUp && net.networkUp()) {
        r.outcome = WeatherResult::Outcome::Unreachable;
        r.nextRefreshMs = kWeatherRetryMs;
    } else {
        r.outcome = WeatherResult::Outcome::NoNetwork;
    }
    return r;
}

void shown(WeatherResult& r, cal::DateTime now) {
    r.nextRefreshMs = refreshDelayMs(now, nextWeatherRefresh(now, r.part));
    r.startTipMs = kStartTipDelayMs;
    r.outcome = WeatherResult::Outcome::Shown;
}

}  // namespace

std::string weatherAgeText(cal::DateTime shownAt, cal::DateTime now) {
    const int64_t seconds = cal::toSeconds(now) - cal::toSeconds(shownAt);
    // Example: 7 hours is 25200 seconds, which is at least 21600, giving "（7小时前的天气）". 50 hours
    // gives 50/24 = 2, so "（2天前的天气）". Below 48 hours the age is counted in hours, truncated.
    if (seconds < kWeatherStaleSeconds) return {};
    const int64_t hours = seconds / 3600;
    if (hours < 48) return "（" + std::to_string(hours) + "小时前的天气）";
    return "（" + std::to_string(hours / 24) + "天前的天气）";
}

std::optional<GeoMatch> CoordinateCache::find(const std::string& city) const {
    // A copy is returned under the lock, so no caller holds a reference into the map once it is
    // unlocked.
    const std::lock_guard lock(mutex_);
    const auto it = places_.find(city);
    if (it == places_.end()) return std::nullopt;
    return it->second;
}

void CoordinateCache::keep(const std::string& city, const GeoMatch& place) {
    const std::lock_guard lock(mutex_);
    // A later geocode for the same key replaces the earlier place.
    places_.insert_or_assign(city, place);
}

WeatherResult refreshWeather(const NetAccess& net, const OnlineHosts& hosts,
                             const std::string& city, cal::DateTime now,
                             CoordinateCache* coordinates) {
    if (usesWeatherPage(hosts)) return refreshFromWeatherPage(net, hosts, city, now);
    if (!hosts.weatherForecast.empty())
        return refreshFromOpenMeteo(net, hosts, city, now, coordinates);
    // With neither service configured, only the start tip is armed. nextRefreshMs stays 0, so
    // nothing is refreshed later.
    WeatherResult r;
    r.outcome = WeatherResult::Outcome::Off;
    r.startTipMs = kStartTipDelayMs;
    return r;
}

WeatherResult refreshFromWeatherPage(const NetAccess& net, const OnlineHosts& hosts,
                                     const std::string& city, cal::DateTime now) {
    WeatherResult r;
    r.at = now;
    const std::string url =
        city.empty() ? ownLocationWeatherUrl(hosts) : cityWeatherUrl(hosts, city);
    // The probe targets the very address about to be fetched.
    if (!net.online(url)) return noNetwork(net, now);

    // A failed request or an error status reads as a page without the markers.
    std::string page = gbkToUtf8(net.fetch(url).bodyIfOk());
    std::string name = city;
    if (city.empty()) {
        std::optional<std::string> located = extractOwnCity(page);
        if (!located) return failed(r);
        name = *located;
        // Set before any later step can fail, so failed() still carries the located city to be
        // saved.
        r.locatedCity = name;
    }

    r.part = weatherPartForHour(cal::civil(now).hour);
    std::optional<std::string> part = selectWeatherPart(page, r.part);
    if (!part) return failed(r);
    std::optional<std::string> icon = findIconAddress(*part);
    if (!icon) return failed(r);
    r.iconAddress = trimSpaces(*icon);
    // A failed icon fetch leaves `icon` empty but does not fail the refresh.
    r.icon = net.fetch(r.iconAddress).bodyIfOk();

    std::optional<std::string> plain = stripTags(*part);
    if (!plain) return failed(r);
    // The name is joined to the part's text with no separator; the stripped page supplies any line
    // break after it.
    r.text = name + normaliseLineBreaks(*plain);
    shown(r, now);
    return r;
}

CityLookup geocodeCity(const NetAccess& net, const OnlineHosts& hosts, const std::string& city) {
    CityLookup lookup;
    if (hosts.weatherGeocoding.empty()) return lookup;
    // ask gives nothing both when the request fails and when readGeocoding cannot read the answer.
    auto ask = [&](std::string_view name) -> std::optional<std::vector<GeoMatch>> {
        FetchResult f = net.fetch(geocodingUrl(hosts, name));
        if (!f.ok()) return std::nullopt;
        return readGeocoding(f.body);
    };
    const CityName split = splitProvince(city);
    std::optional<std::vector<GeoMatch>> found = ask(city);
    if (!found) return lookup;
    lookup.answered = true;
    lookup.match = chooseMatch(*found, split.province);
    // A second request is made only when the whole name matched nothing and a province was split
    // off. Example: "安徽安庆" then asks for the place with "安徽" as the preferred province.
    if (!lookup.match && !split.province.empty()) {
        found = ask(split.place);
        if (!found) {
            // answered is true only when every request made was answered.
            lookup.answered = false;
            return lookup;
        }
        lookup.match = chooseMatch(*found, split.province);
    }
    return lookup;
}

WeatherResult refreshFromOpenMeteo(const NetAccess& net, const OnlineHosts& hosts,
                                   const std::string& city, cal::DateTime now,
                                   CoordinateCache* coordinates) {
    WeatherResult r;
    r.at = now;
    if (!net.online(hosts.weatherForecast)) return noNetwork(net, now);

    std::string name = city;
    double latitude = 0, longitude = 0;
    if (!city.empty()) {
        // Keyed by the geocoding service too: another service may place the name elsewhere.
        const std::string key = hosts.weatherGeocoding + "\n" + city;
        std::optional<GeoMatch> place = coordinates ? coordinates->find(key) : std::nullopt;
        if (!place) {
            place = geocodeCity(net, hosts, city).match;
            if (!place) return failed(r);
            // Only a found place is cached; a lookup that found nothing is asked again on the next
            // refresh.
            if (coordinates) coordinates->keep(key, *place);
        }
        latitude = place->latitude;
        longitude = place->longitude;
    } else {
        if (hosts.ipLocation.empty()) return failed(r);
        FetchResult f = net.fetch(ipLocationUrl(hosts));
        std::optional<Located> here = f.ok() ? readIpLocation(f.body) : std::nullopt;
        if (!here) return failed(r);
        // The located name passes through settingsCityName, and an empty result fails the refresh
        // before any forecast is fetched.
        name = settingsCityName(here->city);
        if (name.empty()) return failed(r);
        r.locatedCity = name;
        latitude = here->latitude;
        longitude = here->longitude;
    }

    FetchResult f = net.fetch(forecastUrl(hosts, latitude, longitude));
    std::optional<HourlyWeather> hourly = f.ok() ? readForecast(f.body) : std::nullopt;
    if (!hourly) return failed(r);
    const cal::CivilTime at = cal::civil(now);
    r.part = weatherPartForHour(at.hour);
    // The part is summarised from the hourly data around `at`, using the part chosen from the same
    // moment.
    std::optional<PartWeather> part = summarisePart(*hourly, at, r.part);
    if (!part) return failed(r);
    r.code = part->code;
    r.iconName = std::string(weatherIcon(part->code));
    r.text = weatherText(name, r.part, *part);
    shown(r, now);
    return r;
}

}  // namespace online
