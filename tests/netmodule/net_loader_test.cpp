// The desktop program's network module: libcurl, QtKeychain, libxml2 and QtNetwork are not in
// the program's needed libraries, nothing of them is mapped before the first call that needs
// it, and the calls made through the loaded module give the answers the linked-in code gives.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "caldav/dav_xml.h"
#include "netmodule/net_module.h"
#include "online/http.h"
#include "platform/keyring/keyring.h"
#include "tests/online/loopback_server.h"

namespace {

std::string mappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str();
}

// What `readelf -d` lists as needed libraries of `file`.
std::string neededLibraries(const std::string& file) {
    std::string out;
    FILE* p = ::popen(("readelf -d '" + file + "'").c_str(), "r");
    if (p == nullptr) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr)
        if (std::string_view(line).find("(NEEDED)") != std::string_view::npos) out += line;
    ::pclose(p);
    return out;
}

TEST(NetworkModule, TheDesktopProgramDoesNotNeedTheNetworkLibraries) {
    const std::string needed = neededLibraries(QORVEL_PROGRAM);
    ASSERT_NE(needed.find("libQt6Widgets"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libcurl"), std::string::npos) << needed;
    // The module carries them instead.
    const std::string module = neededLibraries(QORVEL_NET_MODULE);
    for (const char* library : {"libcurl", "keychain", "libxml2", "libQt6Network"}) {
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
        EXPECT_NE(module.find(library), std::string::npos) << library << " not in\n" << module;
    }
}

TEST(NetworkModule, LoadsOnTheFirstNetworkCallAndAnswersAsTheLinkedCodeDoes) {
    EXPECT_FALSE(netmodule::moduleLoaded());
    std::string maps = mappedFiles();
    EXPECT_EQ(maps.find("libcurl"), std::string::npos);
    EXPECT_EQ(maps.find(netmodule::kModuleFile), std::string::npos);

    // Address rules go through libcurl's parser, so they load the module too.
    EXPECT_TRUE(online::sameOrigin("https://Dav.Example.net/cal/", "https://dav.example.net:443/"));
    EXPECT_TRUE(netmodule::moduleLoaded());
    maps = mappedFiles();
    EXPECT_NE(maps.find("libcurl"), std::string::npos);
    EXPECT_NE(maps.find(netmodule::kModuleFile), std::string::npos);

    const struct {
        const char* url;
        bool web;
        bool secure;
    } cases[] = {
        {"https://dav.example.net/", true, true}, {"http://127.0.0.1:8080/dav/", true, true},
        {"http://dav.example.net/", true, false}, {"ftp://dav.example.net/", false, false},
        {"not an address", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(online::isWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(online::isSecureTransport(c.url), c.secure) << c.url;
    }
    EXPECT_EQ(online::resolveUrl("https://h.example/a/b/", "../c"), "https://h.example/a/c");
    EXPECT_EQ(online::urlPath("https://h.example/dav/cal/?x=1"), "/dav/cal/");
}

TEST(NetworkModule, FetchesAndKeepsASessionThroughTheModule) {
    online::testing::LoopbackServer server;
    server.serve("/page", {.body = "served"});
    server.serve("/moved", {.status = 302, .headers = {"Location: /page"}});

    const online::FetchResult r = online::fetchUrl(server.base() + "/page");
    EXPECT_EQ(r.error, online::FetchError::None);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "served");

    online::HttpSession session;
    const online::HttpResponse moved = session.perform({.url = server.base() + "/moved"});
    EXPECT_TRUE(moved.ok());
    EXPECT_EQ(moved.body, "served");
    EXPECT_EQ(moved.effectiveUrl, server.base() + "/page");
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].userAgent, online::userAgent());
}

TEST(NetworkModule, TheKeyringIsReachedThroughTheModule) {
    // No session bus here (see CMakeLists.txt): the keyring says it is missing, as the
    // linked-in keyring does on such a machine.
    EXPECT_EQ(netmodule::moduleLoaded(), false);
    const platform::keyring::Read r =
        platform::keyring::readPassword("https://dav.example.net/", "anna");
    EXPECT_EQ(r.result, platform::keyring::Result::Unavailable);
    EXPECT_TRUE(netmodule::moduleLoaded());
    EXPECT_NE(mappedFiles().find("keychain"), std::string::npos);
}

TEST(NetworkModule, TheCalDavReaderIsReachedThroughTheModule) {
    EXPECT_FALSE(netmodule::moduleLoaded());
    EXPECT_EQ(mappedFiles().find("libxml2"), std::string::npos);
    const auto ms = caldav::parseMultistatus(
        R"(<?xml version="1.0"?><multistatus xmlns="DAV:"><response><href>/cal/a.ics</href>)"
        R"(<propstat><prop><getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status>)"
        R"(</propstat></response><sync-token>t2</sync-token></multistatus>)");
    EXPECT_TRUE(netmodule::moduleLoaded());
    EXPECT_NE(mappedFiles().find("libxml2"), std::string::npos);
    ASSERT_TRUE(ms.has_value());
    ASSERT_EQ(ms->responses.size(), 1u);
    EXPECT_EQ(ms->responses[0].href, "/cal/a.ics");
    EXPECT_EQ(ms->responses[0].etag, "\"e1\"");
    EXPECT_EQ(ms->syncToken, "t2");
    // The module's reader refuses what the linked one refuses.
    EXPECT_FALSE(caldav::parseMultistatus(
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x \"y\">]><multistatus xmlns=\"DAV:\"/>"));
    EXPECT_FALSE(caldav::parseMultistatus("<multistatus xmlns=\"DAV:\">"));
}

TEST(NetworkModule, TheNetworkStateIsWatchedThroughTheModule) {
    EXPECT_FALSE(netmodule::moduleLoaded());
    EXPECT_EQ(mappedFiles().find("libQt6Network"), std::string::npos);
    QObject owner;
    int answers = 0;
    const bool watching =
        platform::reachabilityLibrary().watch(&owner, [&](std::optional<bool>) { ++answers; });
    EXPECT_TRUE(netmodule::moduleLoaded());
    EXPECT_NE(mappedFiles().find("libQt6Network"), std::string::npos);
    // A backend answers at once; a machine without one gets no calls at all.
    EXPECT_EQ(answers, watching ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The keyring spins a local event loop.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
