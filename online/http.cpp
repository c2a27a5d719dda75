// fetchUrl and isOnline on libcurl: one easy handle per call, so concurrent workers share
// nothing but the library's global state, which is set up once.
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
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->stopAtFirstByte) return 0;  // ends the transfer: the answer is all isOnline wants
    if (t->body.size() + n > t->cap) return 0;
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel != nullptr && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

EasyHandle makeHandle(const std::string& url, const FetchLimits& limits, Transfer& t) {
    EasyHandle h(curlReady() ? curl_easy_init() : nullptr, &curl_easy_cleanup);
    if (!h) return h;
    CURL* c = h.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    // An empty proxy turns off the proxy settings of the environment too.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Signals cannot interrupt a worker thread; timeouts are kept by polling instead.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    return h;
}

bool isLoopbackHost(const std::string& url) {
    CURLU* u = curl_url();
    if (u == nullptr) return false;
    bool loopback = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        std::string h(host);
        loopback = h == "localhost" || h.rfind("127.", 0) == 0 || h == "[::1]";
        curl_free(host);
    }
    curl_url_cleanup(u);
    return loopback;
}

// Whether the system reports a network: some interface other than loopback is up and
// running with an address.
bool systemHasNetwork() {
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

std::string fetchUrl(const std::string& url, const FetchLimits& limits,
                     const std::atomic<bool>* cancel) {
    Transfer t;
    t.cap = limits.maxBodyBytes;
    t.cancel = cancel;
    EasyHandle h = makeHandle(url, limits, t);
    if (!h) return {};
    if (curl_easy_perform(h.get()) != CURLE_OK) return {};
    return std::move(t.body);
}

bool isOnline(const std::string& probeUrl, const FetchLimits& limits,
              const std::atomic<bool>* cancel) {
    if (!curlReady()) return false;
    if (!isLoopbackHost(probeUrl) && !systemHasNetwork()) return false;
    Transfer t;
    t.stopAtFirstByte = true;
    t.cancel = cancel;
    EasyHandle h = makeHandle(probeUrl, limits, t);
    if (!h) return false;
    // Any answer counts, whatever its status: the site was reached.
    curl_easy_setopt(h.get(), CURLOPT_FAILONERROR, 0L);
    CURLcode rc = curl_easy_perform(h.get());
    if (rc == CURLE_ABORTED_BY_CALLBACK) return false;  // the program is stopping
    long status = 0;
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
    return rc == CURLE_OK || status > 0;
}

NetAccess liveNet(const OnlineHosts& hosts, const FetchLimits& limits,
                  const std::atomic<bool>* cancel) {
    return NetAccess{
        .online = [probe = hosts.connectivity, limits,
                   cancel] { return isOnline(probe, limits, cancel); },
        .fetch = [limits, cancel](const std::string& url) { return fetchUrl(url, limits, cancel); },
    };
}

}  // namespace online
