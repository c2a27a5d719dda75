// The program-directory resolution: an installed or downloaded binary keeps its database
// and lock file in the user's data folder; a build tree or a portable copy keeps them beside it.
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

bool keepsDataBesideProgram(const std::string& programFolder) {
    const std::string dir = programFolder == "/" ? programFolder : programFolder + "/";
    // An existing database stays where it is, so no copy loses its data on an update.
    for (const char* name : {"CMakeCache.txt", kPortableMarker, "data/wnl.sdb"})
        if (::access((dir + name).c_str(), F_OK) == 0) return true;
    return false;
}

std::string programBaseDir(const std::string& programFile, const Environment& env) {
    const std::string own = parentDir(programFile);
    if (!own.empty() && isDirectory(own) && ::access(own.c_str(), W_OK) == 0 &&
        keepsDataBesideProgram(own))
        return own == "/" ? own : own + "/";
    std::string user = userDataDir(env);
    if (user.empty() || !ensureDirectory(user)) return {};
    return user;
}

}  // namespace platform
