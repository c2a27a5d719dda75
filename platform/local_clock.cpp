// Local time from the C library: localtime_r for the calendar fields, the sub-second part
// from the same timespec.
#include "platform/local_clock.h"

#include <ctime>

namespace platform {

cal::DateTime localNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    const cal::DateTime whole = cal::makeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    const long wholeMilliseconds = ts.tv_nsec / 1000000;  // the fraction below a millisecond drops
    return cal::DateTime{whole.days + static_cast<double>(wholeMilliseconds) / 86400000.0};
}

}  // namespace platform
