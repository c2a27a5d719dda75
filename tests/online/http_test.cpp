// fetchUrl and isOnline against a loopback server that misbehaves in the ways a real
// peer can: errors, empty and oversized bodies, stalls and redirects off the web.
#include "online/http.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/online/loopback_server.h"

namespace online {
namespace {

using namespace std::chrono_literals;

class Fetch : public ::testing::Test {
protected:
    std::string get(const std::string& path) { return fetchUrl(server.base() + path, limits); }

    testing::LoopbackServer server;
    // Short timeouts keep the stall cases to about a second.
    FetchLimits limits{
        .connectTimeoutMs = 1000, .totalTimeoutMs = 1000, .maxBodyBytes = 4 * 1024 * 1024};
};

TEST_F(Fetch, ReturnsTheBodyAndSendsTheUserAgent) {
    server.serve("/wnl.txt", {.body = "ver=7.5.0.0\r\nurl=http://x/"});
    EXPECT_EQ(get("/wnl.txt"), "ver=7.5.0.0\r\nurl=http://x/");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].userAgent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
}

TEST_F(Fetch, FollowsRedirectsWithinTheWeb) {
    server.serve("/old", {.status = 302, .headers = {"Location: /new"}});
    server.serve("/new", {.body = "moved"});
    EXPECT_EQ(get("/old"), "moved");
}

TEST_F(Fetch, EveryFailureGivesEmptyBytes) {
    const std::string big(10 * 1024 * 1024, 'x');
    server.serve("/empty", {.body = ""});
    server.serve("/missing-but-with-body", {.status = 404, .body = "消息文本=not found"});
    server.serve("/error", {.status = 500, .body = "ver=1\r\nurl=2"});
    server.serve("/big", {.body = big});
    server.serve("/big-unannounced", {.body = big, .withLength = false});
    server.serve("/stall", {.body = "late", .stall = 5s});
    server.serve("/to-file", {.status = 302, .headers = {"Location: file:///etc/passwd"}});
    server.serve("/to-gopher", {.status = 301, .headers = {"Location: gopher://127.0.0.1/x"}});
    server.serve("/loop", {.status = 302, .headers = {"Location: /loop"}});
    // "/stall" would answer "late" after five seconds: only the timeout can make it empty.
    for (const char* path : {"/empty", "/nothing-here", "/missing-but-with-body", "/error", "/big",
                             "/big-unannounced", "/stall", "/to-file", "/to-gopher", "/loop"}) {
        EXPECT_EQ(get(path), "") << path;
    }
    EXPECT_EQ(fetchUrl("file:///etc/hostname", limits), "");
    EXPECT_EQ(fetchUrl("not a url", limits), "");
}

TEST_F(Fetch, CancelEndsAStalledRequest) {
    server.serve("/stall", {.body = "late", .stall = 5s});
    std::atomic<bool> cancel{false};
    FetchLimits patient{.connectTimeoutMs = 10000, .totalTimeoutMs = 30000};
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    // Without the cancel the server would answer "late" after five seconds.
    EXPECT_EQ(fetchUrl(server.base() + "/stall", patient, &cancel), "");
    canceller.join();
}

TEST_F(Fetch, IsOnlineWhenTheProbeAnswersWhateverTheStatus) {
    server.serve("/probe", {.body = std::string(1 << 20, 'p')});
    server.serve("/stall", {.stall = 5s});
    EXPECT_TRUE(isOnline(server.base() + "/probe", limits));
    EXPECT_TRUE(isOnline(server.base() + "/gone", limits));  // a 404 is still an answer
    EXPECT_FALSE(isOnline(server.base() + "/stall", limits));
    std::atomic<bool> cancelled{true};
    EXPECT_FALSE(isOnline(server.base() + "/probe", limits, &cancelled));
}

}  // namespace
}  // namespace online
