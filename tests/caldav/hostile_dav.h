// A CalDAV server on 127.0.0.1 whose answers the test chooses. Left alone it serves one
// calendar (principal /p/, home /home/, calendar /cal/) well enough for a whole pass:
// discovery, sync-token, sync-collection, multiget, GET, PUT and DELETE with ETags. A hook
// sees every request first and may answer it instead, or take the calendar's answer and
// spoil it. It stops itself after a number of requests or a time limit, so a pass that
// loops cannot keep a test alive, and it records what it was asked.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace caldavtest {

// fork() with no server thread running. A child made while another thread holds a lock
// inherits it held: AddressSanitizer's allocator, for one, has no fork handler, so a child
// forked while a server thread allocates waits forever on its first malloc. Every scripted
// server stops its thread for the fork (its socket keeps queueing connections) and starts it
// again in the parent.
pid_t forkWithoutServerThreads();

struct DavRequest {
    std::string method;
    std::string target;                                        // as sent, e.g. "/cal/x.ics"
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-case
    std::string body;

    // The header's value, empty when absent.
    [[nodiscard]] std::string header(std::string_view lowerName) const;
    [[nodiscard]] bool has(std::string_view lowerName) const;
};

struct DavAnswer {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

class HostileDav {
public:
    struct Limits {
        int maxRequests = 2000;
        std::chrono::seconds lifetime{240};
    };
    using Hook = std::function<std::optional<DavAnswer>(const DavRequest&, HostileDav&)>;

    static constexpr const char* kCalendar = "/cal/";

    HostileDav() : HostileDav(Limits{}) {}
    explicit HostileDav(Limits limits);
    ~HostileDav();
    HostileDav(const HostileDav&) = delete;
    HostileDav& operator=(const HostileDav&) = delete;

    [[nodiscard]] std::string origin() const;  // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string url() const { return origin() + "/"; }

    // Set before the first request; runs on the server's thread.
    void setHook(Hook hook);
    // Without ETags: no getetag in listings and no ETag header on any answer.
    void setEtags(bool on);

    // The calendar's members, by path ("/cal/x.ics").
    void put(const std::string& path, std::string ics);
    void remove(const std::string& path);
    [[nodiscard]] std::optional<std::string> item(const std::string& path) const;
    [[nodiscard]] std::map<std::string, std::string> items() const;

    // What the calendar itself answers to a request (the hook may call it and change it).
    DavAnswer calendar(const DavRequest& rq);

    [[nodiscard]] std::vector<DavRequest> requests() const;

    // A multistatus document around the given <d:response> elements.
    static std::string multistatus(const std::string& responses, const std::string& syncToken = "");
    // One member's <d:response>, with its calendar data when not empty.
    static std::string memberResponse(const std::string& href, const std::string& etag,
                                      const std::string& data = "");
    // Escapes only what would break the markup. Unlike caldav::xmlEscape it keeps control
    // characters and CR, as a careless server serves them: the tests need them raw.
    static std::string xmlText(std::string_view text);

private:
    struct Entry {
        std::string data;
        std::string etag;
        long version = 0;
    };

    void acceptLoop();
    void startThread();
    void stopThread();
    friend pid_t forkWithoutServerThreads();
    void handle(int fd);
    [[nodiscard]] std::string etagField(const Entry& e) const;
    DavAnswer propfind(const DavRequest& rq);
    DavAnswer report(const DavRequest& rq);
    DavAnswer member(const DavRequest& rq);

    Limits limits_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::chrono::steady_clock::time_point deadline_;
    int served_ = 0;  // by the accepting thread only
    mutable std::mutex mutex_;
    Hook hook_;
    bool etags_ = true;
    long version_ = 1;
    std::map<std::string, Entry> items_;
    std::map<std::string, long> removed_;  // path → version it went at
    std::vector<DavRequest> requests_;
    std::thread acceptor_;
};

}  // namespace caldavtest
