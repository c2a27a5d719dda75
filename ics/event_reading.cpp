// Standard properties win: DTSTART, RRULE and the alarm's TRIGGER say when; the X-QORVEL-*
// properties only add what they cannot say (the lunar date of a dated form, the kind, the
// written and end dates). An event that could not be written back exactly is read-only.
#include "ics/event_reading.h"

#include <array>
#include <charconv>

#include "calendar/calendar.h"
#include "calendar/lunar.h"
#include "calendar/range.h"
#include "ics/time_values.h"
#include "store/compact_date.h"
#include "store/stored_text.h"

namespace ics {
namespace {

// Titles longer than this many bytes, after unescaping, are refused by readEvent with "标题太长".
constexpr std::size_t kMaxTitleBytes = 4000;
constexpr int64_t kDay = 86400;
// A start or reminder moment in a year below this is still read, but the event is marked
// read-only.
constexpr int kFirstWritableYear = 1000;

// Walks every CATEGORIES property and splits each on commas, unescaping each item. It returns the
// 1-based index of the first item that equals one of `kinds`; for example, "家庭,商务" against
// kReminderKinds gives 3. When no item matches, the result is `fallback`.
template <std::size_t N>
int kindFromCategories(const Component& ev, const std::array<std::string_view, N>& kinds,
                       int fallback) {
    for (const Property* p : ev.all("CATEGORIES")) {
        std::string_view list = p->value;
        while (!list.empty()) {
            const std::size_t comma = list.find(',');
            const std::string one = unescapeText(list.substr(0, comma));
            for (std::size_t i = 0; i < N; ++i)
                if (kinds[i] == one) return static_cast<int>(i + 1);
            list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        }
    }
    return fallback;
}

// The parts of an RRULE, in order; nothing when a part has no '='.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> ruleParts(
    std::string_view rule) {
    std::vector<std::pair<std::string_view, std::string_view>> parts;
    // At most 16 parts are taken. Any rule text still left after that makes the whole rule refused
    // at the check below.
    while (!rule.empty() && parts.size() < 16) {
        const std::size_t semi = rule.find(';');
        const std::string_view part = rule.substr(0, semi);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        parts.emplace_back(part.substr(0, eq), part.substr(eq + 1));
        rule = semi == std::string_view::npos ? std::string_view{} : rule.substr(semi + 1);
    }
    if (!rule.empty()) return std::nullopt;
    return parts;
}

// Accepts only when the whole string is a decimal int, so "12x" and "" give nothing. A leading '-'
// is allowed, which lets BYMONTHDAY=-1 through.
std::optional<int> smallNumber(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The yearly date an RRULE on an all-day DTSTART names, or nothing when the rule says more
// than "every year on this day" (an interval, a count, an end, other days).
std::optional<cal::AnnualDate> yearlyDate(std::string_view rule, const TimeValue& start) {
    const auto parts = ruleParts(rule);
    if (!parts) return std::nullopt;
    bool yearly = false, chinese = false;
    std::optional<int> month, day;
    bool leap = false;
    for (const auto& [key, value] : *parts) {
        if (key == "FREQ") {
            yearly = value == "YEARLY";
        } else if (key == "RSCALE") {
            // Any other calendar scale makes the rule unrepresentable.
            if (value != "CHINESE" && value != "GREGORIAN") return std::nullopt;
            chinese = value == "CHINESE";
        } else if (key == "BYMONTH") {
            std::string_view m = value;
            // A trailing 'L' marks a leap month, so "4L" reads as month 4 with leap set.
            if (!m.empty() && m.back() == 'L') {
                leap = true;
                m.remove_suffix(1);
            }
            month = smallNumber(m);
            if (!month) return std::nullopt;
        } else if (key == "BYMONTHDAY") {
            day = smallNumber(value);
            if (!day) return std::nullopt;
        } else if (key == "INTERVAL") {
            if (value != "1") return std::nullopt;
        } else if (key != "WKST" && key != "SKIP") {
            return std::nullopt;
        }
    }
    if (!yearly) return std::nullopt;
    // A Chinese rule takes its month and day from the rule itself, not from DTSTART, and both must
    // be present.
    if (chinese) {
        if (!month || !day) return std::nullopt;
        const cal::AnnualDate d{true, *month, *day, leap};
        return cal::isValidAnnualDate(d) ? std::optional(d) : std::nullopt;
    }
    // A leap month only has meaning in the Chinese scale.
    if (leap) return std::nullopt;
    if (month && *month != start.month) return std::nullopt;
    // A last-day-of-month rule on a start of Feb 28 or 29 is read as Feb 29. For example, DTSTART
    // 20230228 with BYMONTHDAY=-1 yields the annual date 2/29.
    if (day && *day == -1 && start.month == 2 && start.day >= 28)
        return cal::AnnualDate{false, 2, 29, false};
    // Otherwise the yearly date is DTSTART's own month and day, and any BYMONTH or BYMONTHDAY must
    // agree with it.
    if (day && *day != start.day) return std::nullopt;
    return cal::AnnualDate{false, start.month, start.day, false};
}

// Returns seconds on this machine's wall clock. Dates and floating times are kept as written, UTC
// times go through utcToLocal, and a TZID time goes through the offset zoneOffset finds in `root`.
std::optional<int64_t> wallToLocal(const Component& root, const TimeValue& t, EventRead& out) {
    if (t.isDate || (!t.utc && t.tzid.empty())) return t.wallSeconds();
    if (t.utc) return utcToLocal(t.wallSeconds());
    const auto offset = zoneOffset(root, t.tzid, t.wallSeconds());
    if (!offset) {
        out.readOnly = true;
        out.readOnlyWhy = "未知的时区 " + t.tzid;
        return t.wallSeconds();  // shown at its own wall clock
    }
    // Wall time minus the zone's offset gives UTC; for example, 09:00 at +08:00 is 01:00 UTC
    // before it is turned local.
    return utcToLocal(t.wallSeconds() - *offset);
}

std::optional<std::string> readReminder(const Component& root, const Component& ev,
                                        cal::CalendarDay today, EventRead& out) {
    const Property* dtstart = ev.property("DTSTART");
    const auto start = dtstart ? timeOf(*dtstart) : std::nullopt;
    if (!start) return "没有开始时间";
    auto startLocal = wallToLocal(root, *start, out);
    if (!startLocal) return "开始时间无效";
    // An all-day start becomes a reminder at kAllDayHour on that day.
    if (start->isDate) *startLocal += int64_t{kAllDayHour} * 3600;
    // The end, for a trigger related to it.
    std::optional<int64_t> endLocal;
    if (const Property* dtend = ev.property("DTEND"))
        if (const auto end = timeOf(*dtend)) {
            endLocal = wallToLocal(root, *end, out);
            if (endLocal && end->isDate) *endLocal += int64_t{kAllDayHour} * 3600;
        }
    // The end comes from DTEND first, then from DURATION added to the start. Failing both, it is
    // the start plus one day for an all-day event, or the start itself otherwise.
    if (!endLocal)
        if (const Property* dur = ev.property("DURATION"))
            if (const auto d = parseDuration(dur->value)) endLocal = *startLocal + *d;
    if (!endLocal) endLocal = *startLocal + (start->isDate ? kDay : 0);

    // Without an alarm trigger, the reminder fires at the start.
    int64_t moment = *startLocal;
    bool acknowledged = false;
    if (const std::vector<const Component*> alarms = ev.children("VALARM"); !alarms.empty()) {
        const Component& alarm = *alarms.front();
        // An ACKNOWLEDGED on the first alarm counts as done when txstatus is set below.
        acknowledged = alarm.property("ACKNOWLEDGED") != nullptr;
        if (const Property* trigger = alarm.property("TRIGGER")) {
            const Parameter* type = trigger->parameter("VALUE");
            const Parameter* related = trigger->parameter("RELATED");
            // An absolute trigger must be in UTC. A relative one is added to the start, or to the
            // end when RELATED=END; for example, -PT15M on a 09:00 start gives 08:45.
            if (type && !type->values.empty() && type->values.front() == "DATE-TIME") {
                const auto at = parseTime(trigger->value, false);
                if (!at || !at->utc) return "提醒时间无效";
                const auto local = utcToLocal(at->wallSeconds());
                if (!local) return "提醒时间无效";
                moment = *local;
            } else {
                const auto offset = parseDuration(trigger->value);
                if (!offset) return "提醒时间无效";
                const bool fromEnd =
                    related && !related->values.empty() && related->values.front() == "END";
                moment = (fromEnd ? *endLocal : *startLocal) + *offset;
            }
        }
    }
    if (!isValidWall(moment)) return "提醒时间无效";
    // This is floor division, so negative moments round down: moment -1 gives day -1 and rest
    // 86399.
    const int64_t day = moment >= 0 ? moment / kDay : -((-moment + kDay - 1) / kDay);
    const int64_t rest = moment - day * kDay;
    const cal::CivilTime c = cal::civil(cal::DateTime{static_cast<double>(day)});
    // Either the reminder moment or the event's own start falling before year 1000 makes the event
    // read-only.
    if (c.year < kFirstWritableYear || start->year < kFirstWritableYear) {
        out.readOnly = true;
        out.readOnlyWhy = "年份早于 1000 年";
    }
    cal::DateTime when;
    if (!cal::tryMakeDateTime(c.year, c.month, c.day, static_cast<int>(rest / 3600),
                              static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60), when))
        return "开始时间无效";
    store::ReminderRecord& r = out.reminder;
    r.txtodate = store::compactDateTime(when);
    // A kind of 1 to 4 in X-QORVEL-KIND wins. Otherwise the kind comes from CATEGORIES, defaulting
    // to 2.
    const int64_t kind = numberOf(ev, "X-QORVEL-KIND").value_or(0);
    r.txtype = static_cast<int16_t>(
        kind >= 1 && kind <= 4 ? kind : kindFromCategories(ev, kReminderKinds, 2));
    cal::DateTime check;
    const int64_t written = numberOf(ev, "X-QORVEL-WRITTEN").value_or(0);
    std::optional<TimeValue> created;
    if (const Property* p = ev.property("CREATED")) created = parseTime(p->value, false);
    // The written date comes from X-QORVEL-WRITTEN when it is a valid compact date, else from
    // CREATED's calendar date, else from `today`.
    if (store::fromCompactDate(written, check))
        r.txwdate = static_cast<int32_t>(written);
    else if (created)
        r.txwdate = created->year * 10000 + created->month * 100 + created->day;
    else
        r.txwdate = today.year * 10000 + today.month * 100 + today.day;
    const int64_t end = numberOf(ev, "X-QORVEL-END").value_or(0);
    // Without a valid X-QORVEL-END, the end date is the day after the reminder's moment.
    r.txenddate = store::fromCompactDate(end, check)
                      ? static_cast<int32_t>(end)
                      : store::compactDate(cal::addDays(cal::dateOnly(when), 1));
    // The reminder is done when X-QORVEL-DONE is 1 or the alarm was acknowledged.
    r.txstatus = numberOf(ev, "X-QORVEL-DONE").value_or(0) == 1 || acknowledged ? 1 : 0;
    return std::nullopt;
}

std::optional<std::string> readAnniversary(const Component& ev, const TimeValue& start,
                                           const std::optional<cal::AnnualDate>& ruled,
                                           EventRead& out) {
    store::AnniversaryRecord& a = out.anniversary;
    cal::AnnualDate date;
    if (ruled) {
        date = *ruled;  // the standard rule wins
    } else {
        // The dated form: the lunar date of the X- properties, unless another client moved
        // DTSTART to a day that is not one of them.
        const int64_t lunar = numberOf(ev, "X-QORVEL-LUNAR").value_or(-1),
                      month = numberOf(ev, "X-QORVEL-MONTH").value_or(-1),
                      day = numberOf(ev, "X-QORVEL-DAY").value_or(-1),
                      leap = numberOf(ev, "X-QORVEL-LEAP").value_or(0);
        // Each X- value must lie in its range: lunar flag 1, month 1–12, day 1–30 and leap 0 or 1.
        if (lunar != 1 || month < 1 || month > 12 || day < 1 || day > 30 || leap < 0 || leap > 1)
            return "纪念日的日期不完整";
        date = {true, static_cast<int>(month), static_cast<int>(day), leap == 1};
        if (!cal::isValidAnnualDate(date)) return "纪念日的日期不存在";
        cal::LunarDate at;
        // When DTSTART converts to a lunar date, the stored date's occurrence in that lunar year
        // must fall on DTSTART. If it does not, DTSTART's own lunar date replaces the stored one;
        // for example, X- properties saying 8/15 with DTSTART on lunar 8/16 give 8/16.
        if (cal::toLunar(start.year, start.month, start.day, at)) {
            const auto falls = cal::occurrenceIn(date, at.year);
            if (!falls || falls->year != start.year || falls->month != start.month ||
                falls->day != start.day)
                date = {true, at.month, at.day, at.leap};
        }
    }
    a.jnlunar = date.lunar ? 1 : 0;
    a.jnmonth = static_cast<int16_t>(date.month);
    a.jnday = static_cast<int16_t>(date.day);
    a.jnleap = date.leap ? 1 : 0;
    const int64_t kind = numberOf(ev, "X-QORVEL-KIND").value_or(0);
    a.jntype = static_cast<int16_t>(
        kind >= 1 && kind <= 3 ? kind : kindFromCategories(ev, kAnniversaryKinds, 2));
    // The first alarm's trigger, when it is zero or negative, overrides X-QORVEL-AHEAD in whole
    // days. So -P3D gives 3 and -PT12H gives 0, since the division truncates; positive triggers
    // are ignored.
    int64_t ahead = numberOf(ev, "X-QORVEL-AHEAD").value_or(0);
    if (const std::vector<const Component*> alarms = ev.children("VALARM"); !alarms.empty())
        if (const Property* trigger = alarms.front()->property("TRIGGER"))
            if (const auto offset = parseDuration(trigger->value); offset && *offset <= 0)
                ahead = -*offset / kDay;  // an alarm on the day itself is 0 days ahead
    // The value is clamped to 0..30 days.
    a.jnahead = static_cast<int16_t>(ahead < 0 ? 0 : ahead > 30 ? 30 : ahead);
    if (start.year < kFirstWritableYear) {
        out.readOnly = true;
        out.readOnlyWhy = "年份早于 1000 年";
    }
    return std::nullopt;
}

}  // namespace

// Only a wholly numeric value counts, so "12a" and an empty value give nothing.
std::optional<int64_t> numberOf(const Component& ev, std::string_view name) {
    const Property* p = ev.property(name);
    if (!p) return std::nullopt;
    int64_t out = 0;
    const std::string_view text = p->value;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

EventRead readEvent(const Component& root, const Component& ev, cal::CalendarDay today) {
    EventRead out;
    // This is set before any failure, so even an event that is refused reports whether it carries
    // our kind.
    out.ours = ev.property("X-QORVEL-KIND") != nullptr;
    // Each failure returns the partly filled result with kind Other and the reason in `why`.
    const auto fail = [&out](std::string why) {
        out.kind = ResourceKind::Other;
        out.why = std::move(why);
        return out;
    };
    const Property* summary = ev.property("SUMMARY");
    std::string title = summary ? unescapeText(summary->value) : "";
    // A title that is empty or only whitespace is refused.
    if (title.find_first_not_of(" \t\r\n") == std::string::npos) return fail("没有标题");
    if (title.size() > kMaxTitleBytes) return fail("标题太长");
    if (const Property* d = ev.property("DESCRIPTION")) out.description = unescapeText(d->value);

    const Property* dtstart = ev.property("DTSTART");
    const auto start = dtstart ? timeOf(*dtstart) : std::nullopt;
    if (!start) return fail("没有开始时间");
    const std::vector<const Property*> rules = ev.all("RRULE");
    // X-QORVEL-LUNAR=1 marks the dated lunar form, which can be an anniversary even without an
    // RRULE.
    const bool datedLunar = numberOf(ev, "X-QORVEL-LUNAR").value_or(-1) == 1;
    const bool repeats =
        !rules.empty() || ev.property("RDATE") || ev.property("EXDATE") || ev.property("EXRULE");
    // An event with no repetition and no lunar marker is a one-time reminder.
    if (!repeats && !datedLunar) {
        if (auto why = readReminder(root, ev, today, out)) return fail(*why);
        out.reminder.txcontent = store::toStoredText(title);
        out.kind = ResourceKind::Reminder;
        return out;
    }
    // Repeating: only an all-day event every year on one day is ours to keep.
    if (!start->isDate || rules.size() > 1 || ev.property("EXDATE") || ev.property("EXRULE"))
        return fail("重复规则无法表示（只接受每年一次的全天事件）");
    std::optional<cal::AnnualDate> ruled;
    if (!rules.empty()) {
        // The single rule must say only "every year on this day"; anything more is refused here.
        ruled = yearlyDate(rules.front()->value, *start);
        if (!ruled) return fail("重复规则无法表示（只接受每年一次的全天事件）");
        // RDATEs beside a rule are ours only as the dated days of a lunar date.
        if (ev.property("RDATE") && !ruled->lunar) return fail("重复规则无法表示（有额外日期）");
    } else if (!datedLunar) {
        // RDATEs with no rule are only accepted in our dated lunar form.
        return fail("重复规则无法表示（只有额外日期）");
    }
    // Any reason returned by readAnniversary turns the whole event into Other.
    if (auto why = readAnniversary(ev, *start, ruled, out)) return fail(*why);
    out.anniversary.jntitle = std::move(title);
    out.kind = ResourceKind::Anniversary;
    return out;
}

}  // namespace ics
