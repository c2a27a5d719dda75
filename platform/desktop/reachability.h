// The system's word on whether a network is up, from Qt's network-information backend, as a
// table of functions. It needs QtNetwork and loads a backend (GLib, NetworkManager over
// D-Bus), so it sits in a library of its own (platform_reachability): the desktop program
// loads it from its network module before the first online work, the tests link it directly.
#pragma once

#include <functional>
#include <optional>

class QObject;

namespace platform {

// One answer: nothing when the system does not know, else whether a network is up.
using ReachabilityChanged = std::function<void(std::optional<bool>)>;

struct ReachabilityLibrary {
    // Follows the system's word while `owner` lives: `changed` is called at once with the
    // current answer and on `owner`'s thread at every change. False, and never called, when
    // the system has no backend that knows.
    bool (*watch)(QObject* owner, const ReachabilityChanged& changed);
};

// The table built on QNetworkInformation (in platform_reachability).
const ReachabilityLibrary& qtReachabilityLibrary();
// The table every call goes through: qtReachabilityLibrary() itself where
// platform_reachability is linked in, the loaded module's copy in the desktop program.
const ReachabilityLibrary& reachabilityLibrary();

}  // namespace platform
