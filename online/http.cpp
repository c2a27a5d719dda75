// fetchUrl and isOnline on libcurl: one easy handle per call, so concurrent workers share
// nothing but the library's global state, which is set up on the first request.
#include "online/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "online/version_file.h"

namespace online {

// Built on the first call only and reused afterwards; the static's initialisation is thread-safe,
// so workers that start together still share one string.
const std::string& userAgent() {
    static const std::string agent = std::string(kProgramAgentName) + "/" + currentVersion();
    return agent;
}

namespace {

// curl_global_init runs at most once, on the first request or URL parse. If it fails, the cached
// false makes every later handle and URL parse fail too: fetches answer Setup and the URL helpers
// answer nothing.
bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// What one transfer gathers: the body under a cap, the headers when a caller reads them, and
// the cancel flag the progress callback polls.
struct Sink {
    std::string body;
    // Set by each caller before the transfer starts. isOnline leaves it at zero, because onBody
    // refuses its first chunk before ever looking at the cap.
    std::size_t cap = 0;
    bool stopAtFirstByte = false;  // isOnline: any answer will do, the body is not read
    // Set only by onBody, so errorOf can tell its own refusal apart from any other write failure
    // libcurl reports.
    bool overCap = false;
    bool keepHeaders = false;
    std::map<std::string, std::string> headers;  // of the last answer, names lower-case
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl ends the transfer with CURLE_WRITE_ERROR when the callback returns anything other than
// `n`. Example: with a 4 MiB cap and 10 bytes to spare, a 16-byte chunk is refused whole, overCap
// is set, and errorOf reports TooLarge.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (t->stopAtFirstByte) return 0;  // ends the transfer: the answer is all isOnline wants
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// Called once per header line, CRLF included. Example: "Content-Type:  text/plain\r\n" is stored
// under "content-type" as "text/plain". A repeated name keeps only its last value, and lines
// without a colon are skipped.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();  // a new answer (after 100 Continue) starts afresh
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    std::size_t start = line.find_first_not_of(" \t", colon + 1);
    t->headers[name] = start == std::string::npos ? std::string() : line.substr(start);
    return n;
}

// Called only because setTransfer turns progress reporting on. A nonzero return aborts the
// transfer with CURLE_ABORTED_BY_CALLBACK, which errorOf maps to Cancelled. A null flag never
// cancels.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Sink*>(user);
    return t->cancel != nullptr && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Every option matters: a refused one (an old libcurl without CURLOPT_PROTOCOLS_STR, say)
// would quietly drop a rule, so the whole handle is refused instead.
template <typename T>
bool set(CURL* c, CURLoption option, T value) {
    // curl_easy_setopt is variadic, so `T` must already be the type the option expects (long,
    // pointer or curl_off_t); the callers cast their values for that reason.
    return curl_easy_setopt(c, option, value) == CURLE_OK;
}

// fetchUrl lets libcurl follow redirects (http and https only, up to the limit); a session
// follows them itself, so it can keep a password to its origin.
enum class Redirects { Follow, Refuse };

// The options every transfer of ours has: http and https only, no proxy (an empty proxy
// turns off the environment's settings too), certificates checked, the limits' timeouts and
// cap, and `sink` for what comes back.
bool setTransfer(CURL* c, const std::string& url, const FetchLimits& limits, Sink& sink,
                 Redirects redirects) {
    // The && chain stops at the first refused option. VERIFYHOST 2 requires the certificate to
    // name the host. UNRESTRICTED_AUTH 0 keeps credentials off any followed redirect to another
    // host. MAXFILESIZE lets libcurl refuse a body whose announced length is too big, while
    // onBody's cap catches bodies sent without a length.
    const bool ok =
        set(c, CURLOPT_PROTOCOLS_STR, "http,https") &&
        set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && set(c, CURLOPT_URL, url.c_str()) &&
        set(c, CURLOPT_USERAGENT, userAgent().c_str()) && set(c, CURLOPT_PROXY, "") &&
        set(c, CURLOPT_NOPROXY, "*") && set(c, CURLOPT_SSL_VERIFYPEER, 1L) &&
        set(c, CURLOPT_SSL_VERIFYHOST, 2L) && set(c, CURLOPT_UNRESTRICTED_AUTH, 0L) &&
        set(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs) &&
        set(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs) &&
        // Signals cannot interrupt a worker thread; timeouts are kept by polling instead.
        set(c, CURLOPT_NOSIGNAL, 1L) &&
        set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes)) &&
        set(c, CURLOPT_WRITEFUNCTION, &onBody) && set(c, CURLOPT_WRITEDATA, &sink) &&
        set(c, CURLOPT_XFERINFOFUNCTION, &onProgress) && set(c, CURLOPT_XFERINFODATA, &sink) &&
        set(c, CURLOPT_NOPROGRESS, 0L);
    if (!ok) return false;
    // Headers are collected only when asked for; fetchUrl leaves them out and never reads them.
    if (sink.keepHeaders &&
        !(set(c, CURLOPT_HEADERFUNCTION, &onHeader) && set(c, CURLOPT_HEADERDATA, &sink)))
        return false;
    // Sessions refuse redirects here so that perform can check each hop itself before it is sent.
    if (redirects == Redirects::Refuse) return set(c, CURLOPT_FOLLOWLOCATION, 0L);
    return set(c, CURLOPT_FOLLOWLOCATION, 1L) && set(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
}

// Null when global init, curl_easy_init or any option failed; both callers treat a null handle as
// failure without sending anything.
EasyHandle makeHandle(const std::string& url, const FetchLimits& limits, Sink& sink) {
    EasyHandle h(curlReady() ? curl_easy_init() : nullptr, &curl_easy_cleanup);
    if (h && !setTransfer(h.get(), url, limits, sink, Redirects::Follow)) h.reset();
    return h;
}

// CURLE_WRITE_ERROR comes from onBody returning 0, which is the cap when overCap is set.
// isOnline's stop-at-first-byte also causes it, but isOnline does not use this mapping.
FetchError errorOf(CURLcode rc, const Sink& t) {
    switch (rc) {
        case CURLE_OK:
            return FetchError::None;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return FetchError::Address;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return FetchError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return FetchError::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return FetchError::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return FetchError::Cancelled;
        case CURLE_WRITE_ERROR:
            return t.overCap ? FetchError::TooLarge : FetchError::Other;
        default:
            return FetchError::Other;
    }
}

// Any part that is absent or cannot be read comes back as an empty string. Strings from
// curl_url_get must be released with curl_free.
std::string urlPart(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string s(text);
    curl_free(text);
    return s;
}

// Whether some interface other than loopback is up and running with an address.
bool interfacesUp() {
    // The loop stops at the first match. Entries without an address are skipped, and the list is
    // freed on every path after a successful getifaddrs.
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

struct UrlParts {
    std::string scheme, host, port;
};

// Nothing when the address cannot be parsed. The host is lower-cased, and CURLU_DEFAULT_PORT fills
// in the scheme's port when none is written, so comparisons see "443" on both sides.
std::optional<UrlParts> partsOf(const std::string& url) {
    if (!curlReady()) return std::nullopt;
    CURLU* u = curl_url();
    if (u == nullptr) return std::nullopt;
    std::optional<UrlParts> parts;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        parts = UrlParts{urlPart(u, CURLUPART_SCHEME), urlPart(u, CURLUPART_HOST), {}};
        char* port = nullptr;
        // The default port too, so that "https://h" and "https://h:443" are one origin.
        if (curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port) {
            parts->port = port;
            curl_free(port);
        }
        std::transform(parts->host.begin(), parts->host.end(), parts->host.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    }
    curl_url_cleanup(u);
    return parts;
}

// 300 and 304 are not in this set, so perform hands them back as the answer.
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

// Two addresses that cannot be parsed, or that have no host, never count as one origin.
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

// Setting a second URL on a handle that already holds one resolves the second against the first.
// That is how a relative Location such as "../x" or "/x" becomes absolute.
std::string resolveUrl(const std::string& base, const std::string& ref) {
    if (!curlReady()) return {};
    CURLU* u = curl_url();
    if (u == nullptr) return {};
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(u, CURLUPART_URL, ref.c_str(), 0) == CURLUE_OK)
        out = urlPart(u, CURLUPART_URL);
    curl_url_cleanup(u);
    return out;
}

std::string urlPath(const std::string& url) {
    if (!curlReady()) return {};
    CURLU* u = curl_url();
    if (u == nullptr) return {};
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
        out = urlPart(u, CURLUPART_PATH);
    curl_url_cleanup(u);
    return out;
}

// The lookup is exact; onHeader stored names lower-case, so a mixed-case name finds nothing.
std::string HttpResponse::header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

// Null when curl could not be set up; performOnce then answers Setup for every request.
struct HttpSession::Handle {
    EasyHandle easy{nullptr, &curl_easy_cleanup};
};

// The one easy handle lives as long as the session, and each request reuses it, so its kept-alive
// connection carries from one request to the next.
HttpSession::HttpSession(FetchLimits limits, const std::atomic<bool>* cancel)
    : limits_(limits), cancel_(cancel), handle_(std::make_unique<Handle>()) {
    if (curlReady()) handle_->easy.reset(curl_easy_init());
}

HttpSession::~HttpSession() = default;

// Example with maxRedirects 5: hops 0 to 4 may each follow a redirect, and a redirect answered at
// hop 5 gives Other. That is six requests at most.
HttpResponse HttpSession::perform(const HttpRequest& request) {
    HttpResponse r;
    const std::optional<UrlParts> origin = partsOf(request.url);
    if (!origin || !isWebAddress(request.url)) {
        r.error = FetchError::Address;
        return r;
    }
    HttpRequest current = request;
    for (long hops = 0;; ++hops) {
        // Checked before every send, the first request included, so plain http to a non-loopback
        // host never leaves the machine.
        if (!isSecureTransport(current.url)) {
            r = HttpResponse{};
            r.error = FetchError::Insecure;
            r.effectiveUrl = current.url;
            return r;
        }
        // Authentication follows the original request. Every later hop has already passed the
        // same-origin check below, or it will fail the transport check above.
        r = performOnce(current, current.url, !request.user.empty());
        if (r.error != FetchError::None || !isRedirect(r.status)) return r;
        const std::string location = r.header("location");
        // A redirect status without a Location header is handed back as the answer itself.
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
        // A next address that fails isSecureTransport is not refused here; the check at the top of
        // the loop refuses it as Insecure on the next turn.
        if (!request.user.empty() && isSecureTransport(next) && !sameOrigin(next, request.url)) {
            // Not even unauthenticated: what the other origin answers must not steer a
            // session that holds a password.
            r = HttpResponse{};
            r.error = FetchError::OtherOrigin;
            r.effectiveUrl = next;
            return r;
        }
        current.url = next;
        // After a 303 the next request is a GET without a body. 301, 302, 307 and 308 keep both
        // the method and the body.
        if (r.status == 303) {
            current.method = "GET";
            current.body.clear();
        }
    }
}

HttpResponse HttpSession::performOnce(const HttpRequest& request, const std::string& url,
                                      bool withAuth) {
    HttpResponse r;
    r.effectiveUrl = url;
    CURL* c = handle_->easy.get();
    if (c == nullptr) {
        r.error = FetchError::Setup;
        return r;
    }
    // Reset drops every option of the last request but keeps its connection for reuse.
    curl_easy_reset(c);
    Sink sink;
    sink.cap = limits_.maxBodyBytes;
    sink.keepHeaders = true;
    sink.cancel = cancel_;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(nullptr,
                                                                           &curl_slist_free_all);
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        std::string line = name;
        line.append(": ").append(value);
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            r.error = FetchError::Setup;
            return r;
        }
        list = grown;
    }
    // No "Expect: 100-continue" round trip before a body.
    if (curl_slist* grown = curl_slist_append(list, "Expect:")) list = grown;
    headerList.reset(list);
    bool ok = setTransfer(c, url, limits_, sink, Redirects::Refuse) &&
              set(c, CURLOPT_HTTPHEADER, headerList.get());
    // Only a GET without a body uses HTTPGET. Any other method, DELETE without a body among them,
    // goes through CUSTOMREQUEST.
    if (ok && request.method == "GET" && request.body.empty()) {
        ok = set(c, CURLOPT_HTTPGET, 1L);
    } else if (ok) {
        ok = set(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // The size is set before the data, so a body with zero bytes inside it is sent whole.
        // libcurl reads the caller's buffer during curl_easy_perform, which ends before this
        // function returns.
        if (ok && !request.body.empty())
            ok =
                set(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())) &&
                set(c, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (ok && withAuth)
        ok = set(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC)) &&
             set(c, CURLOPT_USERNAME, request.user.c_str()) &&
             set(c, CURLOPT_PASSWORD, request.password.c_str());
    if (!ok) {
        r.error = FetchError::Setup;
        return r;
    }
    const CURLcode rc = curl_easy_perform(c);
    r.error = errorOf(rc, sink);
    long status = 0;
    // The status is read even after a failure; it stays 0 when no answer came.
    if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) r.status = status;
    r.headers = std::move(sink.headers);
    // Headers are kept even on failure, but the body only when the transfer completed.
    if (r.error == FetchError::None) r.body = std::move(sink.body);
    // The password must not outlive the request in the handle's options.
    curl_easy_setopt(c, CURLOPT_PASSWORD, "");
    return r;
}

// A fresh handle per call, released when `h` leaves scope, so concurrent calls share no
// connection.
FetchResult fetchUrl(const std::string& url, const FetchLimits& limits,
                     const std::atomic<bool>* cancel) {
    FetchResult r;
    Sink t;
    t.cap = limits.maxBodyBytes;
    t.cancel = cancel;
    EasyHandle h = makeHandle(url, limits, t);
    if (!h) {
        r.error = FetchError::Setup;
        return r;
    }
    CURLcode rc = curl_easy_perform(h.get());
    r.error = errorOf(rc, t);
    long status = 0;
    if (curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) r.status = status;
    // The pointer belongs to the handle, so it is copied into the result before `h` is destroyed.
    char* effective = nullptr;
    if (curl_easy_getinfo(h.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr)
        r.effectiveUrl = effective;
    if (r.error == FetchError::None) r.body = std::move(t.body);
    return r;
}

std::optional<std::string> originOf(const std::string& url) {
    if (!curlReady()) return std::nullopt;
    CURLU* u = curl_url();
    if (u == nullptr) return std::nullopt;
    std::optional<std::string> origin;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        const std::string scheme = urlPart(u, CURLUPART_SCHEME);
        const std::string host = urlPart(u, CURLUPART_HOST);
        const std::string port = urlPart(u, CURLUPART_PORT);
        if ((scheme == "http" || scheme == "https") && !host.empty())
            origin = scheme + "://" + host + (port.empty() ? "" : ":" + port) + "/";
    }
    curl_url_cleanup(u);
    return origin;
}

bool isOnline(const std::string& serviceUrl, const FetchLimits& limits,
              const std::atomic<bool>* cancel, const SystemReachability& system) {
    std::optional<std::string> probe = originOf(serviceUrl);
    if (!probe) return false;
    // The system's word comes first; without one, a loopback service needs no interface.
    std::optional<bool> known = system ? system() : std::nullopt;
    const std::optional<UrlParts> parts = partsOf(*probe);
    const bool loopback = parts && isLoopbackHost(parts->host);
    // Read as `known ? !*known : (!loopback && !interfacesUp())`. A system "yes" probes even a
    // loopback service, while without a system word a loopback host skips the interface scan
    // entirely.
    if (known ? !*known : !loopback && !interfacesUp()) return false;
    Sink t;
    t.stopAtFirstByte = true;
    t.cancel = cancel;
    EasyHandle h = makeHandle(*probe, limits, t);
    if (!h) return false;
    CURLcode rc = curl_easy_perform(h.get());
    // Only onProgress aborts this way. The first-byte stop gives CURLE_WRITE_ERROR instead, and
    // the status read below still counts it as reached.
    if (rc == CURLE_ABORTED_BY_CALLBACK) return false;  // the program is stopping
    long status = 0;
    if (curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    // Any answer counts, whatever its status: the host was reached.
    return rc == CURLE_OK || status > 0;
}

// A system that cannot tell falls back to the interface scan, which ignores loopback.
bool networkUp(const SystemReachability& system) {
    const std::optional<bool> known = system ? system() : std::nullopt;
    return known ? *known : interfacesUp();
}

// The lambdas copy `limits` and the `cancel` pointer. `system` is copied into `online` before it
// is moved into `networkUp`, because designated initialisers run in order.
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
