// The network module: the HTTP primitives on libcurl, the keyring on QtKeychain, the CalDAV
// reader on libxml2 and the system's network state on QtNetwork in one shared object that
// the desktop program loads on first use, so none of those libraries (nor the TLS, LDAP,
// Kerberos and D-Bus code behind them) is loaded before its window shows.
#pragma once

#include "caldav/dav_xml.h"
#include "online/http_library.h"
#include "platform/desktop/reachability.h"
#include "platform/keyring/keyring_library.h"

namespace netmodule {

struct NetModule {
    const online::HttpLibrary* http = nullptr;
    const platform::keyring::KeyringLibrary* keyring = nullptr;
    const caldav::DavXmlLibrary* xml = nullptr;
    const platform::ReachabilityLibrary* reachability = nullptr;
};

// The module's one exported symbol, C-named so dlsym finds it:
//   const NetModule* qorvel_net_module(const char* version);
// It answers null unless `version` is the module's own: the tables pass C++ types, which
// only a module built from the same sources lays out the same way.
inline constexpr const char* kEntrySymbol = "qorvel_net_module";
using EntryFunction = const NetModule* (*)(const char* version);

// The module's file name, and where an installed program finds it relative to its own folder.
inline constexpr const char* kModuleFile = "qorvel-net.so";
inline constexpr const char* kInstalledFolder = "../lib/qorvel-wnl/";

// The places to look, in order: beside the program (a build tree, a portable copy), then the
// installed folder. Both are fixed relative to the program file; never the working folder or
// a path from the environment.
std::string besideProgram(const std::string& programFile);
std::string installedBeside(const std::string& programFile);

// Whether the module has been loaded into this process (by a first use).
bool moduleLoaded();

}  // namespace netmodule
