// qorvel-cal weather: checks the arguments and hands over to qorvel-cal-weather, the one
// program of the tool that links the network code, so the other commands start as fast
// as before.
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace cli {

namespace {

// qorvel-cal-weather beside this program, else the configured install location.
std::string helperPath() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<std::size_t>(n));
        dir.erase(dir.rfind('/') + 1);
        std::string beside = dir + "qorvel-cal-weather";
        if (::access(beside.c_str(), X_OK) == 0) return beside;
    }
    return QORVEL_WEATHER_HELPER;
}

}  // namespace

int runWeather(const Args& a) {
    if (a.positional.size() > 1) return fail(kExitUsage, "weather: takes at most one CITY");
    std::vector<std::string> args{helperPath()};
    if (!a.positional.empty()) args.push_back("--city=" + a.positional[0]);
    if (a.has("--json")) args.push_back("--json");
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return fail(kExitWeather, "weather: cannot start " + args[0]);
}

}  // namespace cli
