// New and full moons of kFirstMoonPhaseYear ... kLastMoonPhaseYear to the second (UTC+8), from a
// constant table.
#pragma once

#include <cstdint>
#include <span>

#include "calendar/range.h"

namespace cal {

enum class MoonPhase : std::uint8_t { New = 0, Full = 1 };  // 朔, 望

// One instant of the table; the year is the one it was looked up by.
struct MoonPhaseRecord {
    unsigned char phase, month, day, hour, minute, second;
};

constexpr MoonPhase phaseOf(const MoonPhaseRecord& r) {
    return r.phase == 0 ? MoonPhase::New : MoonPhase::Full;
}

// The records of Gregorian year y in time order; empty outside the table's years.
std::span<const MoonPhaseRecord> moonPhaseRecords(int year);

}  // namespace cal
