// The account checks: https everywhere, plain http only to this machine, and never a
// password inside the address (sync.ini is a plain file).
#include "syncapp/account_check.h"

#include <gtest/gtest.h>

#include "online/http.h"

namespace syncapp {
namespace {

TEST(AccountCheck, AddressesThatMayAndMayNotBeUsed) {
    struct Case {
        const char* url;
        bool usable;
    };
    const Case cases[] = {
        {"https://dav.example.net/remote.php/dav/", true},
        {"HTTPS://Dav.Example.net", true},
        {"https://[2001:db8::1]:8443/dav/", true},
        {"http://127.0.0.1:5232/", true},
        {"http://127.8.9.10/", true},
        {"http://localhost:5232/user/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:5232/", true},
        {"http://dav.example.net/", false},     // plain http off this machine
        {"http://192.168.1.2:5232/", false},    // a LAN address is not loopback
        {"http://127.0.0.1.evil.net/", false},  // looks like loopback, is not
        {"http://localhost.evil.net/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.256/", false},
        {"ftp://dav.example.net/", false},
        {"dav.example.net", false},
        {"https://user:secret@dav.example.net/", false},  // a password in a plain file
        {"https://user@dav.example.net/", false},
        {"https:///dav/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto problem = accountProblem({c.url, "anna", ""});
        EXPECT_EQ(!problem.has_value(), c.usable) << c.url << ": " << problem.value_or("ok");
    }
}

// The account check and the transport must agree on every spelling of this machine, or an
// address saved as safe is refused at the first request (or the reverse).
TEST(AccountCheck, OneLoopbackRuleForTheCheckAndTheTransport) {
    struct Case {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.1", true},       // the resolver reads short forms too
        {"0x7f.0.0.1", true},  // and hexadecimal parts
        {"0177.0.0.1", true},  // and octal ones
        {"2130706433", true},  // and one 32-bit number
        {"localhost", true},
        {"LocalHost", true},
        {"[::1]", true},
        {"[0:0:0:0:0:0:0:1]", true},
        {"[::ffff:127.0.0.1]", true},
        {"127.0.0.1.evil.net", false},
        {"127.example.com", false},
        {"localhost.evil.net", false},
        {"128.0.0.1", false},
        {"0x80.0.0.1", false},
        {"017.0.0.1", false},  // octal 15.0.0.1
        {"127.0.0.256", false},
        {"10.0.0.1", false},
        {"[::2]", false},
        {"[::ffff:10.0.0.1]", false},
    };
    for (const Case& c : cases) {
        const std::string url = std::string("http://") + c.host + ":5232/dav/";
        EXPECT_EQ(!accountProblem({url, "anna", ""}).has_value(), c.loopback) << c.host;
        EXPECT_EQ(online::isSecureTransport(url), c.loopback) << c.host;
    }
}

TEST(AccountCheck, UserIsRequiredAndCalendarIsNot) {
    EXPECT_EQ(accountProblem({"https://dav.example.net/", "", "家庭"}), "请填写用户名");
    EXPECT_FALSE(accountProblem({"https://dav.example.net/", "anna", ""}));
}

TEST(AccountCheck, PasswordInTheAddressIsNamedAsTheReason) {
    EXPECT_EQ(accountProblem({"https://anna:hunter2@dav.example.net/", "anna", ""}),
              "服务器地址中不能含用户名或密码，请分别填写");
}

}  // namespace
}  // namespace syncapp
