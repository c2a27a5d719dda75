// Encoding and decoding of the compact dates. Decoding goes by arithmetic on the integer
// rather than by text positions, so it also reads years written with fewer than 4 digits.
#include "store/compact_date.h"

#include "platform/local_clock.h"

namespace store {

int32_t compactDate(cal::DateTime t) {
    // 0 marks an invalid moment; the string forms turn it into "".
    if (!cal::isValid(t)) return 0;
    const cal::CivilTime c = cal::civil(t);
    return c.year * 10000 + c.month * 100 + c.day;
}

int64_t compactDateTime(cal::DateTime t) {
    if (!cal::isValid(t)) return 0;
    const cal::CivilTime c = cal::civil(t);
    // Widened to 64 bits because the full value has fourteen digits and would overflow int32.
    const int64_t date = int64_t{c.year} * 10000 + int64_t{c.month} * 100 + c.day;
    return date * 1000000 + int64_t{c.hour} * 10000 + int64_t{c.minute} * 100 + c.second;
}

std::string toCompactDate(cal::DateTime t, int useArgument) {
    // A useArgument of 0 ignores t and encodes the current local time.
    const int32_t v = compactDate(useArgument != 0 ? t : platform::localNow());
    return v == 0 ? std::string() : std::to_string(v);
}

std::string toCompactDateTime(cal::DateTime t, int useArgument) {
    const int64_t v = compactDateTime(useArgument != 0 ? t : platform::localNow());
    return v == 0 ? std::string() : std::to_string(v);
}

bool fromCompactDate(int64_t value, cal::DateTime& out) {
    if (value <= 0) return false;
    const int64_t year = value / 10000;
    // Years above 9999 are rejected before the narrowing casts to int. The division reads a
    // three-digit year just as well, yielding seven digits in all.
    if (year > 9999) return false;
    // Impossible fields, such as month 13 or day 0, fail inside tryMakeDateTime.
    return cal::tryMakeDateTime(static_cast<int>(year), static_cast<int>(value / 100 % 100),
                                static_cast<int>(value % 100), 0, 0, 0, out);
}

bool fromCompactDateTime(int64_t value, cal::DateTime& out) {
    if (value <= 0) return false;
    // The lower six digits hold hhmmss; the rest is the compactDate part.
    const int64_t date = value / 1000000;
    const int64_t time = value % 1000000;
    if (date / 10000 > 9999) return false;
    return cal::tryMakeDateTime(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                                static_cast<int>(date % 100), static_cast<int>(time / 10000),
                                static_cast<int>(time / 100 % 100), static_cast<int>(time % 100),
                                out);
}

// An invalid moment gives 0 × 1000000, which is 0.
int64_t dayStartCompact(cal::DateTime t) { return int64_t{compactDate(t)} * 1000000; }

int64_t dayEndCompact(cal::DateTime t) {
    const int32_t day = compactDate(t);
    // The 235959 is added only for a valid day, so an invalid moment also gives 0 here.
    return day == 0 ? 0 : int64_t{day} * 1000000 + 235959;
}

}  // namespace store
