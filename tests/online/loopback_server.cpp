// The loopback test server: one thread accepts, one thread per connection answers.
#include "tests/online/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace online::testing {

LoopbackServer::LoopbackServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    // A failure of either bind or listen throws "bind". Up to 16 connections may wait in the
    // backlog before they are accepted.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // stopping_ is set under mutex_. A handler that has checked its wait predicate but not yet
        // blocked therefore cannot miss the notify_all below.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    // The acceptor is joined before the connection threads, so connections_ stops growing before
    // it is walked. The acceptor sees stopping_ within one 50 ms poll.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
}

void LoopbackServer::serve(const std::string& target, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[target] = std::move(answer);
}

void LoopbackServer::release() {
    {
        std::lock_guard lock(mutex_);
        // released_ is never cleared, so a held answer that arrives after release() passes
        // straight through.
        released_ = true;
    }
    stopSignal_.notify_all();
}

int LoopbackServer::held() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

bool LoopbackServer::waitHeld(int n) const {
    std::unique_lock lock(mutex_);
    // Returns false if fewer than n requests are held after 5 s. handle notifies stopSignal_ each
    // time holding_ rises, which wakes this wait.
    return stopSignal_.wait_for(lock, std::chrono::seconds(5), [&] { return holding_ >= n; });
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<SeenRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackServer::finishedConnections() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout lets the loop recheck stopping_ even when no client connects. A
        // timeout or a poll error just loops.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Each connection gets its own thread. All of them stay in connections_ until the
        // destructor joins them.
        connections_.emplace_back([this, fd] { handle(fd); });
    }
}

namespace {

std::string headerValue(const std::string& head, const std::string& name) {
    // Putting CR LF before the name makes the search match header lines only, never the request
    // line, and the match is case-sensitive. The 4 added to the offset skips the CR LF, the colon
    // and the space. A missing header yields "". If no CR LF follows the value, substr takes the
    // rest of head.
    std::size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    at += name.size() + 4;
    return head.substr(at, head.find("\r\n", at) - at);
}

void sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away (a capped or cancelled fetch)
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

void LoopbackServer::handle(int fd) {
    std::string head;
    char buf[2048];
    // Reads until the blank line that ends the header, or until 64 KiB has arrived. A 2 s silence,
    // EOF or an error stops reading early, and the partial head is still answered.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
    }
    // For "GET /a?b HTTP/1.0", sp1 = 3 and sp2 = 8, so target = substr(4, 4) = "/a?b" and the
    // method is "GET". If there is no second space, the target is empty.
    std::size_t sp1 = head.find(' ');
    std::size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
    std::string target =
        sp2 == std::string::npos ? std::string() : head.substr(sp1 + 1, sp2 - sp1 - 1);

    Answer answer{.status = 404, .body = "not here"};
    {
        std::unique_lock lock(mutex_);
        requests_.push_back({target, headerValue(head, "User-Agent"),
                             headerValue(head, "Authorization"), head.substr(0, sp1)});
        // An exact target wins; otherwise the path before '?' is tried. For a target without '?',
        // the second lookup repeats the first.
        if (auto it = answers_.find(target); it != answers_.end())
            answer = it->second;
        else if (auto byPath = answers_.find(target.substr(0, target.find('?')));
                 byPath != answers_.end())
            answer = byPath->second;
        // wait_for releases mutex_ while it waits, so other connections and the test keep running.
        // Only the server stopping ends a stall early.
        if (answer.stall.count() > 0)
            stopSignal_.wait_for(lock, answer.stall, [this] { return stopping_.load(); });
        if (answer.held) {
            // holding_ counts the requests parked here. The notify lets waitHeld see the count
            // rise.
            ++holding_;
            stopSignal_.notify_all();
            stopSignal_.wait(lock, [this] { return stopping_.load() || released_; });
            --holding_;
        }
    }
    // While the server stops, no reply is sent and the socket is just closed.
    if (!stopping_) {
        std::string reply =
            "HTTP/1.0 " + std::to_string(answer.status) + " X\r\nConnection: close\r\n";
        if (answer.withLength)
            reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        for (const auto& h : answer.headers) reply += h + "\r\n";
        reply += "\r\n";
        sendAll(fd, reply);
        sendAll(fd, answer.body);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    // finished_ rises only after close, so a connection counted here has already sent its whole
    // reply.
    std::lock_guard lock(mutex_);
    ++finished_;
}

}  // namespace online::testing
