// A Xandikos server for tests, on a free port of 127.0.0.1 with a temporary folder. Xandikos
// has no login of its own, so the password a pass sends is simply ignored.
#pragma once

#include <unistd.h>

#include <string>

#include "tests/caldav/server_process.h"

namespace caldavtest {

inline constexpr const char* kXandikos = "/usr/bin/xandikos";

class XandikosServer : public ServerProcess {
public:
    static bool available() { return ::access(kXandikos, X_OK) == 0; }

    XandikosServer() : ServerProcess(kXandikos, "qorvel-xdav") {}

    // Starts the server (again, on the same port and folder) and waits until it answers.
    bool start() {
        return launch(
            {"-d", dir() + "/root", "--defaults", "-l", "127.0.0.1", "-p", std::to_string(port())},
            std::chrono::seconds(30));
    }
};

}  // namespace caldavtest
