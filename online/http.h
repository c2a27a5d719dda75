// The fetch primitive and the connectivity test every online service calls first.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "online/hosts.h"

namespace online {

// Bounds that keep a worker from hanging on a slow or hostile peer.
struct FetchLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    long maxRedirects = 5;
};

inline constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

// One HTTP GET of `url`, direct (no proxy), following up to maxRedirects redirects to
// http: or https: addresses only. The whole body, or empty bytes when anything fails: a
// bad address, no connection, a status of 400 or more, a timeout, a body over the cap,
// or `cancel` becoming true.
std::string fetchUrl(const std::string& url, const FetchLimits& limits = {},
                     const std::atomic<bool>* cancel = nullptr);

// True when the system has a network interface up (the loopback one counts only for a
// loopback probe address) and a GET of `probeUrl` gets an answer; the body is not read.
bool isOnline(const std::string& probeUrl, const FetchLimits& limits = {},
              const std::atomic<bool>* cancel = nullptr);

// What a worker routine reaches the network through; tests put fakes in its place.
struct NetAccess {
    std::function<bool()> online;
    std::function<std::string(const std::string& url)> fetch;
};

// The real network with the given hosts and limits; `cancel` (may be null) must outlive
// the returned object.
NetAccess liveNet(const OnlineHosts& hosts, const FetchLimits& limits,
                  const std::atomic<bool>* cancel);

}  // namespace online
