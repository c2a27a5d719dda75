// The HTTP primitives on libcurl: one easy handle per fetch, so concurrent workers share
// nothing but the library's global state, which is set up on the first request.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "online/http_library.h"

namespace online {

namespace {

bool curlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// What one transfer gathers: the body under a cap, the headers of the last answer (names in
// lower case), and the cancel flag the progress callback polls.
struct Sink {
    std::string body;
    std::size_t cap = 0;
    bool stopAtFirstByte = false;  // answers(): the answer is all it wants, not the body
    bool overCap = false;
    std::map<std::string, std::string> headers;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (t->stopAtFirstByte) return 0;  // ends the transfer
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();  // a new answer (after 100 Continue or a redirect) starts afresh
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

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Sink*>(user);
    return t->cancel != nullptr && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Every option matters: a refused one (an old libcurl without CURLOPT_PROTOCOLS_STR, say)
// would quietly drop a rule, so the whole handle is refused instead.
template <typename T>
bool set(CURL* c, CURLoption option, T value) {
    return curl_easy_setopt(c, option, value) == CURLE_OK;
}

// The options every transfer of ours has: http and https only, no proxy, certificates
// checked, the limits' timeouts and cap, and `sink` for what comes back. The caller adds
// its redirect policy and, for a session, the method, body, headers and password.
bool setTransfer(CURL* c, const std::string& url, const FetchLimits& limits, Sink& sink,
                 const std::string& agent) {
    sink.cap = limits.maxBodyBytes;
    return set(c, CURLOPT_PROTOCOLS_STR, "http,https") &&
           set(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && set(c, CURLOPT_URL, url.c_str()) &&
           set(c, CURLOPT_USERAGENT, agent.c_str()) &&
           // An empty proxy turns off the proxy settings of the environment too.
           set(c, CURLOPT_PROXY, "") && set(c, CURLOPT_NOPROXY, "*") &&
           set(c, CURLOPT_SSL_VERIFYPEER, 1L) && set(c, CURLOPT_SSL_VERIFYHOST, 2L) &&
           set(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs) &&
           set(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs) &&
           // Signals cannot interrupt a worker thread; timeouts are kept by polling instead.
           set(c, CURLOPT_NOSIGNAL, 1L) &&
           set(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes)) &&
           set(c, CURLOPT_WRITEFUNCTION, &onBody) && set(c, CURLOPT_WRITEDATA, &sink) &&
           set(c, CURLOPT_HEADERFUNCTION, &onHeader) && set(c, CURLOPT_HEADERDATA, &sink) &&
           set(c, CURLOPT_XFERINFOFUNCTION, &onProgress) && set(c, CURLOPT_XFERINFODATA, &sink) &&
           set(c, CURLOPT_NOPROGRESS, 0L);
}

// A handle for one GET that libcurl follows through redirects, to http(s) only.
EasyHandle makeHandle(const std::string& url, const FetchLimits& limits, Sink& sink,
                      const std::string& agent) {
    EasyHandle h(curlReady() ? curl_easy_init() : nullptr, &curl_easy_cleanup);
    if (h && !(setTransfer(h.get(), url, limits, sink, agent) &&
               set(h.get(), CURLOPT_FOLLOWLOCATION, 1L) &&
               set(h.get(), CURLOPT_MAXREDIRS, limits.maxRedirects)))
        h.reset();
    return h;
}

FetchError errorOf(CURLcode rc, bool overCap) {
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
            return overCap ? FetchError::TooLarge : FetchError::Other;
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

std::optional<UrlParts> curlPartsOf(const std::string& url) {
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

std::optional<std::string> curlOriginOf(const std::string& url) {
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

std::string curlResolveUrl(const std::string& base, const std::string& ref) {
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

std::string curlUrlPath(const std::string& url) {
    if (!curlReady()) return {};
    CURLU* u = curl_url();
    if (u == nullptr) return {};
    std::string out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK)
        out = urlPart(u, CURLUPART_PATH);
    curl_url_cleanup(u);
    return out;
}

FetchResult fetch(const std::string& url, const FetchLimits& limits,
                  const std::atomic<bool>* cancel, const std::string& agent) {
    FetchResult r;
    Sink t;
    t.cancel = cancel;
    EasyHandle h = makeHandle(url, limits, t, agent);
    if (!h) {
        r.error = FetchError::Setup;
        return r;
    }
    CURLcode rc = curl_easy_perform(h.get());
    r.error = errorOf(rc, t.overCap);
    long status = 0;
    if (curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) r.status = status;
    char* effective = nullptr;
    if (curl_easy_getinfo(h.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective != nullptr)
        r.effectiveUrl = effective;
    if (r.error == FetchError::None) r.body = std::move(t.body);
    return r;
}

bool answers(const std::string& url, const FetchLimits& limits, const std::atomic<bool>* cancel,
             const std::string& agent) {
    Sink t;
    t.stopAtFirstByte = true;
    t.cancel = cancel;
    EasyHandle h = makeHandle(url, limits, t, agent);
    if (!h) return false;
    CURLcode rc = curl_easy_perform(h.get());
    if (rc == CURLE_ABORTED_BY_CALLBACK) return false;  // the program is stopping
    long status = 0;
    if (curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
    // Any answer counts, whatever its status: the host was reached.
    return rc == CURLE_OK || status > 0;
}

void* openSession() { return curlReady() ? curl_easy_init() : nullptr; }

void closeSession(void* session) {
    if (session != nullptr) curl_easy_cleanup(static_cast<CURL*>(session));
}

HttpResponse performOnce(void* session, const HttpRequest& request, const std::string& url,
                         bool withAuth, const FetchLimits& limits, const std::atomic<bool>* cancel,
                         const std::string& agent) {
    HttpResponse r;
    r.effectiveUrl = url;
    auto* c = static_cast<CURL*>(session);
    if (c == nullptr) {
        r.error = FetchError::Setup;
        return r;
    }
    // Reset drops every option of the last request but keeps its connection for reuse.
    curl_easy_reset(c);
    Sink sink;
    sink.cancel = cancel;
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
    // A session follows redirects itself, so that a password stays with its origin.
    bool ok = setTransfer(c, url, limits, sink, agent) && set(c, CURLOPT_FOLLOWLOCATION, 0L) &&
              set(c, CURLOPT_UNRESTRICTED_AUTH, 0L) && set(c, CURLOPT_HTTPHEADER, headerList.get());
    if (ok && request.method == "GET" && request.body.empty()) {
        ok = set(c, CURLOPT_HTTPGET, 1L);
    } else if (ok) {
        ok = set(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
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
    r.error = errorOf(rc, sink.overCap);
    long status = 0;
    if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) r.status = status;
    r.headers = std::move(sink.headers);
    if (r.error == FetchError::None) r.body = std::move(sink.body);
    // The password must not outlive the request in the handle's options.
    curl_easy_setopt(c, CURLOPT_PASSWORD, "");
    return r;
}

}  // namespace

const HttpLibrary& curlHttpLibrary() {
    static constexpr HttpLibrary kCurl{
        .partsOf = &curlPartsOf,
        .originOf = &curlOriginOf,
        .resolveUrl = &curlResolveUrl,
        .urlPath = &curlUrlPath,
        .fetch = &fetch,
        .answers = &answers,
        .openSession = &openSession,
        .closeSession = &closeSession,
        .performOnce = &performOnce,
    };
    return kCurl;
}

const HttpLibrary& httpLibrary() { return curlHttpLibrary(); }

}  // namespace online
