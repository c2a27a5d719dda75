// Reachability on QNetworkInformation: the default backend, or any that knows reachability.
#include <QNetworkInformation>

#include "platform/desktop/reachability.h"

namespace platform {

namespace {

bool watchWithQt(QObject* owner, const ReachabilityChanged& changed) {
    // The default backend is tried first, then any backend that advertises reachability; when
    // neither loads, no watch is made.
    if (!QNetworkInformation::loadDefaultBackend() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation* info = QNetworkInformation::instance();
    // A backend that loaded may still not report reachability, so support is checked on the
    // instance.
    if (info == nullptr || !info->supports(QNetworkInformation::Feature::Reachability))
        return false;
    auto pass = [changed](QNetworkInformation::Reachability r) {
        using R = QNetworkInformation::Reachability;
        // Unknown becomes nullopt, Disconnected becomes false, and every other state, such as
        // local or site-only, counts as up.
        changed(r == R::Unknown ? std::nullopt : std::optional<bool>(r != R::Disconnected));
    };
    // The current answer is delivered synchronously before any change can arrive.
    pass(info->reachability());
    // With owner as the context, calls run on owner's thread and stop once owner is destroyed.
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, owner, pass);
    return true;
}

}  // namespace

const ReachabilityLibrary& qtReachabilityLibrary() {
    static constexpr ReachabilityLibrary kLibrary{.watch = &watchWithQt};
    return kLibrary;
}

const ReachabilityLibrary& reachabilityLibrary() { return qtReachabilityLibrary(); }

}  // namespace platform
