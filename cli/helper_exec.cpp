// Finding and starting a helper program of the terminal tool.
#include "cli/helper_exec.h"

#include <unistd.h>

#include <climits>

#include "cli/args.h"

namespace cli {

namespace {

// The helper beside this program (a build tree, an unpacked package), else where it was
// installed.
std::string helperPath(const std::string& name, const char* installedPath) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<std::size_t>(n));
        dir.erase(dir.rfind('/') + 1);
        std::string beside = dir + name;
        if (::access(beside.c_str(), X_OK) == 0) return beside;
    }
    return installedPath;
}

}  // namespace

int execHelper(const std::string& command, const std::string& name, const char* installedPath,
               std::vector<std::string> args, int failStatus) {
    args.insert(args.begin(), helperPath(name, installedPath));
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    return fail(failStatus, command + ": cannot start " + args[0]);
}

}  // namespace cli
