// What the sync account section decides: where the password comes from for this run (memory,
// else the keyring), what saving the account writes, and the words it shows. No widgets and
// no keyring of its own: the caller hands in the keyring calls (the desktop's, bound in
// syncapp/widgets, or a fake in tests).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "caldav/sync.h"
#include "platform/keyring/keyring.h"

namespace store {

// The keyring calls the model makes; the program passes the desktop keyring's.
struct KeyringHooks {
    std::function<platform::keyring::Read(const std::string& url, const std::string& user)> read;
    std::function<platform::keyring::Result(const std::string& url, const std::string& user,
                                            const std::string& password)>
        write;
    std::function<platform::keyring::Result(const std::string& url, const std::string& user)>
        remove;
};

// The password of the account for this run. The program owns one; a password typed where
// there is no keyring lives only here, until the program exits.
class SyncCredentials {
public:
    explicit SyncCredentials(KeyringHooks hooks);

    struct Lookup {
        std::optional<std::string> password;
        // Why there is none (NotFound, Unavailable or Failed); Ok with a password.
        platform::keyring::Result keyring = platform::keyring::Result::Ok;
    };
    // The password typed this run first, else the keyring's.
    [[nodiscard]] Lookup find(const caldav::Account& account) const;
    // Keeps `password` for this run only.
    void remember(const caldav::Account& account, std::string password);
    // Puts `password` in the keyring; when that fails it is remembered for this run instead.
    platform::keyring::Result store(const caldav::Account& account, const std::string& password);
    void forget(const caldav::Account& account);
    KeyringHooks& hooks() { return hooks_; }

private:
    KeyringHooks hooks_;
    caldav::Account memoryAccount_;
    std::string memory_;
};

// The account section as the user filled it in.
struct AccountForm {
    std::string url;
    std::string user;
    std::string password;  // empty: keep the password already stored
    std::string calendar;
};

struct AccountSave {
    bool saved = false;
    std::string text;  // for the status line
};

// Checks the form, writes sync.ini (no password in it) and the password to the keyring. A
// changed server or user drops the old account's password from the keyring.
AccountSave saveAccount(const AccountForm& form, const std::string& iniPath,
                        SyncCredentials& credentials);

// The question the password dialog asks, saying why the program asks at all.
std::string passwordQuestion(platform::keyring::Result why, const caldav::Account& account);

// Shown while no account is configured, and while a pass runs.
inline constexpr std::string_view kNoAccountText = "未设置同步账户";
inline constexpr std::string_view kSyncRunningText = "正在同步…";
inline constexpr std::string_view kNoPasswordText = "未同步：没有密码";

}  // namespace store
