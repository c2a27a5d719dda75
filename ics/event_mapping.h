// Reminders and anniversaries as iCalendar events, both ways. A reminder is a VEVENT at its
// moment with a VALARM; an anniversary a yearly all-day VEVENT: RRULE:FREQ=YEARLY for a
// Gregorian date, its dated days as RDATEs over a rolling horizon for a lunar one (the RFC 7529
// RSCALE rule only on request, since many clients refuse it). Reading goes through the
// bounded reader (ics/reader.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary.h"
#include "ics/reader.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace ics {

// How a lunar anniversary is sent. Dated: its days as RDATEs from last year through the next
// kLunarHorizonYears (clipped to the engine's range), plus the X- properties, which every
// client reads. Rscale: the RFC 7529 rule as well, for clients that ask for it.
enum class LunarForm : unsigned char { Dated, Rscale };
inline constexpr int kLunarHorizonYears = 30;
// Larger files are refused before parsing.
inline constexpr std::size_t kMaxImportBytes = 8u << 20;
inline constexpr int kMaxImportEvents = 10000;

cal::AnnualDate annualDateOf(const store::AnniversaryRecord& a);

// A whole VCALENDAR of the reminders and anniversaries. `stamp` is the DTSTAMP
// ("YYYYMMDDTHHMMSSZ"); `today` chooses the first year of an anniversary's events.
std::string exportEvents(const std::vector<store::ReminderRecord>& reminders,
                         const std::vector<store::AnniversaryRecord>& anniversaries,
                         std::string_view stamp, cal::CalendarDay today,
                         LunarForm form = LunarForm::Dated);

// What an import found: rows to add or update (each with its event's UID, empty when it had
// none), and a line for each event left out.
struct ImportPlan {
    std::vector<store::ReminderRecord> reminders;
    std::vector<std::string> reminderUids;
    std::vector<store::AnniversaryRecord> anniversaries;
    std::vector<std::string> anniversaryUids;
    std::vector<std::string> skipped;  // "第3个事件「周会」：重复规则无法表示…"
};

// Reads a file's text. A file that is not iCalendar, too large, too deep, or holds too many
// events gives the error text and no plan. `today` is the written date of the new reminders.
struct ImportResult {
    std::optional<ImportPlan> plan;
    std::string error;
};
ImportResult planImport(std::string_view text, cal::CalendarDay today);

struct ImportCounts {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
};

// Applies a plan in one transaction: all of it or, on any failure, nothing. An event seen
// before (its UID kept in a table of imported UIDs, or one of our own export's UIDs naming
// its row) updates that row instead of adding a second; a confirmed reminder stays confirmed.
std::optional<ImportCounts> applyImport(const ImportPlan& plan, const store::AppPaths& paths);

// "导入 3 个、更新 1 个、未变 2 个，跳过 2 个事件" and the skipped lines below it.
std::string importReport(const ImportPlan& plan, const ImportCounts& counts);

// One item as a calendar server keeps it: a VCALENDAR holding its one VEVENT. The UID is
// the caller's (a local id is only unique within one database); `lastModified`
// ("YYYYMMDDTHHMMSSZ", may be empty) is what another machine orders a conflict by.
std::string reminderResource(const store::ReminderRecord& r, std::string_view uid,
                             std::string_view stamp, std::string_view lastModified);
std::string anniversaryResource(const store::AnniversaryRecord& a, std::string_view uid,
                                std::string_view stamp, std::string_view lastModified,
                                cal::CalendarDay today, LunarForm form = LunarForm::Dated);
// The older spelling: `lunarRule` true is LunarForm::Rscale.
std::string anniversaryResource(const store::AnniversaryRecord& a, std::string_view uid,
                                std::string_view stamp, std::string_view lastModified,
                                cal::CalendarDay today, bool lunarRule);

// The server's text of an item edited for a changed local record: only the properties the
// program maps (SUMMARY, DTSTART/DTEND, CATEGORIES, X-QORVEL-*, LAST-MODIFIED, DTSTAMP, the
// alarm's trigger or ACKNOWLEDGED) change; every other line stays byte for byte. Nothing when
// the text cannot be read, holds no event of the record's kind, or is read-only.
std::optional<std::string> updateReminderResource(std::string_view serverText,
                                                  const store::ReminderRecord& r,
                                                  std::string_view stamp,
                                                  std::string_view lastModified);
std::optional<std::string> updateAnniversaryResource(
    std::string_view serverText, const store::AnniversaryRecord& a, std::string_view stamp,
    std::string_view lastModified, cal::CalendarDay today, LunarForm form = LunarForm::Dated);
// Whether our lunar anniversary on the server lists its dated days for another horizon than
// `today`'s: once a year has turned, the item is rewritten although nothing else changed, so
// clients that read only the dates never run out of them.
[[nodiscard]] bool lunarHorizonMoved(std::string_view serverText, const store::AnniversaryRecord& a,
                                     cal::CalendarDay today, LunarForm form = LunarForm::Dated);

// A server resource is of the kinds our rows are; Other is one we do not own.
using ResourceKind = store::ItemKind;

// What one server resource holds. Other is anything we do not own: a repeating event of
// another program, a task, an unreadable file; `why` says which.
struct ResourceItem {
    ResourceKind kind = ResourceKind::Other;
    store::ReminderRecord reminder;        // when kind is Reminder (id 0)
    store::AnniversaryRecord anniversary;  // when kind is Anniversary (id 0)
    std::string uid;
    std::optional<int64_t> lastModified;  // Unix seconds of LAST-MODIFIED (else DTSTAMP)
    std::string why;
    // An event the program cannot write back exactly (a year before 1000, a repeating rule not
    // ours, an unknown time zone): shown, never written; readOnlyWhy says why.
    bool readOnly = false;
    std::string readOnlyWhy;
};
ResourceItem readResource(std::string_view text, cal::CalendarDay today,
                          const ReadLimits& limits = {});

}  // namespace ics
