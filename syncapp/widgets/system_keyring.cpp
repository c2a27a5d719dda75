// The desktop keyring's calls as the sync account model takes them.
#include "syncapp/widgets/system_keyring.h"

#include "platform/keyring/keyring.h"

namespace store {

KeyringHooks systemKeyring() {
    return {platform::keyring::readPassword, platform::keyring::writePassword,
            platform::keyring::deletePassword};
}

}  // namespace store
