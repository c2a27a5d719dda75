// A Xandikos server for tests: started on 127.0.0.1 with a free port and a temporary
// folder, stopped (or killed) by the test. Xandikos has no login of its own, so the
// password a pass sends is simply ignored. Header-only, like radicale_server.h.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/caldav/radicale_server.h"

namespace caldavtest {

inline constexpr const char* kXandikos = "/usr/bin/xandikos";

class XandikosServer {
public:
    static bool available() { return ::access(kXandikos, X_OK) == 0; }

    XandikosServer() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qorvel-xdav-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = buf.data();
        port_ = freeLoopbackPort();
    }
    ~XandikosServer() {
        kill();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    XandikosServer(const XandikosServer&) = delete;
    XandikosServer& operator=(const XandikosServer&) = delete;

    // Starts the server (again, on the same port and folder) and waits until it answers.
    bool start() {
        if (pid_ > 0) return true;
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            const int log = ::open((dir_ + "/log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            ::setenv("HOME", dir_.c_str(), 1);
            const std::string root = dir_ + "/root", port = std::to_string(port_);
            ::execl(kXandikos, kXandikos, "-d", root.c_str(), "--defaults", "-l", "127.0.0.1", "-p",
                    port.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (loopbackPortAnswers(port_)) return true;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill();
        return false;
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/";
    }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace caldavtest
