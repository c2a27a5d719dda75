// The iCalendar reader as the import and the sync use it: the file plan, one server item,
// and the in-place edit of that item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ics/event_mapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr cal::CalendarDay today{2025, 6, 1};
    (void)ics::planImport(text, today);
    const ics::ResourceItem item = ics::readResource(text, today);
    if (item.kind == ics::ResourceKind::Reminder) {
        store::ReminderRecord r = item.reminder;
        r.txstatus = r.txstatus ? 0 : 1;
        r.txcontent += "+";
        (void)ics::updateReminderResource(text, r, "20250601T000000Z", "20250601T000000Z");
    } else if (item.kind == ics::ResourceKind::Anniversary) {
        store::AnniversaryRecord a = item.anniversary;
        a.jnahead = static_cast<std::int16_t>(a.jnahead == 0 ? 1 : 0);
        (void)ics::updateAnniversaryResource(text, a, "20250601T000000Z", "", today);
    }
    return 0;
}
