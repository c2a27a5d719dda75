// The part of the HTTP code that calls libcurl, as a table of functions. The terminal tool
// and the tests link it directly; the desktop program loads it from a module on first use,
// so libcurl and its TLS, LDAP and Kerberos chain stay out of its start (netmodule/).
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "online/http.h"

namespace online {

// An address split as libcurl reads it: host in lower case, the scheme's default port filled in.
struct UrlParts {
    std::string scheme, host, port;
};

struct HttpLibrary {
    std::optional<UrlParts> (*partsOf)(const std::string& url);
    // "scheme://host[:port]/" of an http(s) address with a host.
    std::optional<std::string> (*originOf)(const std::string& url);
    std::string (*resolveUrl)(const std::string& base, const std::string& ref);
    std::string (*urlPath)(const std::string& url);
    // One GET following redirects to http(s) only, sent as `agent`.
    FetchResult (*fetch)(const std::string& url, const FetchLimits& limits,
                         const std::atomic<bool>* cancel, const std::string& agent);
    // Whether `url` answers at all (any status); the body is not read.
    bool (*answers)(const std::string& url, const FetchLimits& limits,
                    const std::atomic<bool>* cancel, const std::string& agent);
    // A kept-alive connection for HttpSession; null when the library cannot start.
    void* (*openSession)();
    void (*closeSession)(void* session);
    // One request on `session` to `url`, no redirects followed.
    HttpResponse (*performOnce)(void* session, const HttpRequest& request, const std::string& url,
                                bool withAuth, const FetchLimits& limits,
                                const std::atomic<bool>* cancel, const std::string& agent);
};

// The table built on libcurl (in online_curl).
const HttpLibrary& curlHttpLibrary();
// The table every call goes through: curlHttpLibrary() itself where online_curl is linked
// in, the loaded module's copy in the desktop program.
const HttpLibrary& httpLibrary();

}  // namespace online
