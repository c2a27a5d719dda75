// qorvel-cal sync: checks the arguments and hands over to qorvel-cal-sync, which links the
// CalDAV code and the keyring, so qorvel-cal itself stays free of Qt and network libraries.
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/helper_exec.h"

namespace cli {

int runSync(const Args& a) {
    if (!a.positional.empty())
        return fail(kExitUsage, "sync: unexpected argument '" + a.positional[0] + "'");
    std::vector<std::string> args;
    if (const std::string* folder = a.value("--data")) {
        if (folder->empty()) return fail(kExitUsage, "sync: --data needs a FOLDER");
        args.push_back("--data=" + *folder);
    }
    if (a.has("--status")) args.push_back("--status");
    if (a.has("--json")) args.push_back("--json");
    return execHelper("sync", "qorvel-cal-sync", QORVEL_SYNC_HELPER, std::move(args),
                      kExitSyncFailed);
}

}  // namespace cli
