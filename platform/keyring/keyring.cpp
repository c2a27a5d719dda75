// The keyring calls, through whichever table this program carries or loads.
#include "platform/keyring/keyring.h"

#include "platform/keyring/keyring_library.h"

namespace platform::keyring {

Read readPassword(const std::string& url, const std::string& user) {
    return keyringLibrary().readPassword(url, user);
}

Result writePassword(const std::string& url, const std::string& user, const std::string& password) {
    return keyringLibrary().writePassword(url, user, password);
}

Result deletePassword(const std::string& url, const std::string& user) {
    return keyringLibrary().deletePassword(url, user);
}

}  // namespace platform::keyring
