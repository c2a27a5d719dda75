// Reminders and anniversaries as iCalendar events, both ways. A reminder is a VEVENT at its
// moment with a VALARM; an anniversary a yearly all-day VEVENT (RRULE:FREQ=YEARLY, or
// RSCALE=CHINESE for a lunar date with its days expanded as RDATEs through 2048, for clients
// without RFC 7529). Reading goes through libical.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace ics {

// The last year the RDATEs of a lunar anniversary reach.
inline constexpr int kLastExpandedYear = 2048;
// Larger files are refused before parsing.
inline constexpr std::size_t kMaxImportBytes = 8u << 20;
inline constexpr int kMaxImportEvents = 10000;

cal::AnnualDate annualDateOf(const store::AnniversaryRecord& a);

// A whole VCALENDAR of the reminders and anniversaries. `stamp` is the DTSTAMP
// ("YYYYMMDDTHHMMSSZ"); `today` chooses the first year of an anniversary's events.
std::string exportEvents(const std::vector<store::ReminderRecord>& reminders,
                         const std::vector<store::AnniversaryRecord>& anniversaries,
                         std::string_view stamp, cal::CalendarDay today);

// What an import found: rows to add, and a line for each event left out.
struct ImportPlan {
    std::vector<store::ReminderRecord> reminders;
    std::vector<store::AnniversaryRecord> anniversaries;
    std::vector<std::string> skipped;  // "第3个事件：没有开始时间"
};

// Reads a file's text. A file that is not iCalendar, too large, or holds too many events
// gives the error text and no plan. `today` is the written date of the new reminders.
struct ImportResult {
    std::optional<ImportPlan> plan;
    std::string error;
};
ImportResult planImport(std::string_view text, cal::CalendarDay today);

// Adds a plan's rows in one transaction: all of them or, on any failure, none.
bool applyImport(const ImportPlan& plan, const store::AppPaths& paths);

// "导入 3 个提醒、1 个纪念日，跳过 2 个事件" and the skipped lines below it.
std::string importReport(const ImportPlan& plan);

// One item as a calendar server keeps it: a VCALENDAR holding its one VEVENT. The UID is
// the caller's (a local id is only unique within one database); `lastModified`
// ("YYYYMMDDTHHMMSSZ", may be empty) is what another machine orders a conflict by.
std::string reminderResource(const store::ReminderRecord& r, std::string_view uid,
                             std::string_view stamp, std::string_view lastModified);
// `lunarRule` false leaves out the RSCALE rule of a lunar anniversary, keeping its RDATEs,
// for servers that refuse RFC 7529 rules.
std::string anniversaryResource(const store::AnniversaryRecord& a, std::string_view uid,
                                std::string_view stamp, std::string_view lastModified,
                                cal::CalendarDay today, bool lunarRule = true);

enum class ResourceKind { Reminder, Anniversary, Other };

// What one server resource holds. Other is anything we do not own: a repeating event of
// another program, a task, an unreadable file; `why` says which.
struct ResourceItem {
    ResourceKind kind = ResourceKind::Other;
    store::ReminderRecord reminder;        // when kind is Reminder (id 0)
    store::AnniversaryRecord anniversary;  // when kind is Anniversary (id 0)
    std::string uid;
    std::optional<int64_t> lastModified;  // Unix seconds of LAST-MODIFIED (else DTSTAMP)
    std::string why;
};
ResourceItem readResource(std::string_view text, cal::CalendarDay today);

}  // namespace ics
