// The keyring calls as a table of functions. QtKeychain, and the D-Bus session it may start,
// are loaded by the desktop program only when a password is first wanted (netmodule/); the
// terminal tool's helper and the tests link the table directly.
#pragma once

#include <string>

#include "platform/keyring/keyring.h"

namespace platform::keyring {

struct KeyringLibrary {
    Read (*readPassword)(const std::string& url, const std::string& user);
    Result (*writePassword)(const std::string& url, const std::string& user,
                            const std::string& password);
    Result (*deletePassword)(const std::string& url, const std::string& user);
};

// The table on QtKeychain (in platform_keyring_qtkeychain).
const KeyringLibrary& qtKeychainLibrary();
// The table every call goes through: qtKeychainLibrary() where that library is linked in,
// the loaded module's copy in the desktop program.
const KeyringLibrary& keyringLibrary();

}  // namespace platform::keyring
