// Export writes through our writer; import reads through the bounded reader and checks every
// field before anything is planned, so a broken event is skipped and a broken file refused
// whole with the reason.
#include "ics/event_mapping.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <memory>

#include "calendar/calendar.h"
#include "calendar/range.h"
#include "ics/event_reading.h"
#include "ics/ics_writer.h"
#include "ics/time_values.h"
#include "store/compact_date.h"
#include "store/stored_text.h"

namespace ics {
namespace {

// 25569 days × 86400 = 2,209,161,600 seconds, subtracted to turn a count from 1899-12-30 into Unix
// seconds.
constexpr int64_t kUnixEpochSeconds = 25569LL * 86400;  // 1970-01-01 since 1899-12-30

// "YYYYMMDDTHHMMSS" (floating local time) of a compact date-time.
std::string localValue(int64_t compact) {
    // A compact value is the digits YYYYMMDDHHMMSS, e.g. 20240501083000 gives "20240501T083000";
    // any value not 14 digits long, zero or negative included, gives an empty string.
    std::string digits = std::to_string(compact);
    if (digits.size() != 14) return {};
    return digits.substr(0, 8) + "T" + digits.substr(8);
}

// The reminder's id and its written stamp form the file UID; an anniversary's holds only its id.
std::string fileUid(const store::ReminderRecord& r) {
    return "reminder-" + std::to_string(r.id) + "-" + std::to_string(r.txwdate) +
           std::string(kUidDomain);
}

std::string fileUid(const store::AnniversaryRecord& a) {
    return "anniversary-" + std::to_string(a.id) + std::string(kUidDomain);
}

// The head of an event: UID, DTSTAMP and, for a server copy, LAST-MODIFIED.
void writeHead(Writer& w, std::string_view uid, std::string_view stamp,
               std::string_view lastModified) {
    // Opens the VEVENT; the caller must close it. LAST-MODIFIED is omitted when empty, as in file
    // export.
    w.begin("VEVENT");
    w.line("UID", uid);
    w.line("DTSTAMP", stamp);
    if (!lastModified.empty()) w.line("LAST-MODIFIED", lastModified);
}

void writeReminder(Writer& w, const store::ReminderRecord& r, std::string_view uid,
                   std::string_view stamp, std::string_view lastModified) {
    const std::string start = localValue(r.txtodate);
    // Checked before writeHead, so a reminder without a usable start writes nothing rather than a
    // half-open event.
    if (start.empty()) return;
    const std::string title = store::toShownText(r.txcontent);
    writeHead(w, uid, stamp, lastModified);
    w.line("DTSTART", start);
    w.text("SUMMARY", title);
    // Only kinds 1 to 4 index kReminderKinds; the raw kind, written date, end date and done flag
    // travel in X- properties either way.
    if (r.txtype >= 1 && r.txtype <= 4) w.text("CATEGORIES", kReminderKinds[r.txtype - 1]);
    w.line("X-QORVEL-KIND", std::to_string(r.txtype));
    w.line("X-QORVEL-WRITTEN", std::to_string(r.txwdate));
    w.line("X-QORVEL-END", std::to_string(r.txenddate));
    w.line("X-QORVEL-DONE", std::to_string(r.txstatus));
    w.begin("VALARM");
    w.line("ACTION", "DISPLAY");
    // PT0S raises the alarm at the start time itself.
    w.line("TRIGGER", "PT0S");
    w.text("DESCRIPTION", title);
    w.end("VALARM");
    w.end("VEVENT");
}

// A Gregorian date repeats on DTSTART's month and day; 2-29 becomes the month's last day, so it
// falls on 2-28 in common years. A lunar date uses the Chinese calendar scale with "L" for a leap
// month: leap month 4, day 15 gives
// "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=4L;BYMONTHDAY=15;SKIP=BACKWARD", where SKIP=BACKWARD moves a
// missing day to the one before.
std::string yearlyRule(const cal::AnnualDate& d) {
    if (!d.lunar) {
        // The last day of February is 2-29 in leap years and 2-28 otherwise.
        if (d.month == 2 && d.day == 29) return "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1";
        return "FREQ=YEARLY";
    }
    return "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=" + std::to_string(d.month) + (d.leap ? "L" : "") +
           ";BYMONTHDAY=" + std::to_string(d.day) + ";SKIP=BACKWARD";
}

}  // namespace

// A Gregorian date asks for one occurrence from January 1 of this year and repeats by rule. A
// lunar date asks for lastYear − firstYear + 2 occurrences from January 1 of last year, both ends
// kept within the engine's range, then drops those past lastYear. With today in 2024 and horizon
// H, that is 2023 through 2024 + H, asking H + 3.
std::optional<AnniversaryDates> anniversaryDates(const store::AnniversaryRecord& a,
                                                 cal::CalendarDay today, LunarForm form) {
    const cal::AnnualDate date = annualDateOf(a);
    // A lunar date's days from last year through the horizon, within the engine's range.
    const int firstYear = date.lunar ? std::max(today.year - 1, cal::kFirstYear) : today.year;
    const int lastYear = std::min(today.year + kLunarHorizonYears, cal::kLastYear);
    const int count = date.lunar ? lastYear - firstYear + 2 : 1;
    std::vector<cal::Occurrence> days =
        cal::nextOccurrences(date, {firstYear, 1, 1}, count < 1 ? 1 : count);
    while (date.lunar && !days.empty() && days.back().day.year > lastYear) days.pop_back();
    // No occurrence means no dates, and writeAnniversary then writes no event.
    if (days.empty()) return std::nullopt;
    AnniversaryDates out;
    const cal::CalendarDay first = days.front().day;
    cal::CalendarDay next = first;
    cal::stepDay(next.year, next.month, next.day, true);
    out.dtstart = dateValue(first.year, first.month, first.day);
    out.dtend = dateValue(next.year, next.month, next.day);
    // A lunar date in the Dated form gets no RRULE, only the RDATE list; the Rscale form gets
    // both.
    if (!date.lunar || form == LunarForm::Rscale) out.rrule = yearlyRule(date);
    // Every occurrence after the first joins a comma-separated RDATE list; DTSTART already holds
    // the first.
    for (std::size_t i = 1; date.lunar && i < days.size(); ++i) {
        if (!out.rdates.empty()) out.rdates += ',';
        out.rdates += dateValue(days[i].day.year, days[i].day.month, days[i].day.day);
    }
    return out;
}

namespace {

void writeAnniversary(Writer& w, const store::AnniversaryRecord& a, std::string_view uid,
                      std::string_view stamp, std::string_view lastModified, cal::CalendarDay today,
                      LunarForm form) {
    const std::optional<AnniversaryDates> dates = anniversaryDates(a, today, form);
    if (!dates) return;
    const cal::AnnualDate date = annualDateOf(a);
    writeHead(w, uid, stamp, lastModified);
    w.line("DTSTART;VALUE=DATE", dates->dtstart);
    w.line("DTEND;VALUE=DATE", dates->dtend);
    if (!dates->rrule.empty()) w.line("RRULE", dates->rrule);
    if (!dates->rdates.empty()) w.line("RDATE;VALUE=DATE", dates->rdates);
    w.text("SUMMARY", a.jntitle);
    if (a.jntype >= 1 && a.jntype <= 3) w.text("CATEGORIES", kAnniversaryKinds[a.jntype - 1]);
    w.line("TRANSP", "TRANSPARENT");
    w.line("X-QORVEL-LUNAR", date.lunar ? "1" : "0");
    w.line("X-QORVEL-MONTH", std::to_string(a.jnmonth));
    w.line("X-QORVEL-DAY", std::to_string(a.jnday));
    w.line("X-QORVEL-LEAP", a.jnleap ? "1" : "0");
    w.line("X-QORVEL-KIND", std::to_string(a.jntype));
    w.line("X-QORVEL-AHEAD", std::to_string(a.jnahead));
    w.begin("VALARM");
    w.line("ACTION", "DISPLAY");
    // An alarm `jnahead` days ahead, e.g. 3 gives "-P3D"; zero or less rings at the start.
    w.line("TRIGGER", a.jnahead > 0 ? "-P" + std::to_string(a.jnahead) + "D" : "PT0S");
    w.text("DESCRIPTION", a.jntitle);
    w.end("VALARM");
    w.end("VEVENT");
}

// Opens the VCALENDAR; each caller writes its events and closes it.
void beginCalendar(Writer& w) {
    w.begin("VCALENDAR");
    w.line("VERSION", "2.0");
    w.line("PRODID", "-//Qorvel//Qorvel万年历 7.5//ZH");
    w.line("CALSCALE", "GREGORIAN");
}

}  // namespace

// A one-event calendar for one reminder; with no usable start it holds no VEVENT.
std::string reminderResource(const store::ReminderRecord& r, std::string_view uid,
                             std::string_view stamp, std::string_view lastModified) {
    std::string out;
    Writer w(out);
    beginCalendar(w);
    writeReminder(w, r, uid, stamp, lastModified);
    w.end("VCALENDAR");
    return out;
}

std::string anniversaryResource(const store::AnniversaryRecord& a, std::string_view uid,
                                std::string_view stamp, std::string_view lastModified,
                                cal::CalendarDay today, LunarForm form) {
    std::string out;
    Writer w(out);
    beginCalendar(w);
    writeAnniversary(w, a, uid, stamp, lastModified, today, form);
    w.end("VCALENDAR");
    return out;
}

// true maps to the Rscale form, false to Dated.
std::string anniversaryResource(const store::AnniversaryRecord& a, std::string_view uid,
                                std::string_view stamp, std::string_view lastModified,
                                cal::CalendarDay today, bool lunarRule) {
    return anniversaryResource(a, uid, stamp, lastModified, today,
                               lunarRule ? LunarForm::Rscale : LunarForm::Dated);
}

// Refuses unreadable text, a calendar with no VEVENT, or more than one VEVENT. The UID comes from
// the first event before the count is checked, so a refused resource still names its event. The
// time prefers LAST-MODIFIED, falls back to DTSTAMP, and takes only UTC values, converted to Unix
// seconds.
ResourceItem readResource(std::string_view text, cal::CalendarDay today, const ReadLimits& limits) {
    ResourceItem item;
    const Document doc = readCalendar(text, limits);
    if (doc.error != ReadError::None) {
        item.why = std::string(readErrorText(doc.error));
        return item;
    }
    const std::vector<const Component*> events = doc.root.children("VEVENT");
    if (events.empty()) {
        item.why = "没有事件";
        return item;
    }
    const Component& ev = *events.front();
    if (const Property* uid = ev.property("UID")) item.uid = unescapeText(uid->value);
    if (events.size() > 1) {
        item.why = "有例外日期的重复事件";
        return item;
    }
    for (std::string_view name : {"LAST-MODIFIED", "DTSTAMP"}) {
        const Property* p = ev.property(name);
        const auto t = p ? parseTime(p->value, false) : std::nullopt;
        if (t && t->utc) {
            item.lastModified = t->wallSeconds() - kUnixEpochSeconds;
            break;
        }
    }
    EventRead read = readEvent(doc.root, ev, today);
    item.kind = read.kind;
    item.why = std::move(read.why);
    item.reminder = std::move(read.reminder);
    item.anniversary = std::move(read.anniversary);
    item.readOnly = read.readOnly;
    item.readOnlyWhy = std::move(read.readOnlyWhy);
    return item;
}

cal::AnnualDate annualDateOf(const store::AnniversaryRecord& a) {
    // Any nonzero `jnlunar` counts as lunar, and the leap flag counts only for a lunar date.
    return {a.jnlunar != 0, a.jnmonth, a.jnday, a.jnlunar != 0 && a.jnleap != 0};
}

// File export uses fileUid UIDs, no LAST-MODIFIED, and the Dated form, so lunar anniversaries go
// out as explicit RDATE lists.
std::string exportEvents(const std::vector<store::ReminderRecord>& reminders,
                         const std::vector<store::AnniversaryRecord>& anniversaries,
                         std::string_view stamp, cal::CalendarDay today) {
    std::string out;
    Writer w(out);
    beginCalendar(w);
    for (const store::ReminderRecord& r : reminders) writeReminder(w, r, fileUid(r), stamp, {});
    for (const store::AnniversaryRecord& a : anniversaries)
        writeAnniversary(w, a, fileUid(a), stamp, {}, today, LunarForm::Dated);
    w.end("VCALENDAR");
    return out;
}

ImportResult planImport(std::string_view text, cal::CalendarDay today) {
    ImportResult result;
    ReadLimits limits;
    limits.maxBytes = kMaxImportBytes;
    // Components are capped at four times the event cap. The event count is checked before any
    // event is read, and too many refuses the file whole.
    limits.maxComponents = 4 * kMaxImportEvents;
    const Document doc = readCalendar(text, limits);
    if (doc.error != ReadError::None) {
        result.error = std::string(readErrorText(doc.error));
        // The line number is appended only when the reader reports one above zero.
        if (doc.errorLine > 0) result.error += "（第 " + std::to_string(doc.errorLine) + " 行）";
        return result;
    }
    const std::vector<const Component*> events = doc.root.children("VEVENT");
    if (events.size() > static_cast<std::size_t>(kMaxImportEvents)) {
        result.error = "文件中的事件太多（最多 " + std::to_string(kMaxImportEvents) + " 个）";
        return result;
    }
    ImportPlan plan;
    int index = 0;
    for (const Component* ev : events) {
        ++index;
        const Property* summary = ev->property("SUMMARY");
        std::string name = summary ? unescapeText(summary->value) : std::string();
        // Long summaries are cut to 60 bytes plus "…", used only in the label of skip messages.
        if (name.size() > 60) name = name.substr(0, 60) + "…";
        const std::string label = "第" + std::to_string(index) + "个事件" +
                                  (name.empty() ? "" : "「" + name + "」") + "：";
        const Property* uidProp = ev->property("UID");
        const std::string uid = uidProp ? unescapeText(uidProp->value) : std::string();
        // An event with RECURRENCE-ID is skipped before it is read.
        if (ev->property("RECURRENCE-ID")) {
            plan.skipped.push_back(label + "重复事件中改动过的一次，无法单独表示");
            continue;
        }
        EventRead read = readEvent(doc.root, *ev, today);
        if (read.kind == ResourceKind::Other) {
            plan.skipped.push_back(label + read.why);
            continue;
        }
        if (read.readOnly) {
            plan.skipped.push_back(label + read.readOnlyWhy);
            continue;
        }
        if (read.kind == ResourceKind::Reminder) {
            // The description rides below the title: a reminder has one text.
            const std::string title = store::toShownText(read.reminder.txcontent);
            // The description is added on a second line only when it is non-empty, differs from
            // the title, and `read.ours` is false.
            if (!read.description.empty() && read.description != title && !read.ours)
                read.reminder.txcontent = store::toStoredText(title + "\n" + read.description);
            plan.reminders.push_back(std::move(read.reminder));
            // UIDs sit at the same index as their records; a missing UID is stored as an empty
            // string.
            plan.reminderUids.push_back(uid);
        } else {
            plan.anniversaries.push_back(std::move(read.anniversary));
            plan.anniversaryUids.push_back(uid);
        }
    }
    result.plan = std::move(plan);
    return result;
}

}  // namespace ics
