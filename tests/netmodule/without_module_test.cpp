// A program whose network module is missing (this test runs from a folder without it): every
// network call fails as it does offline, the keyring reads as missing, no CalDAV answer is
// read and the system's network state is not watched, with one warning, instead of the
// program failing to start or crashing on first use.
#include <gtest/gtest.h>

#include "caldav/dav_xml.h"
#include "netmodule/net_module.h"
#include "online/http.h"
#include "platform/keyring/keyring.h"

namespace {

TEST(WithoutTheNetworkModule, NetworkCallsFailAndTheKeyringIsMissing) {
    EXPECT_EQ(online::fetchUrl("http://127.0.0.1:1/").error, online::FetchError::Setup);
    EXPECT_FALSE(online::isWebAddress("https://dav.example.net/"));
    EXPECT_FALSE(online::isOnline("http://127.0.0.1:1/"));
    online::HttpSession session;
    const online::HttpResponse r = session.perform({.url = "https://dav.example.net/"});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(platform::keyring::readPassword("https://dav.example.net/", "anna").result,
              platform::keyring::Result::Unavailable);
    EXPECT_EQ(platform::keyring::writePassword("https://dav.example.net/", "anna", "pw"),
              platform::keyring::Result::Unavailable);
    EXPECT_FALSE(caldav::parseMultistatus("<multistatus xmlns=\"DAV:\"/>"));
    EXPECT_FALSE(platform::reachabilityLibrary().watch(nullptr, [](std::optional<bool>) {}));
    EXPECT_FALSE(netmodule::moduleLoaded());
}

}  // namespace
