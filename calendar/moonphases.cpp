// The moon-phase table: the instants at which the Moon's apparent longitude is 0 or 180
// degrees from the Sun's, solved by tools/lunar on the same time scale as the solar terms.
#include "calendar/moonphases.h"

#include <iterator>

namespace cal {
namespace {

#include "calendar/moon_phase_table.inc"

static_assert(std::size(kMoonPhaseYearStart) == kLastMoonPhaseYear - kFirstMoonPhaseYear + 2);

}  // namespace

std::span<const MoonPhaseRecord> moonPhaseRecords(int year) {
    if (year < kFirstMoonPhaseYear || year > kLastMoonPhaseYear) return {};
    const int i = year - kFirstMoonPhaseYear;
    return std::span(kMoonPhaseTable)
        .subspan(kMoonPhaseYearStart[i], kMoonPhaseYearStart[i + 1] - kMoonPhaseYearStart[i]);
}

}  // namespace cal
