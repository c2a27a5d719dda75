// The desktop program's side of the network module: the first call that needs libcurl, the
// keyring, the CalDAV reader or the network state loads it, from threads too (a worker's
// first fetch). Without the module every call fails the way a missing network or keyring
// does (an answer cannot be read; the system's network state is not known), and one line
// says why.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "netmodule/net_module.h"
#include "platform/environment.h"
#include "platform/program_location.h"
#include "version.h"

namespace netmodule {

namespace {

std::atomic<bool> loaded{false};

std::optional<online::UrlParts> noParts(const std::string&) { return std::nullopt; }
std::optional<std::string> noOrigin(const std::string&) { return std::nullopt; }
std::string noUrl(const std::string&, const std::string&) { return {}; }
std::string noPath(const std::string&) { return {}; }
online::FetchResult noFetch(const std::string&, const online::FetchLimits&,
                            const std::atomic<bool>*, const std::string&) {
    online::FetchResult r;
    r.error = online::FetchError::Setup;
    return r;
}
bool noAnswer(const std::string&, const online::FetchLimits&, const std::atomic<bool>*,
              const std::string&) {
    return false;
}
void* noSession() { return nullptr; }
void noClose(void*) {}
online::HttpResponse noPerform(void*, const online::HttpRequest&, const std::string& url, bool,
                               const online::FetchLimits&, const std::atomic<bool>*,
                               const std::string&) {
    online::HttpResponse r;
    r.error = online::FetchError::Setup;
    r.effectiveUrl = url;
    return r;
}
platform::keyring::Read noRead(const std::string&, const std::string&) {
    return {platform::keyring::Result::Unavailable, {}};
}
platform::keyring::Result noWrite(const std::string&, const std::string&, const std::string&) {
    return platform::keyring::Result::Unavailable;
}
platform::keyring::Result noDelete(const std::string&, const std::string&) {
    return platform::keyring::Result::Unavailable;
}

std::optional<caldav::Multistatus> noParse(std::string_view) { return std::nullopt; }
bool noWatch(QObject*, const platform::ReachabilityChanged&) { return false; }

constexpr online::HttpLibrary kNoHttp{
    .partsOf = &noParts,
    .originOf = &noOrigin,
    .resolveUrl = &noUrl,
    .urlPath = &noPath,
    .fetch = &noFetch,
    .answers = &noAnswer,
    .openSession = &noSession,
    .closeSession = &noClose,
    .performOnce = &noPerform,
};
constexpr platform::keyring::KeyringLibrary kNoKeyring{
    .readPassword = &noRead,
    .writePassword = &noWrite,
    .deletePassword = &noDelete,
};
constexpr caldav::DavXmlLibrary kNoXml{.parseMultistatus = &noParse};
constexpr platform::ReachabilityLibrary kNoReachability{.watch = &noWatch};
constexpr NetModule kMissing{&kNoHttp, &kNoKeyring, &kNoXml, &kNoReachability};

const NetModule* tryLoad(const std::string& path, std::string& why) {
    // RTLD_LOCAL: the module's copies of our libraries stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* e = ::dlerror();
        why += "\n  " + (e ? std::string(e) : path);
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryFunction>(::dlsym(handle, kEntrySymbol));
    const NetModule* m = entry ? entry(QORVEL_VERSION) : nullptr;
    if (m == nullptr || m->http == nullptr || m->keyring == nullptr || m->xml == nullptr ||
        m->reachability == nullptr) {
        why += "\n  " + path + ": not a module of qorvel-wnl " QORVEL_VERSION;
        ::dlclose(handle);
        return nullptr;
    }
    // Kept loaded for the rest of the run: its tables are in use from now on.
    return m;
}

const NetModule& load() {
    const std::string program = platform::runningProgramFile();
    std::string why;
    for (const std::string& path : {besideProgram(program), installedBeside(program)}) {
        if (path.empty()) continue;
        if (const NetModule* m = tryLoad(path, why)) {
            loaded.store(true);
            return *m;
        }
    }
    std::fprintf(stderr,
                 "qorvel-wnl: the network module cannot be loaded, so nothing is fetched "
                 "and no keyring is used:%s\n",
                 why.c_str());
    return kMissing;
}

const NetModule& module() {
    // Loaded once, by whichever thread asks first; the others wait for it.
    static const NetModule& m = load();
    return m;
}

}  // namespace

std::string besideProgram(const std::string& programFile) {
    const std::string folder = platform::folderPrefix(programFile);
    return folder.empty() ? std::string() : folder + kModuleFile;
}

std::string installedBeside(const std::string& programFile) {
    const std::string folder = platform::folderPrefix(programFile);
    return folder.empty() ? std::string() : folder + kInstalledFolder + kModuleFile;
}

bool moduleLoaded() { return loaded.load(); }

}  // namespace netmodule

// The program's tables come from the module instead of being linked in.
const online::HttpLibrary& online::httpLibrary() { return *netmodule::module().http; }

const platform::keyring::KeyringLibrary& platform::keyring::keyringLibrary() {
    return *netmodule::module().keyring;
}

const caldav::DavXmlLibrary& caldav::davXmlLibrary() { return *netmodule::module().xml; }

const platform::ReachabilityLibrary& platform::reachabilityLibrary() {
    return *netmodule::module().reachability;
}
