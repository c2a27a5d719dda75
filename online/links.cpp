// Link targets and the scheme allow-list for addresses that come from a server.
#include "online/links.h"

#include "online/text_ops.h"

namespace online {

std::optional<std::string> linkAddress(LinkTarget target) {
    switch (target) {
        case LinkTarget::Television:
            return "https://tv.cctv.com/live/";
        case LinkTarget::NationalWeather:
            return "https://www.weather.com.cn/";
        case LinkTarget::ForumHome:
        case LinkTarget::Help:
            // The program has no forum or help site of its own yet.
            return std::nullopt;
    }
    return std::nullopt;
}

std::string guideHome(const OnlineHosts& hosts) {
    return hosts.guide.empty() ? std::string(kBuiltInGuide) : hosts.guide;
}

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> openableLink(std::string_view address) {
    std::string link = trimSpaces(address);
    std::size_t rest;
    if (startsWithNoCase(link, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(link, "https://")) {
        rest = 8;
    } else {
        return std::nullopt;
    }
    // A host must follow; control characters never belong in an address.
    if (rest >= link.size() || link[rest] == '/' || link[rest] == '?' || link[rest] == '#')
        return std::nullopt;
    for (char c : link) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == ' ' || b == '\\') return std::nullopt;
    }
    return link;
}

}  // namespace online
