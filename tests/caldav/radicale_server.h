// A Radicale server for tests: started on 127.0.0.1 with a free port, a temporary storage
// folder and a plain htpasswd file; stopped (or killed, for the tests that need the server
// to die mid-sync) by the test. Header-only so the terminal tool's tests can use it too.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace caldavtest {

inline constexpr const char* kRadicale = "/usr/bin/radicale";
inline constexpr const char* kUser = "alice";
inline constexpr const char* kPassword = "s3cret pass";

// A port of 127.0.0.1 that was free a moment ago.
inline int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Whether something listens on the port of 127.0.0.1.
inline bool loopbackPortAnswers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

class RadicaleServer {
public:
    // Whether the server program is installed; tests skip with a reason when it is not.
    static bool available() { return ::access(kRadicale, X_OK) == 0; }

    RadicaleServer() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qorvel-dav-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = buf.data();
        std::ofstream(dir_ + "/users") << kUser << ":" << kPassword << "\n";
        port_ = freeLoopbackPort();
        std::ofstream(dir_ + "/config")
            << "[server]\nhosts = 127.0.0.1:" << port_ << "\n"
            << "[auth]\ntype = htpasswd\nhtpasswd_filename = " << dir_ << "/users\n"
            << "htpasswd_encryption = plain\ndelay = 0\n"
            << "[rights]\ntype = owner_only\n"
            << "[storage]\nfilesystem_folder = " << dir_ << "/storage\n"
            << "[web]\ntype = none\n"
            << "[logging]\nlevel = warning\nmask_passwords = True\n";
    }

    ~RadicaleServer() {
        kill();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // Starts the server (again, on the same port and storage) and waits until it answers.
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
            const std::string config = dir_ + "/config";
            ::execl(kRadicale, kRadicale, "-C", config.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

    // Stops at once, as a crash or a pulled cable would.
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
