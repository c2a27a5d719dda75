// The CalDAV password in the desktop's keyring (Secret Service or KWallet through QtKeychain).
// Calls block until the keyring answers; they spin a local event loop, so they need a
// QCoreApplication and must not run on a worker thread.
#pragma once

#include <optional>
#include <string>

namespace platform::keyring {

enum class Result {
    Ok,
    NotFound,     // the keyring works but holds no password for this user
    Unavailable,  // no keyring on this desktop (no Secret Service, no KWallet)
    Failed,       // the keyring refused or failed
};

struct Read {
    Result result = Result::Failed;
    std::string password;  // only with Ok
};

// Keyed by the server address and user name, so two accounts do not share a password.
Read readPassword(const std::string& url, const std::string& user);
Result writePassword(const std::string& url, const std::string& user, const std::string& password);
Result deletePassword(const std::string& url, const std::string& user);

}  // namespace platform::keyring
