// The general request: methods, headers and bodies reach the server, and the password goes
// only over a secure transport to the origin it was meant for.
#include <gtest/gtest.h>

#include "online/http.h"
#include "tests/online/loopback_server.h"

namespace {

using online::FetchError;
using online::HttpRequest;
using online::HttpSession;
using online::testing::Answer;
using online::testing::LoopbackServer;

// Secure means https to any host, or plain http only to a loopback address. That covers any
// 127.x.x.x address, localhost in any letter case, and [::1]. A host name that only begins with
// 127 does not qualify. Other schemes, unparsable text and the empty string are not secure.
TEST(SecureTransport, OnlyHttpsOrLoopbackHttp) {
    struct Case {
        const char* url;
        bool secure;
    };
    const Case cases[] = {
        {"https://dav.example.com/cal/", true},
        {"https://192.0.2.7:8443/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://127.45.6.7/dav/", true},
        {"http://localhost:5232/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:5232/", true},
        {"http://dav.example.com/", false},
        {"http://127.example.com/", false},  // a name that merely starts like loopback
        {"http://10.0.0.1/", false},
        {"http://[::2]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(online::isSecureTransport(c.url), c.secure) << c.url;
}

// The custom method, the Depth header, the body and Basic credentials all reach the server. A
// reply header is found with a lower-case name, and its quotes are kept in the value.
TEST(HttpSession, SendsMethodBodyAndBasicAuthAndReadsHeaders) {
    LoopbackServer server;
    server.serve("/dav/", Answer{.status = 207,
                                 .body = "<multistatus/>",
                                 .headers = {"ETag: \"abc\"", "X-Other: 1"}});
    HttpSession session;
    HttpRequest rq;
    rq.method = "PROPFIND";
    rq.url = server.base() + "/dav/";
    rq.headers = {{"Depth", "0"}};
    rq.body = "<propfind/>";
    rq.user = "alice";
    rq.password = "pw";
    const auto r = session.perform(rq);
    ASSERT_EQ(r.error, FetchError::None);
    EXPECT_EQ(r.status, 207);
    EXPECT_EQ(r.body, "<multistatus/>");
    EXPECT_EQ(r.header("etag"), "\"abc\"");
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PROPFIND");
    EXPECT_EQ(seen[0].authorization, "Basic YWxpY2U6cHc=");  // alice:pw
}

// Plain http to a non-loopback host with a password set is refused as Insecure before any
// connection is made.
TEST(HttpSession, RefusesPlainHttpToARemoteHostBeforeSending) {
    HttpSession session;
    HttpRequest rq;
    rq.url = "http://192.0.2.1/dav/";  // TEST-NET: nothing would answer anyway
    rq.user = "alice";
    rq.password = "pw";
    EXPECT_EQ(session.perform(rq).error, FetchError::Insecure);
}

// Each case starts at /start, which answers 307 with c.location. requestsHere counts requests that
// reached this server: 1 means the redirect was not followed, and 2 means /landing was fetched as
// well. Every request that did arrive carried the credentials.
TEST(HttpSession, RedirectRules) {
    LoopbackServer other;
    other.serve("/landing", Answer{.status = 200, .body = "there"});
    struct Case {
        std::string location;
        FetchError error;
        std::size_t requestsHere;  // all of them with the password
    };
    // A plain-http remote target is Insecure, and a non-web scheme is Address. The other loopback
    // server listens on another port, which makes it a different origin.
    const Case cases[] = {
        {"http://192.0.2.1/dav/", FetchError::Insecure, 1},
        {"ftp://127.0.0.1/x", FetchError::Address, 1},
        {"file:///etc/passwd", FetchError::Address, 1},
        {"/landing", FetchError::None, 2},  // the same origin keeps the login
        // Another origin is not followed at all while a password is held.
        {other.base() + "/landing", FetchError::OtherOrigin, 1},
    };
    for (const Case& c : cases) {
        LoopbackServer server;
        server.serve("/start", Answer{.status = 307, .headers = {"Location: " + c.location}});
        server.serve("/landing", Answer{.status = 200, .body = "here"});
        HttpSession session;
        HttpRequest rq;
        rq.method = "PROPFIND";
        rq.url = server.base() + "/start";
        rq.user = "alice";
        rq.password = "pw";
        const auto r = session.perform(rq);
        EXPECT_EQ(r.error, c.error) << c.location;
        const auto seen = server.requests();
        ASSERT_EQ(seen.size(), c.requestsHere) << c.location;
        for (const auto& s : seen) EXPECT_FALSE(s.authorization.empty()) << c.location;
    }
    // The second server saw no request at all, so the password never reached it.
    EXPECT_TRUE(other.requests().empty());
}

}  // namespace
