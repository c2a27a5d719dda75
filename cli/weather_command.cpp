// qorvel-cal weather: checks the arguments and hands over to qorvel-cal-weather, the one
// program of the tool that links the network code, so the other commands start as fast
// as before.
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/helper_exec.h"

namespace cli {

int runWeather(const Args& a) {
    if (a.positional.size() > 1) return fail(kExitUsage, "weather: takes at most one CITY");
    std::vector<std::string> args;
    if (!a.positional.empty()) args.push_back("--city=" + a.positional[0]);
    if (a.has("--json")) args.push_back("--json");
    return execHelper("weather", "qorvel-cal-weather", QORVEL_WEATHER_HELPER, std::move(args),
                      kExitWeather);
}

}  // namespace cli
