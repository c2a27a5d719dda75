// The scripted CalDAV server: one thread accepts and answers one connection at a time (a
// pass sends one request at a time), each answer closes its connection.
#include "tests/caldav/hostile_dav.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <stdexcept>

namespace caldavtest {
namespace {

// Caps a request at 8 MiB (8 << 20 = 8,388,608 bytes), both while scanning for the end of the
// headers and for the declared Content-Length.
constexpr std::size_t kMaxRequestBytes = std::size_t{8} << 20;

// Takes its argument by value and returns the lowered copy; the unsigned char parameter keeps
// std::tolower defined for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Strips spaces and tabs from both ends and a trailing CR, so " text/xml\r" becomes "text/xml"; an
// all-blank value gives an empty string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Supplies the reason phrase for the status line; any status not listed, such as the 405 that
// member() returns, goes out as "Status".
const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 207:
            return "Multi-Status";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 412:
            return "Precondition Failed";
        case 500:
            return "Internal Server Error";
        case 507:
            return "Insufficient Storage";
        default:
            return "Status";
    }
}

// Reads with a deadline; false when the peer went quiet or away.
bool readSome(int fd, std::string& into) {
    // Waits at most 5 s for data, then appends a single read of up to 64 KiB; a timeout, an error
    // or EOF all give false.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

// MSG_NOSIGNAL turns a peer that has already closed into a false return instead of a SIGPIPE on
// the server thread.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the blank line that ends the headers. The size check runs before each read, so the
// headers can overrun the cap by at most one 64 KiB read before the request is dropped.
std::optional<DavRequest> readRequest(int fd) {
    std::string raw;
    std::size_t end = 0;
    while ((end = raw.find("\r\n\r\n")) == std::string::npos) {
        if (raw.size() > kMaxRequestBytes || !readSome(fd, raw)) return std::nullopt;
    }
    DavRequest rq;
    std::size_t lineEnd = raw.find("\r\n");
    const std::string first = raw.substr(0, lineEnd);
    // Splits the request line at its first and last space, so "GET /cal/x.ics HTTP/1.1" gives
    // method GET and target /cal/x.ics; a line with only one space has sp1 == sp2 and is rejected.
    const auto sp1 = first.find(' '), sp2 = first.rfind(' ');
    if (sp1 == std::string::npos || sp2 <= sp1) return std::nullopt;
    rq.method = first.substr(0, sp1);
    rq.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = lineEnd + 2;
    // Lines without a colon are skipped. Repeated headers are all kept in order, and header()
    // returns the first one.
    while (pos < end) {
        const std::size_t next = raw.find("\r\n", pos);
        const std::string line = raw.substr(pos, next - pos);
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            rq.headers.emplace_back(lower(line.substr(0, colon)), trim(line.substr(colon + 1)));
        pos = next + 2;
    }
    std::size_t length = 0;
    const std::string cl = rq.header("content-length");
    if (!cl.empty()) length = static_cast<std::size_t>(std::stoull(cl));
    if (length > kMaxRequestBytes) return std::nullopt;
    // The body starts with whatever bytes arrived after the header block in the same reads; resize
    // cuts off anything beyond Content-Length, and with no Content-Length the body is empty.
    rq.body = raw.substr(end + 4);
    while (rq.body.size() < length)
        if (!readSome(fd, rq.body)) return std::nullopt;
    rq.body.resize(length);
    return rq;
}

// Drops the query, so "/cal/?x=1" is routed as "/cal/".
std::string pathOnly(const std::string& target) {
    const auto q = target.find('?');
    return q == std::string::npos ? target : target.substr(0, q);
}

// Hrefs inside a request body (a multiget's list), entities undone.
std::vector<std::string> hrefsIn(const std::string& body) {
    // Matches href with or without a namespace prefix and captures up to the next '<'. Each of the
    // four entities is then replaced, and the search resumes just past the replacement.
    static const std::regex re(R"(<(?:[A-Za-z0-9_-]+:)?href>([^<]*)</)");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), re); it != std::sregex_iterator();
         ++it) {
        std::string h = (*it)[1].str();
        for (const auto& [ent, ch] : {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"},
                                      std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""}})
            for (std::size_t p = h.find(ent); p != std::string::npos; p = h.find(ent, p + 1))
                h.replace(p, std::string_view(ent).size(), ch);
        out.push_back(h);
    }
    return out;
}

// Returns the first sync-token element's text; an empty result means the client sent none, which
// report() treats as an initial sync.
std::string tokenIn(const std::string& body) {
    static const std::regex re(R"(<(?:[A-Za-z0-9_-]+:)?sync-token>([^<]*)</)");
    std::smatch m;
    return std::regex_search(body, m, re) ? m[1].str() : std::string();
}

// Every token this server issues is this prefix followed by the current version number; report()
// refuses any token that lacks it.
constexpr const char* kTokenPrefix = "http://hostile.invalid/sync/";

// The servers alive now, for forkWithoutServerThreads.
std::mutex& liveMutex() {
    static std::mutex m;
    return m;
}
std::set<HostileDav*>& live() {
    static std::set<HostileDav*> servers;
    return servers;
}

}  // namespace

// Holds liveMutex from stop through restart, so no server can be built or destroyed between the
// two. The child (0) gets no threads back. The parent, and also a failed fork (-1), restarts every
// server's thread.
pid_t forkWithoutServerThreads() {
    std::lock_guard lock(liveMutex());
    for (HostileDav* s : live()) s->stopThread();
    const pid_t child = ::fork();
    if (child != 0)
        for (HostileDav* s : live()) s->startThread();
    return child;
}

// Linear scan that returns the first match. An absent header and an empty one look the same here;
// has() tells them apart.
std::string DavRequest::header(std::string_view lowerName) const {
    for (const auto& [k, v] : headers)
        if (k == lowerName) return v;
    return {};
}

bool DavRequest::has(std::string_view lowerName) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return h.first == lowerName; });
}

// The zeroed address binds loopback port 0, so the kernel chooses a free port, which getsockname
// then reads back. The lifetime deadline counts from construction.
HostileDav::HostileDav(Limits limits) : limits_(limits) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    deadline_ = std::chrono::steady_clock::now() + limits_.lifetime;
    // Starting the thread and registering the server under one lock means a concurrent fork sees
    // the server with its thread running or not at all.
    std::lock_guard lock(liveMutex());
    startThread();
    live().insert(this);
}

// Unregisters and joins under the lock, so a fork cannot restart the thread. The socket is closed
// only after the join, so acceptLoop never polls a closed descriptor.
HostileDav::~HostileDav() {
    {
        std::lock_guard lock(liveMutex());
        live().erase(this);
        stopThread();
    }
    ::close(listenFd_);
}

// Precondition: acceptor_ must not be joinable, because assigning to a joinable std::thread
// terminates. Both call sites run after a join or before any start.
void HostileDav::startThread() {
    stopping_ = false;
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// acceptLoop notices the flag within one 20 ms poll, or only after the connection it is handling,
// whose reads may each wait up to 5 s.
void HostileDav::stopThread() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
}

std::string HostileDav::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

void HostileDav::setHook(Hook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void HostileDav::setEtags(bool on) {
    std::lock_guard lock(mutex_);
    etags_ = on;
}

// Each change takes the next value of the shared counter, and the ETag follows from it (version 5
// gives "\"e5\""). Erasing the removal record keeps sync-collection from reporting the path as
// gone.
void HostileDav::put(const std::string& path, std::string ics) {
    std::lock_guard lock(mutex_);
    Entry& e = items_[path];
    e.data = std::move(ics);
    e.version = ++version_;
    e.etag = "\"e" + std::to_string(e.version) + "\"";
    removed_.erase(path);
}

// A removal is versioned only when the path existed, so removing an unknown path leaves the sync
// token unchanged.
void HostileDav::remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (items_.erase(path) != 0) removed_[path] = ++version_;
}

std::optional<std::string> HostileDav::item(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = items_.find(path);
    if (it == items_.end()) return std::nullopt;
    return it->second.data;
}

std::map<std::string, std::string> HostileDav::items() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> out;
    for (const auto& [k, e] : items_) out[k] = e.data;
    return out;
}

std::vector<DavRequest> HostileDav::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Quotes are left as they are; only &, < and > are escaped.
std::string HostileDav::xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string HostileDav::multistatus(const std::string& responses, const std::string& syncToken) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
        "xmlns:cs=\"http://calendarserver.org/ns/\">";
    out += responses;
    if (!syncToken.empty()) out += "<d:sync-token>" + xmlText(syncToken) + "</d:sync-token>";
    return out + "</d:multistatus>";
}

// The empty resourcetype marks a non-collection; the ETag and calendar data are left out when they
// are empty.
std::string HostileDav::memberResponse(const std::string& href, const std::string& etag,
                                       const std::string& data) {
    std::string props = "<d:resourcetype/><d:getcontenttype>text/calendar</d:getcontenttype>";
    if (!etag.empty()) props += "<d:getetag>" + xmlText(etag) + "</d:getetag>";
    if (!data.empty()) props += "<c:calendar-data>" + xmlText(data) + "</c:calendar-data>";
    return "<d:response><d:href>" + xmlText(href) + "</d:href><d:propstat><d:prop>" + props +
           "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// Callers already hold mutex_.
std::string HostileDav::etagField(const Entry& e) const { return etags_ ? e.etag : std::string(); }

// Runs under mutex_ taken in calendar(). Discovery goes from / or the well-known path to /p/, then
// /home/, then /cal/. Both the sync token and the ctag come from version_, so a fresh server
// reports token prefix+"1" and ctag "c1".
DavAnswer HostileDav::propfind(const DavRequest& rq) {
    const std::string path = pathOnly(rq.target);
    const auto single = [](const std::string& href, const std::string& props) {
        return "<d:response><d:href>" + xmlText(href) + "</d:href><d:propstat><d:prop>" + props +
               "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    };
    const std::string calendarProps =
        "<d:resourcetype><d:collection/><c:calendar/></d:resourcetype>"
        "<d:displayname>Qorvel万年历</d:displayname>"
        "<c:supported-calendar-component-set><c:comp name=\"VEVENT\"/>"
        "</c:supported-calendar-component-set>"
        "<d:sync-token>" +
        std::string(kTokenPrefix) + std::to_string(version_) + "</d:sync-token><cs:getctag>c" +
        std::to_string(version_) + "</cs:getctag>";
    if (path == "/.well-known/caldav" || path == "/")
        return {207,
                multistatus(single(path,
                                   "<d:resourcetype><d:collection/></d:resourcetype>"
                                   "<d:current-user-principal><d:href>/p/</d:href>"
                                   "</d:current-user-principal>")),
                {}};
    if (path == "/p/")
        return {207,
                multistatus(single(path,
                                   "<d:resourcetype><d:principal/></d:resourcetype>"
                                   "<c:calendar-home-set><d:href>/home/</d:href>"
                                   "</c:calendar-home-set>")),
                {}};
    if (path == "/home/") {
        std::string out = single(path, "<d:resourcetype><d:collection/></d:resourcetype>");
        if (rq.header("depth") == "1") out += single(kCalendar, calendarProps);
        return {207, multistatus(out), {}};
    }
    // Depth 1 lists the members with their ETags but without calendar data; a client then has to
    // fetch them by multiget or GET.
    if (path == kCalendar) {
        std::string out = single(path, calendarProps);
        if (rq.header("depth") == "1")
            for (const auto& [href, e] : items_) out += memberResponse(href, etagField(e));
        return {207, multistatus(out), {}};
    }
    // Any other path is looked up as a member; an unknown one gets a 404 with an empty body.
    auto it = items_.find(path);
    if (it == items_.end()) return {404, "", {}};
    return {207, multistatus(memberResponse(path, etagField(it->second))), {}};
}

// Picks the report kind by a plain substring search of the body: sync-collection first, then
// calendar-query, and anything else is handled as a multiget.
DavAnswer HostileDav::report(const DavRequest& rq) {
    if (pathOnly(rq.target) != kCalendar) return {404, "", {}};
    std::string out;
    if (rq.body.find("sync-collection") != std::string::npos) {
        const std::string token = tokenIn(rq.body);
        long since = 0;
        // With token prefix+"3", a member at version 5 and a removal at version 4 are both
        // reported, and a member at version 2 is not. With no token, since stays 0: every member
        // is listed and no removal is reported. The new token is the current version_.
        if (!token.empty()) {
            if (token.rfind(kTokenPrefix, 0) != 0)
                return {403,
                        "<?xml version=\"1.0\"?><d:error xmlns:d=\"DAV:\"><d:valid-sync-token/>"
                        "</d:error>",
                        {}};
            since = std::stol(token.substr(std::string_view(kTokenPrefix).size()));
        }
        for (const auto& [href, e] : items_)
            if (e.version > since) out += memberResponse(href, etagField(e));
        if (since > 0)
            for (const auto& [href, v] : removed_)
                if (v > since)
                    out += "<d:response><d:href>" + xmlText(href) +
                           "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
        return {207, multistatus(out, kTokenPrefix + std::to_string(version_)), {}};
    }
    if (rq.body.find("calendar-query") != std::string::npos) {
        // Other clients list this way; every member matches.
        for (const auto& [href, e] : items_) out += memberResponse(href, etagField(e), e.data);
        return {207, multistatus(out), {}};
    }
    // Each href is looked up exactly as sent, query included; an unknown one becomes a 404
    // response inside the 207.
    for (const std::string& href : hrefsIn(rq.body)) {
        auto it = items_.find(href);
        if (it == items_.end())
            out += "<d:response><d:href>" + xmlText(href) +
                   "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
        else
            out += memberResponse(href, etagField(it->second), it->second.data);
    }
    return {207, multistatus(out), {}};
}

DavAnswer HostileDav::member(const DavRequest& rq) {
    const std::string path = pathOnly(rq.target);
    auto it = items_.find(path);
    const auto withEtag = [&](int status, std::string body, const Entry* e) {
        DavAnswer a{status, std::move(body), {}};
        if (e != nullptr && etags_) a.headers.emplace_back("ETag", e->etag);
        return a;
    };
    if (rq.method == "GET")
        return it == items_.end() ? DavAnswer{404, "", {}}
                                  : withEtag(200, it->second.data, &it->second);
    // If-None-Match "*" fails on an existing item. An If-Match fails when the item is missing, or
    // when ETags are on and differ (item "\"e4\"", If-Match "\"e3\"" gives 412). With ETags off,
    // any If-Match passes on an existing item.
    const std::string ifMatch = rq.header("if-match");
    const bool exists = it != items_.end();
    if (rq.header("if-none-match") == "*" && exists) return {412, "", {}};
    if (!ifMatch.empty() && (!exists || (etags_ && ifMatch != it->second.etag)))
        return {412, "", {}};
    if (rq.method == "DELETE") {
        if (!exists) return {404, "", {}};
        items_.erase(it);
        removed_[path] = ++version_;
        return {204, "", {}};
    }
    if (rq.method == "PUT") {
        // A PUT is accepted only under /cal/; put() from the test has no such limit.
        if (path.rfind(kCalendar, 0) != 0) return {403, "", {}};
        Entry& e = items_[path];
        e.data = rq.body;
        e.version = ++version_;
        e.etag = "\"e" + std::to_string(e.version) + "\"";
        removed_.erase(path);
        // Replacing gives 204 and creating gives 201, either way with the new ETag when ETags are
        // on.
        return withEtag(exists ? 204 : 201, "", &e);
    }
    return {405, "", {}};
}

// Takes mutex_ itself. handle() calls the hook without holding it, so a hook can call this, put()
// or remove() without deadlock. MKCALENDAR answers 201 and changes nothing.
DavAnswer HostileDav::calendar(const DavRequest& rq) {
    std::lock_guard lock(mutex_);
    if (rq.method == "PROPFIND") return propfind(rq);
    if (rq.method == "REPORT") return report(rq);
    if (rq.method == "MKCALENDAR") return {201, "", {}};
    return member(rq);
}

// The limits are rechecked once per loop. served_ counts every accepted connection, including one
// whose request could not be read.
void HostileDav::acceptLoop() {
    while (!stopping_ && served_ < limits_.maxRequests &&
           std::chrono::steady_clock::now() < deadline_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        handle(fd);
        ::close(fd);
        ++served_;
    }
    // Spent: refuse whatever comes next rather than leave it waiting.
    if (!stopping_) ::shutdown(listenFd_, SHUT_RDWR);
}

// Records the request before answering it. The hook is copied under the lock and called outside
// it, so setHook() during a pass does not race the call.
void HostileDav::handle(int fd) {
    const std::optional<DavRequest> rq = readRequest(fd);
    if (!rq) return;
    Hook hook;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(*rq);
        hook = hook_;
    }
    std::optional<DavAnswer> answer;
    // A hook that returns nullopt leaves the answer to calendar().
    if (hook) answer = hook(*rq, *this);
    if (!answer) answer = calendar(*rq);
    std::string head =
        "HTTP/1.1 " + std::to_string(answer->status) + " " + reason(answer->status) + "\r\n";
    // A Content-Type is added only when the answer has none and has a body: 207 gets XML, and
    // every other status gets text/calendar, including report()'s 403 error document.
    bool typed = false;
    for (const auto& [k, v] : answer->headers) {
        head.append(k).append(": ").append(v).append("\r\n");
        typed = typed || lower(k) == "content-type";
    }
    if (!typed && !answer->body.empty())
        head += answer->status == 207 ? "Content-Type: application/xml; charset=utf-8\r\n"
                                      : "Content-Type: text/calendar; charset=utf-8\r\n";
    // Content-Length always comes from the body, even for HEAD, where the body is not sent.
    head += "Content-Length: " + std::to_string(answer->body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // Any write failure ends the answer; shutting down the write side then signals end of response
    // to the client.
    if (writeAll(fd, head) && rq->method != "HEAD") writeAll(fd, answer->body);
    ::shutdown(fd, SHUT_WR);
}

}  // namespace caldavtest
