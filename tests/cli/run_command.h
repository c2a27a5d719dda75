// Runs the terminal tool through the shell as a user would, for the tests of the commands
// that hand over to a helper program.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace clitest {

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs `command`, capturing stdout; stderr goes to `errPath` and is read back from there.
inline Result runCommand(const std::string& command, const std::string& errPath) {
    Result r;
    FILE* p = ::popen((command + " 2>'" + errPath + "'").c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errPath);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    return r;
}

}  // namespace clitest
