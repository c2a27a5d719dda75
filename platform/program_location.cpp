// The program-directory resolution: an installed binary in a read-only folder keeps its
// database and lock file in the user's data folder instead.
#include "platform/program_location.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {

std::string runningProgramFile() {
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string userDataDir(const Environment& env) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
        return env.xdgDataHome + "/" + kUserDataFolder + "/";
    if (!env.home.empty()) return env.home + "/.local/share/" + kUserDataFolder + "/";
    return {};
}

std::string programBaseDir(const std::string& programFile, const Environment& env) {
    const std::string own = parentDir(programFile);
    if (!own.empty() && isDirectory(own) && ::access(own.c_str(), W_OK) == 0)
        return own == "/" ? own : own + "/";
    const std::string user = userDataDir(env);
    if (user.empty() || !ensureDirectory(user)) return {};
    return user;
}

}  // namespace platform
