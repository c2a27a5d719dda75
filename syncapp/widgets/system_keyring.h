// The sync account model bound to the desktop's keyring (QtKeychain). Apart from the model,
// so that the model and its tests need neither Qt nor a keyring.
#pragma once

#include "syncapp/sync_account.h"

namespace store {

// platform::keyring's calls, for SyncCredentials.
KeyringHooks systemKeyring();

}  // namespace store
