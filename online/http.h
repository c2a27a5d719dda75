// The fetch primitive and the connectivity test every online service calls first.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace online {

// Bounds that keep a worker from hanging on a slow or hostile peer.
struct FetchLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = std::size_t{4} * 1024 * 1024;
    long maxRedirects = 5;
};

// What every request says it comes from: the program and its version ("qorvel-wnl/7.5.0.0"),
// so a service can tell who asks instead of seeing an old browser.
inline constexpr std::string_view kProgramAgentName = "qorvel-wnl";
[[nodiscard]] const std::string& userAgent();

enum class FetchError {
    None,     // an answer came; its status says the rest
    Setup,    // the HTTP library refused an option (the http/https rule among them)
    Address,  // not an http: or https: address
    Connect,  // no connection, name not found, TLS failure
    Timeout,
    TooLarge,   // the body passed the cap
    Cancelled,  // the program is stopping
    Other,
    Insecure,  // plain http to a host that is not loopback: nothing was sent
    // An authenticated request was redirected to another scheme, host or port; the
    // redirect was not followed, so the password never went there.
    OtherOrigin,
};

// What one GET found. An empty body with status 200 is a page, not a failure.
struct FetchResult {
    FetchError error = FetchError::Other;
    long status = 0;           // the HTTP status of the last answer; 0 when none came
    std::string body;          // the whole body of that answer, whatever its status
    std::string effectiveUrl;  // the address the request ended at, after redirects

    [[nodiscard]] bool ok() const {
        return error == FetchError::None && status >= 200 && status < 300;
    }
    // The body of a 2xx answer, empty bytes otherwise: what the page readers take.
    [[nodiscard]] std::string bodyIfOk() const { return ok() ? body : std::string(); }
};

// One HTTP GET of `url`, direct (no proxy), following up to maxRedirects redirects to
// http: or https: addresses only. Refuses to fetch at all when the HTTP library cannot
// hold to that rule.
[[nodiscard]] FetchResult fetchUrl(const std::string& url, const FetchLimits& limits = {},
                                   const std::atomic<bool>* cancel = nullptr);

// The scheme, host and port of `url` followed by "/": what the connectivity probe opens.
// Nothing for an address that is not http: or https: with a host.
std::optional<std::string> originOf(const std::string& url);

// Whether `url` may carry a password: https anywhere, plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost). False for anything else, other schemes included.
[[nodiscard]] bool isSecureTransport(const std::string& url);
// Whether `host`, as a URL writes it (IPv6 in brackets), names this machine: "localhost",
// an IPv4 address in 127.0.0.0/8 in any form the resolver reads ("127.1", "0x7f.0.0.1"), or
// ::1 (also as an IPv4-mapped 127 address). The one rule for every caller, so an address the
// account check accepts is the one the transport accepts.
[[nodiscard]] bool isLoopbackHost(std::string_view host);
// Whether two addresses share scheme, host and port ("https://h" and "https://h:443" do).
[[nodiscard]] bool sameOrigin(const std::string& a, const std::string& b);
// Whether `url` is http: or https: with a host.
[[nodiscard]] bool isWebAddress(const std::string& url);
// `ref` (an absolute address, an absolute path or a relative one) read against `base`;
// empty when either cannot be read.
std::string resolveUrl(const std::string& base, const std::string& ref);
// The path of an absolute address ("/dav/cal/"), empty when it cannot be read.
std::string urlPath(const std::string& url);

// A request with any method, headers and body, and Basic authentication.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;
    std::string user;      // empty: no authentication
    std::string password;  // never logged; sent only to the origin of `url`
};

struct HttpResponse {
    FetchError error = FetchError::Other;
    long status = 0;                             // of the last answer; 0 when none came
    std::map<std::string, std::string> headers;  // of the last answer, names lower-case
    std::string body;
    std::string effectiveUrl;  // after redirects

    // The value of a header (name in lower case), empty when absent.
    [[nodiscard]] std::string header(const std::string& lowerName) const;
    [[nodiscard]] bool ok() const {
        return error == FetchError::None && status >= 200 && status < 300;
    }
};

// Requests over one kept-alive connection, one at a time. Redirects are followed here, not
// by the HTTP library: only to http(s) addresses that pass isSecureTransport, keeping the
// method and body (except after 303). An authenticated request is never redirected to
// another scheme, host or port: that answers FetchError::OtherOrigin, and the caller decides.
class HttpSession {
public:
    explicit HttpSession(FetchLimits limits = {}, const std::atomic<bool>* cancel = nullptr);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    // A request to an address that fails isSecureTransport is not sent at all and answers
    // FetchError::Insecure; so does a redirect to one.
    [[nodiscard]] HttpResponse perform(const HttpRequest& request);

private:
    struct Handle;
    HttpResponse performOnce(const HttpRequest& request, const std::string& url, bool withAuth);

    FetchLimits limits_;
    const std::atomic<bool>* cancel_;
    std::unique_ptr<Handle> handle_;
};

// What the system itself says about the network: true or false when it knows, nothing when
// it cannot tell (then the network interfaces are looked at).
using SystemReachability = std::function<std::optional<bool>()>;

// True when the system reports a network and a GET of the origin of `serviceUrl` gets an
// answer of any status; the body is not read. When the system cannot tell, a network
// interface must be up, except for a loopback service.
[[nodiscard]] bool isOnline(const std::string& serviceUrl, const FetchLimits& limits = {},
                            const std::atomic<bool>* cancel = nullptr,
                            const SystemReachability& system = {});

// What a worker routine reaches the network through; tests put fakes in its place.
struct NetAccess {
    // Whether the service at this address can be reached now.
    std::function<bool(const std::string& serviceUrl)> online;
    std::function<FetchResult(const std::string& url)> fetch;
    // Whether this machine is on a network at all, asked when a service cannot be reached
    // to tell "the service is down" from "we are offline". Empty: it cannot tell (offline).
    std::function<bool()> networkUp;
};

// The system's word when it has one, else whether an interface other than loopback is up.
[[nodiscard]] bool networkUp(const SystemReachability& system = {});

// The real network with the given limits; `cancel` (may be null) must outlive the result.
NetAccess liveNet(const FetchLimits& limits, const std::atomic<bool>* cancel,
                  SystemReachability system = {});

}  // namespace online
