// fetchUrl and isOnline on libcurl: one easy handle per call, so concurrent workers share
// nothing but the library's global state, which is set up on the first request.
#include "online/http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <memory>

namespace online {
namespace {

bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool stopAtFirstByte = false;
    bool overCap = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->stopAtFirstByte) return 0;  // ends the transfer: the answer is all isOnline wants
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Every option matters: a refused one (an old libcurl without CURLOPT_PROTOCOLS_STR, say)
// would quietly drop a rule, so the whole handle is refused instead.
template <typename T>
bool set(CURL* c, CURLoption option, T value) {
    return curl_easy_setopt(c, option, value) == CURLE_OK;
}

EasyHandle makeHandle(const std::string& url, const FetchLimits& limits, Transfer& t) {
    EasyHandle h(curlReady() ? curl_easy_init() : nullptr, &curl_easy_cleanup);
    if (!h) return h;
    CURL* c = h.get();
    const bool ok =
        set(c, CURLOPT_PROTOCOLS_STR, "http,https") &&
        set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && set(c, CURLOPT_URL, url.c_str()) &&
        set(c, CURLOPT_USERAGENT, kUserAgent) &&
        // An empty proxy turns off the proxy settings of the environment too.
        set(c, CURLOPT_PROXY, "") && set(c, CURLOPT_NOPROXY, "*") &&
        set(c, CURLOPT_FOLLOWLOCATION, 1L) && set(c, CURLOPT_MAXREDIRS, limits.maxRedirects) &&
        set(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs) &&
        set(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs) &&
        // Signals cannot interrupt a worker thread; timeouts are kept by polling instead.
        set(c, CURLOPT_NOSIGNAL, 1L) &&
        set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes)) &&
        set(c, CURLOPT_WRITEFUNCTION, &onBody) && set(c, CURLOPT_WRITEDATA, &t) &&
        set(c, CURLOPT_XFERINFOFUNCTION, &onProgress) && set(c, CURLOPT_XFERINFODATA, &t) &&
        set(c, CURLOPT_NOPROGRESS, 0L);
    if (!ok) h.reset();
    return h;
}

FetchError errorOf(CURLcode rc, const Transfer& t) {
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

std::string urlPart(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string s(text);
    curl_free(text);
    return s;
}

bool isLoopbackHost(const std::string& url) {
    CURLU* u = curl_url();
    if (u == nullptr) return false;
    std::string host;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
        host = urlPart(u, CURLUPART_HOST);
    curl_url_cleanup(u);
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]";
}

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

}  // namespace

FetchResult fetchUrl(const std::string& url, const FetchLimits& limits,
                     const std::atomic<bool>* cancel) {
    FetchResult r;
    Transfer t;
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
    if (known ? !*known : !isLoopbackHost(*probe) && !interfacesUp()) return false;
    Transfer t;
    t.stopAtFirstByte = true;
    t.cancel = cancel;
    EasyHandle h = makeHandle(*probe, limits, t);
    if (!h) return false;
    CURLcode rc = curl_easy_perform(h.get());
    if (rc == CURLE_ABORTED_BY_CALLBACK) return false;  // the program is stopping
    long status = 0;
    if (curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    // Any answer counts, whatever its status: the host was reached.
    return rc == CURLE_OK || status > 0;
}

NetAccess liveNet(const FetchLimits& limits, const std::atomic<bool>* cancel,
                  SystemReachability system) {
    return NetAccess{
        .online = [limits, cancel, system = std::move(system)](
                      const std::string& url) { return isOnline(url, limits, cancel, system); },
        .fetch = [limits, cancel](const std::string& url) { return fetchUrl(url, limits, cancel); },
    };
}

}  // namespace online
