// Reading the weather service's pages. The markers are the service's own HTML; the page
// arrives as GBK and is read here as UTF-8.
#include "online/weather.h"

#include <cmath>

#include "online/gbk.h"
#include "online/text_ops.h"

namespace online {

WeatherPart weatherPartForHour(int hour) {
    return hour >= 7 && hour <= 17 ? WeatherPart::Day : WeatherPart::Night;
}

std::optional<std::string> extractOwnCity(std::string_view page) {
    std::size_t a = page.find("<div class=\"tab_hd clearfix\"");
    if (a == std::string_view::npos) return std::nullopt;
    std::size_t b = page.find("</div>", a);
    if (b == std::string_view::npos) return std::nullopt;
    std::string_view box = page.substr(a, b - a);
    std::size_t h = box.find("<h3");
    if (h == std::string_view::npos) return std::nullopt;
    std::size_t s = box.find("<span", h);
    if (s == std::string_view::npos) return std::nullopt;
    std::size_t start = advanceChars(box, h, 4);
    if (start == std::string_view::npos || start >= s) return std::nullopt;
    std::string city(box.substr(start, s - start));
    return replaceAll(city, " 今天", "");
}

std::optional<std::string> selectWeatherPart(std::string_view page, WeatherPart part) {
    std::string_view open =
        part == WeatherPart::Day ? "<div class=\"day\"" : "<div class=\"night\">";
    std::string_view close =
        part == WeatherPart::Day ? "<div class=\"night\">" : "<ul class=\"m_right\">";
    std::size_t from = page.find(open);
    if (from == std::string_view::npos) return std::nullopt;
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
        std::size_t close = text.find('>', open);
        if (close == std::string::npos) return std::nullopt;
        // Everything before the first "<" is free of tags and stays so, since removals
        // happen at or after it; only the rest needs scanning.
        work += text.size() - open;
        if (work > kStripWorkLimit) return std::nullopt;
        std::string tag = text.substr(open, close - open + 1);
        text.replace(open, std::string::npos,
                     replaceAll(std::string_view(text).substr(open), tag, ""));
    }
    return text;
}

std::string normaliseLineBreaks(std::string_view text) {
    return replaceAll(replaceAll(replaceAll(text, "\r\n", "|"), "||", ""), "|", "\r\n");
}

cal::DateTime nextWeatherRefresh(cal::DateTime now, WeatherPart part) {
    cal::DateTime today = cal::dateOnly(now);
    if (part == WeatherPart::Day) return cal::addSeconds(today, 18 * 3600 + 1);
    return cal::addSeconds(cal::addDays(today, 1), 7 * 3600 + 1);
}

int refreshDelayMs(cal::DateTime now, cal::DateTime next) {
    double seconds = std::trunc((next.days - now.days) * 86400.0 + 1e-4);
    if (seconds < 0) seconds = 0;
    return static_cast<int>(seconds) * 1000;
}

WeatherResult refreshWeather(const NetAccess& net, const OnlineHosts& hosts,
                             const std::string& city, cal::DateTime now) {
    WeatherResult r;
    if (!net.online()) {
        r.outcome = WeatherResult::Outcome::NoNetwork;
        r.startTipMs = kStartTipDelayMs;
        return r;
    }
    auto fail = [&r] {
        r.outcome = WeatherResult::Outcome::Failed;
        r.nextRefreshMs = kWeatherRetryMs;
        r.startTipMs = 0;
        return r;
    };

    std::string name = city;
    std::string page;
    if (!city.empty()) {
        page = gbkToUtf8(net.fetch(cityWeatherUrl(hosts, city)));
    } else {
        page = gbkToUtf8(net.fetch(ownLocationWeatherUrl(hosts)));
        std::optional<std::string> located = extractOwnCity(page);
        if (!located) return fail();
        name = *located;
        r.locatedCity = name;
    }

    r.part = weatherPartForHour(cal::civil(now).hour);
    std::optional<std::string> part = selectWeatherPart(page, r.part);
    if (!part) return fail();
    std::optional<std::string> icon = findIconAddress(*part);
    if (!icon) return fail();
    r.iconAddress = trimSpaces(*icon);
    r.icon = net.fetch(r.iconAddress);

    std::optional<std::string> plain = stripTags(*part);
    if (!plain) return fail();
    r.text = name + normaliseLineBreaks(*plain);
    r.nextRefreshMs = refreshDelayMs(now, nextWeatherRefresh(now, r.part));
    r.startTipMs = kStartTipDelayMs;
    r.outcome = WeatherResult::Outcome::Shown;
    return r;
}

}  // namespace online
