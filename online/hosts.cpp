// The compiled-in service hosts and the addresses built from them.
#include "online/hosts.h"

#include "online/gbk.h"

namespace online {

const OnlineHosts& shippedHosts() {
    static const OnlineHosts hosts{
        .updateServer = "https://update.qorvel.example",
        .weatherService = "http://weather.qorvel.example",
        .webGuide = "https://guide.qorvel.example",
        .television = "https://tv.qorvel.example",
        .forum = "https://bbs.qorvel.example",
        .forumHelpPath = "/help.html",
        .website = "https://www.qorvel.example",
        .connectivity = "https://www.qorvel.example/",
    };
    return hosts;
}

std::string versionFileUrl(const OnlineHosts& hosts) { return hosts.updateServer + "/wnl.txt"; }

std::string announcementUrl(const OnlineHosts& hosts, int hour) {
    return hosts.updateServer + "/" + std::to_string(hour) + ".txt";
}

std::string cityWeatherUrl(const OnlineHosts& hosts, std::string_view city) {
    return hosts.weatherService + "/search.php?city=" + percentEncode(utf8ToGbk(city)) + "&dpc=1";
}

std::string ownLocationWeatherUrl(const OnlineHosts& hosts) {
    return hosts.weatherService + "/iframe_weather.php?type=w";
}

}  // namespace online
