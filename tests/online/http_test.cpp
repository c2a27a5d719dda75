// fetchUrl and isOnline against a loopback server that misbehaves in the ways a real
// peer can: errors, empty and oversized bodies, stalls and redirects off the web.
#include "online/http.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "online/version_file.h"
#include "tests/online/loopback_server.h"

namespace online {
namespace {

using namespace std::chrono_literals;

// get fetches a path on the loopback server with the fixture's shared limits.
class Fetch : public ::testing::Test {
protected:
    FetchResult get(const std::string& path) { return fetchUrl(server.base() + path, limits); }

    testing::LoopbackServer server;
    // Short timeouts keep the stall cases to about a second.
    FetchLimits limits{.connectTimeoutMs = 1000,
                       .totalTimeoutMs = 1000,
                       .maxBodyBytes = std::size_t{4} * 1024 * 1024};
};

// Without a redirect, effectiveUrl is exactly the address asked for. The user agent is the program
// name followed by currentVersion().
TEST_F(Fetch, ReturnsStatusBodyAndAddressAndSendsTheUserAgent) {
    server.serve("/wnl.txt", {.body = "ver=7.5.0.0\r\nurl=http://x/"});
    FetchResult r = get("/wnl.txt");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ver=7.5.0.0\r\nurl=http://x/");
    EXPECT_EQ(r.effectiveUrl, server.base() + "/wnl.txt");
    ASSERT_EQ(server.requests().size(), 1u);
    // The program names itself, not an old browser.
    EXPECT_EQ(server.requests()[0].userAgent, "qorvel-wnl/" + currentVersion());
}

// A 200 with an empty body counts as success, with no error.
TEST_F(Fetch, AnEmptyPageIsAPageNotAFailure) {
    server.serve("/empty", {.body = ""});
    FetchResult r = get("/empty");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.error, FetchError::None);
    EXPECT_EQ(r.body, "");
}

// HTTP error statuses are not transport errors. error stays None, the status is kept, and ok is
// false, so bodyIfOk is empty while body still holds the server's text. /nothing is not served, so
// the loopback server answers 404.
TEST_F(Fetch, ErrorStatusesKeepTheirStatusAndBody) {
    server.serve("/busy", {.status = 429, .body = "slow down"});
    server.serve("/error", {.status = 500, .body = "ver=1\r\nurl=2"});
    for (auto [path, status] : {std::pair{"/busy", 429L}, {"/error", 500L}, {"/nothing", 404L}}) {
        FetchResult r = get(path);
        EXPECT_FALSE(r.ok()) << path;
        EXPECT_EQ(r.error, FetchError::None) << path;
        EXPECT_EQ(r.status, status) << path;
        EXPECT_EQ(r.bodyIfOk(), "") << path;
    }
    EXPECT_EQ(get("/busy").body, "slow down");
}

// A relative Location is resolved against the server, and effectiveUrl reports the final address.
TEST_F(Fetch, ARedirectReportsTheAddressItEndedAt) {
    server.serve("/old", {.status = 302, .headers = {"Location: /new"}});
    server.serve("/new", {.body = "moved"});
    FetchResult r = get("/old");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, "moved");
    EXPECT_EQ(r.effectiveUrl, server.base() + "/new");
}

// The 10 MB bodies exceed the 4 MB cap, whether or not a length is announced, and both give
// TooLarge. The stall gives Timeout. A redirect to file: or gopher: gives Address. A redirect to
// itself ends as Other. An unparsable address gives Address and the closed port 1 gives Connect.
// Every failure leaves the body empty.
TEST_F(Fetch, EachFailureSaysWhatKindItIs) {
    const std::string big(std::size_t{10} * 1024 * 1024, 'x');
    server.serve("/big", {.body = big});
    server.serve("/big-unannounced", {.body = big, .withLength = false});
    server.serve("/stall", {.body = "late", .stall = 5s});
    server.serve("/to-file", {.status = 302, .headers = {"Location: file:///etc/passwd"}});
    server.serve("/to-gopher", {.status = 301, .headers = {"Location: gopher://127.0.0.1/x"}});
    server.serve("/loop", {.status = 302, .headers = {"Location: /loop"}});
    // The size cases must meet the cap, not the clock: a loaded or sanitized build moves
    // 4 MB over loopback in more than the one second the stall case allows.
    FetchLimits roomy = limits;
    // With 60 seconds, the size cases can only end by reaching the byte cap.
    roomy.totalTimeoutMs = 60000;
    const struct {
        std::string url;
        FetchError error;
        const FetchLimits* with = nullptr;
    } cases[] = {
        {server.base() + "/big", FetchError::TooLarge, &roomy},
        {server.base() + "/big-unannounced", FetchError::TooLarge, &roomy},
        // "/stall" would answer "late" after five seconds: only the timeout ends it.
        {server.base() + "/stall", FetchError::Timeout},
        {server.base() + "/to-file", FetchError::Address},
        {server.base() + "/to-gopher", FetchError::Address},
        {server.base() + "/loop", FetchError::Other},
        {"file:///etc/hostname", FetchError::Address},
        {"not a url", FetchError::Address},
        {"http://127.0.0.1:1/", FetchError::Connect},
    };
    for (const auto& c : cases) {
        // A case without its own limits uses the shared one-second ones.
        FetchResult r = fetchUrl(c.url, c.with != nullptr ? *c.with : limits);
        EXPECT_EQ(r.error, c.error) << c.url;
        EXPECT_FALSE(r.ok()) << c.url;
        EXPECT_EQ(r.body, "") << c.url;
    }
}

// A negative redirect count and the largest size_t are both rejected by the library. The fetch
// then fails as Setup before any request reaches the server.
TEST_F(Fetch, AnOptionTheLibraryRefusesRefusesTheFetch) {
    server.serve("/page", {.body = "page"});
    // libcurl rejects these values; going on without them would drop a limit unseen.
    for (FetchLimits bad : {FetchLimits{.maxRedirects = -2},
                            FetchLimits{.maxBodyBytes = std::numeric_limits<std::size_t>::max()}}) {
        FetchResult r = fetchUrl(server.base() + "/page", bad);
        EXPECT_EQ(r.error, FetchError::Setup);
        EXPECT_EQ(r.body, "");
    }
    EXPECT_TRUE(server.requests().empty());
}

// The held request never answers. The helper thread waits until the server holds one request and
// then sets the flag, so Cancelled must come from the flag and not from the 30-second limit.
TEST_F(Fetch, CancelEndsAHeldRequest) {
    server.serve("/held", {.body = "late", .held = true});
    std::atomic<bool> cancel{false};
    FetchLimits patient{.connectTimeoutMs = 10000, .totalTimeoutMs = 30000};
    std::thread canceller([&] {
        server.waitHeld(1);
        cancel = true;
    });
    FetchResult r = fetchUrl(server.base() + "/held", patient, &cancel);
    EXPECT_EQ(r.error, FetchError::Cancelled);
    EXPECT_EQ(r.body, "");
    canceller.join();
}

// originOf keeps scheme, host and port, ends with "/", and drops the path and query. IPv6 brackets
// are kept. Non-web schemes and the empty string give nullopt.
TEST(OriginOf, KeepsSchemeHostAndPortOnly) {
    const struct {
        const char* url;
        std::optional<std::string> origin;
    } cases[] = {
        {"https://api.open-meteo.com/v1/forecast?latitude=1", "https://api.open-meteo.com/"},
        {"http://127.0.0.1:8080/a/b", "http://127.0.0.1:8080/"},
        {"http://[::1]:81/x", "http://[::1]:81/"},
        {"ftp://host/x", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(originOf(c.url), c.origin) << c.url;
}

// Any HTTP answer from the origin counts as online. A cancel flag already set, a closed port and
// an unparsable address all give false.
TEST_F(Fetch, IsOnlineProbesTheServiceHostWhateverTheStatus) {
    // The probe opens the origin "/", which answers 404 here: still an answer.
    EXPECT_TRUE(isOnline(server.base() + "/v1/forecast?latitude=1", limits));
    EXPECT_EQ(server.requests().back().target, "/");
    std::atomic<bool> cancelled{true};
    EXPECT_FALSE(isOnline(server.base() + "/x", limits, &cancelled));
    EXPECT_FALSE(isOnline("http://127.0.0.1:1/x", limits));
    EXPECT_FALSE(isOnline("not a url", limits));
}

// A host that accepts the request but holds its answer past the limits counts as offline. release
// then lets the held request go.
TEST_F(Fetch, IsOnlineFailsWhenTheHostHoldsItsAnswer) {
    server.serve("/", {.held = true});
    EXPECT_FALSE(isOnline(server.base() + "/x", limits));
    server.release();
}

// A system answer of false returns false without a probe. Both true and no answer still probe the
// host, which makes two requests in total.
TEST_F(Fetch, IsOnlineTakesTheSystemsWordBeforeAnyProbe) {
    auto says = [](std::optional<bool> answer) {
        return SystemReachability([answer] { return answer; });
    };
    EXPECT_FALSE(isOnline(server.base() + "/x", limits, nullptr, says(false)));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(isOnline(server.base() + "/x", limits, nullptr, says(true)));
    EXPECT_TRUE(isOnline(server.base() + "/x", limits, nullptr, says(std::nullopt)));
    EXPECT_EQ(server.requests().size(), 2u);
}

}  // namespace
}  // namespace online
