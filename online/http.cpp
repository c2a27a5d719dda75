// The address rules, the redirect rules of a session and the connectivity test; what
// touches the network goes through httpLibrary().
#include "online/http.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "online/http_library.h"
#include "online/version_file.h"

namespace online {

const std::string& userAgent() {
    static const std::string agent = std::string(kProgramAgentName) + "/" + currentVersion();
    return agent;
}

namespace {

// Whether some interface other than loopback is up and running with an address.
bool interfacesUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        int family = a->ifa_addr->sa_family;
        unsigned flags = a->ifa_flags;
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return found;
}

std::optional<UrlParts> partsOf(const std::string& url) { return httpLibrary().partsOf(url); }

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (h == "localhost") return true;
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
        in6_addr v6{};
        if (inet_pton(AF_INET6, h.substr(1, h.size() - 2).c_str(), &v6) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    // inet_aton reads what the resolver reads: short, octal and hexadecimal forms. Only
    // digits, x and dots are let through, so no trailing text rides along.
    if (h.empty() || h.find_first_not_of("0123456789abcdefx.") != std::string::npos) return false;
    in_addr v4{};
    if (inet_aton(h.c_str(), &v4) == 0) return false;
    return (ntohl(v4.s_addr) >> 24) == 127;
}

bool sameOrigin(const std::string& a, const std::string& b) {
    const std::optional<UrlParts> pa = partsOf(a);
    const std::optional<UrlParts> pb = partsOf(b);
    return pa && pb && !pa->host.empty() && pa->scheme == pb->scheme && pa->host == pb->host &&
           pa->port == pb->port;
}

bool isWebAddress(const std::string& url) {
    const std::optional<UrlParts> p = partsOf(url);
    return p && (p->scheme == "http" || p->scheme == "https") && !p->host.empty();
}

bool isSecureTransport(const std::string& url) {
    const std::optional<UrlParts> p = partsOf(url);
    if (!p || p->host.empty()) return false;
    if (p->scheme == "https") return true;
    return p->scheme == "http" && isLoopbackHost(p->host);
}

std::string resolveUrl(const std::string& base, const std::string& ref) {
    return httpLibrary().resolveUrl(base, ref);
}

std::string urlPath(const std::string& url) { return httpLibrary().urlPath(url); }

std::string HttpResponse::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

struct HttpSession::Handle {
    void* session = nullptr;
    Handle() : session(httpLibrary().openSession()) {}
    ~Handle() { httpLibrary().closeSession(session); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

HttpSession::HttpSession(FetchLimits limits, const std::atomic<bool>* cancel)
    : limits_(limits), cancel_(cancel), handle_(std::make_unique<Handle>()) {}

HttpSession::~HttpSession() = default;

HttpResponse HttpSession::perform(const HttpRequest& request) {
    HttpResponse r;
    const std::optional<UrlParts> origin = partsOf(request.url);
    if (!origin || !isWebAddress(request.url)) {
        r.error = FetchError::Address;
        return r;
    }
    HttpRequest current = request;
    for (long hops = 0;; ++hops) {
        if (!isSecureTransport(current.url)) {
            r = HttpResponse{};
            r.error = FetchError::Insecure;
            r.effectiveUrl = current.url;
            return r;
        }
        r = performOnce(current, current.url, !request.user.empty());
        if (r.error != FetchError::None || !isRedirect(r.status)) return r;
        const std::string location = r.header("location");
        if (location.empty()) return r;
        if (hops >= limits_.maxRedirects) {
            r.error = FetchError::Other;
            return r;
        }
        const std::string next = resolveUrl(current.url, location);
        if (next.empty() || !isWebAddress(next)) {
            r = HttpResponse{};
            r.error = FetchError::Address;
            return r;
        }
        if (!request.user.empty() && isSecureTransport(next) && !sameOrigin(next, request.url)) {
            // Not even unauthenticated: what the other origin answers must not steer a
            // session that holds a password.
            r = HttpResponse{};
            r.error = FetchError::OtherOrigin;
            r.effectiveUrl = next;
            return r;
        }
        current.url = next;
        if (r.status == 303) {
            current.method = "GET";
            current.body.clear();
        }
    }
}

HttpResponse HttpSession::performOnce(const HttpRequest& request, const std::string& url,
                                      bool withAuth) {
    return httpLibrary().performOnce(handle_->session, request, url, withAuth, limits_, cancel_,
                                     userAgent());
}

FetchResult fetchUrl(const std::string& url, const FetchLimits& limits,
                     const std::atomic<bool>* cancel) {
    return httpLibrary().fetch(url, limits, cancel, userAgent());
}

std::optional<std::string> originOf(const std::string& url) { return httpLibrary().originOf(url); }

bool isOnline(const std::string& serviceUrl, const FetchLimits& limits,
              const std::atomic<bool>* cancel, const SystemReachability& system) {
    std::optional<std::string> probe = originOf(serviceUrl);
    if (!probe) return false;
    // The system's word comes first; without one, a loopback service needs no interface.
    std::optional<bool> known = system ? system() : std::nullopt;
    const std::optional<UrlParts> parts = partsOf(*probe);
    const bool loopback = parts && isLoopbackHost(parts->host);
    if (known ? !*known : !loopback && !interfacesUp()) return false;
    return httpLibrary().answers(*probe, limits, cancel, userAgent());
}

bool networkUp(const SystemReachability& system) {
    const std::optional<bool> known = system ? system() : std::nullopt;
    return known ? *known : interfacesUp();
}

NetAccess liveNet(const FetchLimits& limits, const std::atomic<bool>* cancel,
                  SystemReachability system) {
    return NetAccess{
        .online = [limits, cancel, system](
                      const std::string& url) { return isOnline(url, limits, cancel, system); },
        .fetch = [limits, cancel](const std::string& url) { return fetchUrl(url, limits, cancel); },
        .networkUp = [system = std::move(system)]() { return networkUp(system); },
    };
}

}  // namespace online
