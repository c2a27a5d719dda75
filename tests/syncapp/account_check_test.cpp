// The account checks: https everywhere, plain http only to this machine, and never a
// password inside the address (sync.ini is a plain file).
#include "syncapp/account_check.h"

#include <gtest/gtest.h>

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
