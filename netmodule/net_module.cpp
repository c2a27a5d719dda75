// The module's entry: the tables of the libraries it carries.
#include "netmodule/net_module.h"

#include <cstring>

#include "version.h"

// Exported with C linkage and default visibility, so dlsym finds it by kEntrySymbol.
extern "C" __attribute__((visibility("default"))) const netmodule::NetModule* qorvel_net_module(
    const char* version) {
    // A null or different version answers null, which the loader refuses.
    if (version == nullptr || std::strcmp(version, QORVEL_VERSION) != 0) return nullptr;
    // Built once, on the first matching call.
    static const netmodule::NetModule kModule{
        .http = &online::curlHttpLibrary(),
        .keyring = &platform::keyring::qtKeychainLibrary(),
        .xml = &caldav::libxmlDavXmlLibrary(),
        .reachability = &platform::qtReachabilityLibrary(),
    };
    return &kModule;
}
