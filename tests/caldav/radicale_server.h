// A Radicale server for tests: a temporary storage folder and a plain htpasswd file, on a
// free port of 127.0.0.1; started, and stopped or killed (for the tests that need the server
// to die mid-sync), by the test.
#pragma once

#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/caldav/server_process.h"

namespace caldavtest {

inline constexpr const char* kRadicale = "/usr/bin/radicale";
inline constexpr const char* kUser = "alice";
inline constexpr const char* kPassword = "s3cret pass";

class RadicaleServer : public ServerProcess {
public:
    // Whether the server program is installed; tests skip with a reason when it is not.
    static bool available() { return ::access(kRadicale, X_OK) == 0; }

    RadicaleServer() : ServerProcess(kRadicale, "qorvel-dav") {
        std::ofstream(dir() + "/users") << kUser << ":" << kPassword << "\n";
        std::ofstream(dir() + "/config")
            << "[server]\nhosts = 127.0.0.1:" << port() << "\n"
            << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << dir() << "/users\n"
            << "htpasswd_encryption = plain\ndelay = 0\n"
            << "[rights]\ntype = owner_only\n"
            << "[storage]\nfilesystem_folder = " << dir() << "/storage\n"
            << "[web]\ntype = none\n"
            << "[logging]\nlevel = warning\nmask_passwords = True\n";
    }

    // Starts the server (again, on the same port and storage) and waits until it answers.
    bool start() { return launch({"-C", dir() + "/config"}, std::chrono::seconds(20)); }
};

}  // namespace caldavtest
