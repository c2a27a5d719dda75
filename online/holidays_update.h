// Fetching the published holiday arrangements into the data folder's copy.
#pragma once

#include <string>

#include "calendar/datetime.h"
#include "online/hosts.h"
#include "online/http.h"

namespace online {

struct HolidaysUpdate {
    enum class Outcome {
        Off,          // no address configured
        Unreachable,  // no answer came
        Unusable,     // an answer came that is not a usable arrangement; the old copy stays
        Stored,       // the copy was replaced
        NotStored,    // a good answer could not be written
    };
    Outcome outcome = Outcome::Off;
    std::string detail;  // why, for Unusable and NotStored
};

// The limits of a holidays fetch: the body is capped at the holidays.json cap.
FetchLimits holidaysFetchLimits(long connectTimeoutMs, long totalTimeoutMs);

// Whether the desktop's daily fetch is due: no attempt is recorded in `dataDir` for the day
// of `now`. Reads a few bytes of the data folder, so it runs on a worker.
bool holidaysFetchDue(const std::string& dataDir, cal::DateTime now);
// Records an attempt on the day of `now`, whatever it came to, so a failing service is asked
// once a day too.
void markHolidaysFetchAttempt(const std::string& dataDir, cal::DateTime now);

// Fetches hosts.holidays, converts and checks it, and stores it as `dataDir` (ending with
// "/") holidays-fetched.json. Anything short of a usable answer leaves the copy as it was.
HolidaysUpdate updateHolidays(const NetAccess& net, const OnlineHosts& hosts,
                              const std::string& dataDir);

}  // namespace online
