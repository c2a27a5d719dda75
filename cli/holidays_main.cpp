// qorvel-cal-holidays: fetches the published holiday arrangements into the desktop program's
// data folder. Started by 'qorvel-cal holidays --update'; argument: --data=FOLDER/ (the
// data folder, ending with "/").
#include <string>
#include <string_view>

#include "cli/args.h"
#include "online/holidays_update.h"
#include "online/hosts.h"
#include "online/http.h"

int main(int argc, char** argv) {
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--data=", 0) == 0)
            dataDir = std::string(arg.substr(7));
        else
            return cli::fail(cli::kExitUsage, "holidays: unknown argument " + std::string(arg));
    }
    // A trailing "/" is required, so "--data=/tmp/q" is refused and "--data=/tmp/q/" accepted; the
    // folder is passed on as given, and storeFetchedCopy forms its path by appending the file name
    // straight onto it.
    if (dataDir.empty() || dataDir.back() != '/')
        return cli::fail(cli::kExitUsage, "holidays: --data=FOLDER/ is needed");
    const online::OnlineHosts hosts = online::loadHosts();
    // A terminal user waits less than the panel's worker does.
    const online::HolidaysUpdate r = online::updateHolidays(
        online::liveNet(online::holidaysFetchLimits(5000, 15000), nullptr), hosts, dataDir);
    using Outcome = online::HolidaysUpdate::Outcome;
    // Every outcome except Stored ends through fail with its own message. Off, Unreachable and
    // Unusable share the holidays status. NotStored uses the output status because a usable answer
    // arrived but writing it failed. Stored breaks out to the success return.
    switch (r.outcome) {
        case Outcome::Off:
            return cli::fail(cli::kExitHolidays, "holidays: no holidays service is configured");
        case Outcome::Unreachable:
            return cli::fail(cli::kExitHolidays,
                             "holidays: the holidays service cannot be reached");
        case Outcome::Unusable:
            // The detail comes from the service answer, so it passes through cli::printable before
            // it reaches the terminal.
            return cli::fail(cli::kExitHolidays,
                             "holidays: no usable answer from the holidays service (" +
                                 cli::printable(r.detail) + "); the previous copy is kept");
        case Outcome::NotStored:
            return cli::fail(cli::kExitOutput, "holidays: the copy could not be written: " +
                                                   cli::printable(r.detail));
        case Outcome::Stored:
            break;
    }
    return cli::kExitOk;
}
