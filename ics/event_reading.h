// One VEVENT of the bounded tree as a reminder or an anniversary: shared by the import, the
// sync's readResource and the write-back, which compares a record with what it read.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calendar/anniversary.h"
#include "ics/event_mapping.h"
#include "ics/reader.h"

namespace ics {

struct EventRead {
    ResourceKind kind = ResourceKind::Other;
    store::ReminderRecord reminder;
    store::AnniversaryRecord anniversary;
    std::string why;  // when kind is Other
    bool readOnly = false;
    std::string readOnlyWhy;
    bool ours = false;        // carries our X-QORVEL-KIND
    std::string description;  // DESCRIPTION unescaped, for the import
};

EventRead readEvent(const Component& root, const Component& ev, cal::CalendarDay today);

// The value of an X- (or any) property as an integer, when present and wholly numeric.
std::optional<int64_t> numberOf(const Component& ev, std::string_view name);

// The date lines of an anniversary as we write them: DTSTART and DTEND values, the RRULE
// value (empty for a lunar date in the dated form), the RDATE list (empty for a Gregorian).
struct AnniversaryDates {
    std::string dtstart, dtend, rrule, rdates;
};
std::optional<AnniversaryDates> anniversaryDates(const store::AnniversaryRecord& a,
                                                 cal::CalendarDay today, LunarForm form);

inline constexpr std::array<std::string_view, 4> kReminderKinds = {"生日", "事务", "商务", "节日"};
inline constexpr std::array<std::string_view, 3> kAnniversaryKinds = {"生日", "纪念日", "节日"};

inline constexpr std::string_view kUidDomain = "@qorvel-wnl";
inline constexpr int kAllDayHour = 9;  // an all-day event becomes a reminder at 09:00

}  // namespace ics
