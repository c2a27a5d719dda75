// A small HTTP/1.0 server on 127.0.0.1 for the online tests: it serves fixed answers by
// target (or by path when no target matches), can stall or hold an answer until the test
// releases it, and records what it was asked.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online::testing {

struct Answer {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;    // extra header lines, without CR LF
    std::chrono::milliseconds stall{0};  // wait this long (or until stop) before answering
    bool withLength = true;              // false: no Content-Length, the body ends at close
    bool held = false;                   // wait until release() (or stop) before answering
};

struct SeenRequest {
    std::string target;  // the request target as sent, e.g. "/search.php?city=%B1%B1"
    std::string userAgent;
    std::string authorization;  // the Authorization header, empty when none came
    std::string method;
};

class LoopbackServer {
public:
    LoopbackServer();   // listens on an ephemeral port of 127.0.0.1
    ~LoopbackServer();  // stops, releasing stalled connections
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Answers requests whose target (path and query) equals `target`, or, when no target
    // matches, whose path alone equals it; others get a 404.
    void serve(const std::string& target, Answer answer);
    // Lets every held answer go, now and later.
    void release();
    // Requests that are being held now; waitHeld waits (up to 5 s) until `n` are.
    int held() const;
    bool waitHeld(int n) const;
    std::string base() const;  // "http://127.0.0.1:PORT"
    std::vector<SeenRequest> requests() const;
    int finishedConnections() const;

private:
    void acceptLoop();
    void handle(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable stopSignal_;
    std::map<std::string, Answer> answers_;
    std::vector<SeenRequest> requests_;
    int finished_ = 0;
    int holding_ = 0;
    bool released_ = false;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

}  // namespace online::testing
