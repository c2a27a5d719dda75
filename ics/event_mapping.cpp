// Export writes through our writer; import reads through libical and checks every field
// before anything is planned, so a broken event is skipped and a broken file refused whole.
#include "ics/event_mapping.h"

#include <libical/ical.h>

#include <array>
#include <charconv>
#include <ctime>
#include <memory>

#include "calendar/calendar.h"
#include "ics/ics_writer.h"
#include "store/compact_date.h"
#include "store/data_store.h"
#include "store/stored_text.h"

namespace ics {
namespace {

constexpr std::string_view kUidDomain = "@qorvel-wnl";
constexpr std::array<std::string_view, 4> kReminderKinds = {"生日", "事务", "商务", "节日"};
constexpr std::array<std::string_view, 3> kAnniversaryKinds = {"生日", "纪念日", "节日"};
constexpr std::size_t kMaxTitleBytes = 4000;
constexpr int kAllDayHour = 9;  // an all-day event becomes a reminder at 09:00

// "YYYYMMDDTHHMMSS" (floating local time) of a compact date-time.
std::string localValue(int64_t compact) {
    std::string digits = std::to_string(compact);
    if (digits.size() != 14) return {};
    return digits.substr(0, 8) + "T" + digits.substr(8);
}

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
    w.begin("VEVENT");
    w.line("UID", uid);
    w.line("DTSTAMP", stamp);
    if (!lastModified.empty()) w.line("LAST-MODIFIED", lastModified);
}

void writeReminder(Writer& w, const store::ReminderRecord& r, std::string_view uid,
                   std::string_view stamp, std::string_view lastModified) {
    const std::string start = localValue(r.txtodate);
    if (start.empty()) return;
    const std::string title = store::toShownText(r.txcontent);
    writeHead(w, uid, stamp, lastModified);
    w.line("DTSTART", start);
    w.text("SUMMARY", title);
    if (r.txtype >= 1 && r.txtype <= 4) w.text("CATEGORIES", kReminderKinds[r.txtype - 1]);
    w.line("X-QORVEL-KIND", std::to_string(r.txtype));
    w.line("X-QORVEL-WRITTEN", std::to_string(r.txwdate));
    w.line("X-QORVEL-END", std::to_string(r.txenddate));
    w.line("X-QORVEL-DONE", std::to_string(r.txstatus));
    w.begin("VALARM");
    w.line("ACTION", "DISPLAY");
    w.line("TRIGGER", "PT0S");
    w.text("DESCRIPTION", title);
    w.end("VALARM");
    w.end("VEVENT");
}

std::string yearlyRule(const cal::AnnualDate& d) {
    if (!d.lunar) {
        // The last day of February is 2-29 in leap years and 2-28 otherwise.
        if (d.month == 2 && d.day == 29) return "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1";
        return "FREQ=YEARLY";
    }
    return "RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=" + std::to_string(d.month) + (d.leap ? "L" : "") +
           ";BYMONTHDAY=" + std::to_string(d.day) + ";SKIP=BACKWARD";
}

void writeAnniversary(Writer& w, const store::AnniversaryRecord& a, std::string_view uid,
                      std::string_view stamp, std::string_view lastModified, cal::CalendarDay today,
                      bool lunarRule = true) {
    const cal::AnnualDate date = annualDateOf(a);
    const int count = date.lunar ? kLastExpandedYear - today.year + 2 : 1;
    std::vector<cal::Occurrence> days =
        cal::nextOccurrences(date, {today.year, 1, 1}, count < 1 ? 1 : count);
    // The lunar table now runs past the horizon: the RDATEs stop at it, not at the table's end.
    while (date.lunar && days.size() > 1 && days.back().day.year > kLastExpandedYear)
        days.pop_back();
    if (days.empty()) return;
    const cal::CalendarDay first = days.front().day;
    cal::CalendarDay next = first;
    cal::stepDay(next.year, next.month, next.day, true);
    writeHead(w, uid, stamp, lastModified);
    w.line("DTSTART;VALUE=DATE", dateValue(first.year, first.month, first.day));
    w.line("DTEND;VALUE=DATE", dateValue(next.year, next.month, next.day));
    if (!date.lunar || lunarRule) w.line("RRULE", yearlyRule(date));
    if (date.lunar && days.size() > 1) {
        std::string rdates;
        for (std::size_t i = 1; i < days.size(); ++i) {
            if (!rdates.empty()) rdates += ',';
            rdates += dateValue(days[i].day.year, days[i].day.month, days[i].day.day);
        }
        w.line("RDATE;VALUE=DATE", rdates);
    }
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
    w.line("TRIGGER", a.jnahead > 0 ? "-P" + std::to_string(a.jnahead) + "D" : "PT0S");
    w.text("DESCRIPTION", a.jntitle);
    w.end("VALARM");
    w.end("VEVENT");
}

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

using CalendarRoot = std::unique_ptr<icalcomponent, ComponentFree>;

// The text as a VCALENDAR through libical; null for anything else.
CalendarRoot parseCalendar(std::string_view text) {
    const std::string copy(text);
    CalendarRoot root(icalparser_parse_string(copy.c_str()));
    if (root && icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) root.reset();
    return root;
}

// The value of an X- property as an integer, when present and wholly numeric.
std::optional<int64_t> xNumber(icalcomponent* ev, std::string_view name) {
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
        const char* n = icalproperty_get_x_name(p);
        if (!n || name != n) continue;
        const char* v = icalproperty_get_x(p);
        if (!v) return std::nullopt;
        const std::string_view text(v);
        int64_t out = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

bool hasX(icalcomponent* ev, std::string_view name) {
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
        if (const char* n = icalproperty_get_x_name(p); n && name == n) return true;
    return false;
}

int kindFromCategories(icalcomponent* ev) {
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_CATEGORIES_PROPERTY)) {
        const char* c = icalproperty_get_categories(p);
        for (std::size_t i = 0; c && i < kReminderKinds.size(); ++i)
            if (kReminderKinds[i] == c) return static_cast<int>(i + 1);
    }
    return 2;  // 事务
}

bool validCompactDate(int64_t v) {
    cal::DateTime t;
    return store::fromCompactDate(v, t);
}

// One event as an anniversary; the reason when it cannot be one.
std::optional<std::string> readAnniversary(icalcomponent* ev, std::string title,
                                           store::AnniversaryRecord& out) {
    const auto number = [ev](std::string_view n) { return xNumber(ev, n).value_or(-1); };
    const int64_t lunar = number("X-QORVEL-LUNAR"), month = number("X-QORVEL-MONTH"),
                  day = number("X-QORVEL-DAY"), leap = number("X-QORVEL-LEAP"),
                  kind = xNumber(ev, "X-QORVEL-KIND").value_or(1),
                  ahead = xNumber(ev, "X-QORVEL-AHEAD").value_or(0);
    if (lunar < 0 || lunar > 1 || leap < 0 || leap > 1 || month < 1 || month > 12 || day < 1 ||
        day > 31 || kind < 1 || kind > 3 || ahead < 0 || ahead > 366)
        return "纪念日的日期不完整";
    out.jntitle = std::move(title);
    out.jnlunar = static_cast<int16_t>(lunar);
    out.jnmonth = static_cast<int16_t>(month);
    out.jnday = static_cast<int16_t>(day);
    out.jnleap = static_cast<int16_t>(leap);
    out.jntype = static_cast<int16_t>(kind);
    out.jnahead = static_cast<int16_t>(ahead);
    if (!cal::isValidAnnualDate(annualDateOf(out))) return "纪念日的日期不存在";
    return std::nullopt;
}

std::optional<std::string> readReminder(icalcomponent* ev, const std::string& title,
                                        cal::CalendarDay today, store::ReminderRecord& out) {
    icaltimetype start = icalcomponent_get_dtstart(ev);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return "没有开始时间";
    int y = start.year, mo = start.month, d = start.day, h = start.hour, mi = start.minute,
        s = start.second;
    if (start.is_date) {
        h = kAllDayHour;
        mi = s = 0;
    } else if (icaltime_is_utc(start) || start.zone) {
        // A fixed instant: shown at the local time of this machine.
        const std::time_t t = icaltime_as_timet_with_zone(start, start.zone);
        std::tm tm{};
        if (!localtime_r(&t, &tm)) return "开始时间无效";
        y = tm.tm_year + 1900;
        mo = tm.tm_mon + 1;
        d = tm.tm_mday;
        h = tm.tm_hour;
        mi = tm.tm_min;
        s = tm.tm_sec;
    }
    cal::DateTime moment;
    if (!cal::tryMakeDateTime(y, mo, d, h, mi, s, moment)) return "开始时间无效";
    out.txtodate = store::compactDateTime(moment);
    out.txcontent = store::toStoredText(title);
    const int64_t kind = xNumber(ev, "X-QORVEL-KIND").value_or(0);
    out.txtype = static_cast<int16_t>(kind >= 1 && kind <= 4 ? kind : kindFromCategories(ev));
    const int64_t written = xNumber(ev, "X-QORVEL-WRITTEN").value_or(0);
    out.txwdate = validCompactDate(written)
                      ? static_cast<int32_t>(written)
                      : static_cast<int32_t>(today.year * 10000 + today.month * 100 + today.day);
    const int64_t end = xNumber(ev, "X-QORVEL-END").value_or(0);
    if (validCompactDate(end)) {
        out.txenddate = static_cast<int32_t>(end);
    } else {
        // By default the reminder lapses after its own day.
        out.txenddate = store::compactDate(cal::addDays(cal::dateOnly(moment), 1));
    }
    out.txstatus = xNumber(ev, "X-QORVEL-DONE").value_or(0) == 1 ? 1 : 0;
    return std::nullopt;
}

enum class EventKind { Reminder, Anniversary, Other };

// One VEVENT as a reminder or an anniversary; Other with the reason when it is neither.
EventKind readEvent(icalcomponent* ev, cal::CalendarDay today, store::ReminderRecord& r,
                    store::AnniversaryRecord& a, std::string& why) {
    if (icalcomponent_count_errors(ev) > 0) {
        why = "格式有误";
        return EventKind::Other;
    }
    const char* summary = icalcomponent_get_summary(ev);
    std::string title = summary ? summary : "";
    if (title.find_first_not_of(" \t\r\n") == std::string::npos) {
        why = "没有标题";
        return EventKind::Other;
    }
    if (title.size() > kMaxTitleBytes) {
        why = "标题太长";
        return EventKind::Other;
    }
    if (hasX(ev, "X-QORVEL-LUNAR")) {
        if (auto reason = readAnniversary(ev, std::move(title), a)) {
            why = *reason;
            return EventKind::Other;
        }
        return EventKind::Anniversary;
    }
    if (auto reason = readReminder(ev, title, today, r)) {
        why = *reason;
        return EventKind::Other;
    }
    return EventKind::Reminder;
}

void beginCalendar(Writer& w) {
    w.begin("VCALENDAR");
    w.line("VERSION", "2.0");
    w.line("PRODID", "-//Qorvel//Qorvel万年历 7.5//ZH");
    w.line("CALSCALE", "GREGORIAN");
}

// Seconds since 1970 of a UTC or floating-as-UTC time.
std::optional<int64_t> unixOf(icaltimetype t) {
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
    return static_cast<int64_t>(icaltime_as_timet_with_zone(t, t.zone ? t.zone : nullptr));
}

}  // namespace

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
                                cal::CalendarDay today, bool lunarRule) {
    std::string out;
    Writer w(out);
    beginCalendar(w);
    writeAnniversary(w, a, uid, stamp, lastModified, today, lunarRule);
    w.end("VCALENDAR");
    return out;
}

ResourceItem readResource(std::string_view text, cal::CalendarDay today) {
    ResourceItem item;
    if (text.size() > kMaxImportBytes || text.find('\0') != std::string_view::npos) {
        item.why = "这不是 iCalendar 日历文件";
        return item;
    }
    const CalendarRoot root = parseCalendar(text);
    if (!root) {
        item.why = "这不是 iCalendar 日历文件";
        return item;
    }
    icalcomponent* ev = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    if (ev == nullptr) {
        item.why = "没有事件";
        return item;
    }
    if (const char* uid = icalcomponent_get_uid(ev)) item.uid = uid;
    if (icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT) != nullptr) {
        item.why = "有例外日期的重复事件";
        return item;
    }
    if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_LASTMODIFIED_PROPERTY))
        item.lastModified = unixOf(icalproperty_get_lastmodified(p));
    if (!item.lastModified)
        if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DTSTAMP_PROPERTY))
            item.lastModified = unixOf(icalproperty_get_dtstamp(p));
    // A repeating event of another program has no place among the one-time reminders.
    const bool repeats = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) != nullptr ||
                         icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY) != nullptr;
    if (repeats && !hasX(ev, "X-QORVEL-LUNAR")) {
        item.why = "重复的事件";
        return item;
    }
    switch (readEvent(ev, today, item.reminder, item.anniversary, item.why)) {
        case EventKind::Reminder:
            item.kind = ResourceKind::Reminder;
            break;
        case EventKind::Anniversary:
            item.kind = ResourceKind::Anniversary;
            break;
        case EventKind::Other:
            break;
    }
    return item;
}

cal::AnnualDate annualDateOf(const store::AnniversaryRecord& a) {
    return {a.jnlunar != 0, a.jnmonth, a.jnday, a.jnlunar != 0 && a.jnleap != 0};
}

std::string exportEvents(const std::vector<store::ReminderRecord>& reminders,
                         const std::vector<store::AnniversaryRecord>& anniversaries,
                         std::string_view stamp, cal::CalendarDay today) {
    std::string out;
    Writer w(out);
    beginCalendar(w);
    for (const store::ReminderRecord& r : reminders) writeReminder(w, r, fileUid(r), stamp, {});
    for (const store::AnniversaryRecord& a : anniversaries)
        writeAnniversary(w, a, fileUid(a), stamp, {}, today);
    w.end("VCALENDAR");
    return out;
}

ImportResult planImport(std::string_view text, cal::CalendarDay today) {
    ImportResult result;
    if (text.size() > kMaxImportBytes) {
        result.error = "文件太大，不像是日历文件";
        return result;
    }
    if (text.find('\0') != std::string_view::npos) {
        result.error = "这不是 iCalendar 日历文件";
        return result;
    }
    const CalendarRoot root = parseCalendar(text);
    if (!root) {
        result.error = "这不是 iCalendar 日历文件";
        return result;
    }
    if (icalcomponent_count_components(root.get(), ICAL_VEVENT_COMPONENT) > kMaxImportEvents) {
        result.error = "文件中的事件太多（最多 " + std::to_string(kMaxImportEvents) + " 个）";
        return result;
    }
    ImportPlan plan;
    int index = 0;
    std::string why;
    for (icalcomponent* ev = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
         ev; ev = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        ++index;
        store::ReminderRecord r;
        store::AnniversaryRecord a;
        switch (readEvent(ev, today, r, a, why)) {
            case EventKind::Reminder:
                plan.reminders.push_back(std::move(r));
                break;
            case EventKind::Anniversary:
                plan.anniversaries.push_back(std::move(a));
                break;
            case EventKind::Other:
                plan.skipped.push_back("第" + std::to_string(index) + "个事件：" + why);
                break;
        }
    }
    result.plan = std::move(plan);
    return result;
}

bool applyImport(const ImportPlan& plan, const store::AppPaths& paths) {
    store::DataStore db(paths);
    if (!db.openDatabase() || !db.createTables()) return false;
    return db.runInTransaction([&] {
        for (const store::ReminderRecord& r : plan.reminders)
            if (db.insertReminder(r) != 1) return false;
        for (const store::AnniversaryRecord& a : plan.anniversaries)
            if (db.insertAnniversary(a) != 1) return false;
        return true;
    }) == 1;
}

std::string importReport(const ImportPlan& plan) {
    std::string s = "导入 " + std::to_string(plan.reminders.size()) + " 个提醒、" +
                    std::to_string(plan.anniversaries.size()) + " 个纪念日，跳过 " +
                    std::to_string(plan.skipped.size()) + " 个事件";
    for (const std::string& line : plan.skipped) s += "\n" + line;
    return s;
}

}  // namespace ics
