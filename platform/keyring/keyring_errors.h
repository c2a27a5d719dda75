// How a QtKeychain error becomes a keyring Result. Apart from the jobs so that the mapping
// can be checked without a desktop keyring.
#pragma once

#include <string_view>

#include "platform/keyring/keyring.h"

namespace platform::keyring {

// `error` is a QKeychain::Error value, `message` the job's errorString(). With no D-Bus
// session, or a session without a Secret Service or KWallet, QtKeychain reports
// NoBackendAvailable, or OtherError with the D-Bus error or, when neither libsecret nor
// gnome-keyring can be loaded, just "Unknown error": all of these mean "no keyring here".
Result resultOf(int error, std::string_view message);

}  // namespace platform::keyring
