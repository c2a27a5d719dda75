// Where the online services live: one record compiled into the program, passed to every
// service so tests can point them at servers of their own.
#pragma once

#include <string>

namespace online {

// Each base is a scheme and host (and port), without a trailing "/".
struct OnlineHosts {
    std::string updateServer;    // the version file and the hourly announcements
    std::string weatherService;  // city search and own-location weather pages
    std::string webGuide;        // the web-guide page's home
    std::string television;
    std::string forum;
    std::string forumHelpPath;  // the help page, a path on the forum server
    std::string website;        // the program's own site (national weather page)
    std::string connectivity;   // a full URL that isOnline opens
};

// The record the shipped program uses. Nothing at run time changes it.
const OnlineHosts& shippedHosts();

std::string versionFileUrl(const OnlineHosts& hosts);
// The announcement file of an hour 0-23: "/9.txt", "/14.txt".
std::string announcementUrl(const OnlineHosts& hosts, int hour);
// The weather of a named city; `city` is UTF-8 and goes into the query as its GBK bytes,
// percent-encoded.
std::string cityWeatherUrl(const OnlineHosts& hosts, std::string_view city);
std::string ownLocationWeatherUrl(const OnlineHosts& hosts);

}  // namespace online
