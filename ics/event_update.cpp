// Write-back edits the server's text: each change replaces, removes or inserts whole content
// lines at byte offsets the reader recorded, and everything between the edits is copied as it
// was, so properties, parameters, components and folding the program does not map survive.
#include <algorithm>
#include <span>

#include "calendar/calendar.h"
#include "ics/event_mapping.h"
#include "ics/event_reading.h"
#include "ics/ics_writer.h"
#include "ics/time_values.h"
#include "store/compact_date.h"
#include "store/stored_text.h"

namespace ics {
namespace {

constexpr int64_t kDay = 86400;

class TextEdits {
public:
    explicit TextEdits(std::string_view source) : source_(source) {}

    void replace(const Property& p, std::string lines) {
        edits_.push_back({p.rawBegin, p.rawEnd, std::move(lines)});
    }
    void remove(const Property& p) { edits_.push_back({p.rawBegin, p.rawEnd, {}}); }
    void insert(std::size_t at, std::string lines) { edits_.push_back({at, at, std::move(lines)}); }
    [[nodiscard]] bool empty() const { return edits_.empty(); }

    [[nodiscard]] std::string apply() const {
        std::vector<Edit> sorted = edits_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        std::string out;
        std::size_t at = 0;
        for (const Edit& e : sorted) {
            if (e.begin < at) continue;  // never two edits of one line
            out.append(source_.substr(at, e.begin - at));
            out += e.text;
            at = e.end;
        }
        out.append(source_.substr(at));
        return out;
    }

private:
    struct Edit {
        std::size_t begin, end;
        std::string text;
    };
    std::string_view source_;
    std::vector<Edit> edits_;
};

std::string quoted(std::string_view v) {
    return v.find_first_of(":;,") == std::string_view::npos ? std::string(v)
                                                            : "\"" + std::string(v) + "\"";
}

// NAME;PARAM=… of a property as it stands, for a line that keeps its parameters.
std::string headOf(const Property& p) {
    std::string head = p.name;
    for (const Parameter& param : p.parameters) {
        head += ";" + param.name + "=";
        for (std::size_t i = 0; i < param.values.size(); ++i)
            head += (i ? "," : "") + quoted(param.values[i]);
    }
    return head;
}

std::string lineText(std::string_view head, std::string_view value, bool text) {
    std::string out;
    Writer w(out);
    if (text)
        w.text(head, value);
    else
        w.line(head, value);
    return out;
}

// Where the END line of a component begins.
std::size_t endLineOf(std::string_view source, const Component& c) {
    std::size_t p = c.rawEnd;
    if (p > c.rawBegin && source[p - 1] == '\n') --p;
    const std::size_t nl = source.rfind('\n', p == 0 ? 0 : p - 1);
    return nl == std::string_view::npos || nl < c.rawBegin ? c.rawBegin : nl + 1;
}

// Where new properties of a component go: after its own properties, before its components.
std::size_t propertyEnd(std::string_view source, const Component& c) {
    return c.components.empty() ? endLineOf(source, c) : c.components.front().rawBegin;
}

struct EventEditor {
    std::string_view source;
    const Component& ev;
    TextEdits edits;

    // Sets a property to `value`: replaced in place (parameters kept) when it differs, added
    // when missing.
    void set(std::string_view name, std::string_view value, bool text = false) {
        if (const Property* p = ev.property(name)) {
            const std::string_view now = p->value;
            if (text ? unescapeText(now) == value : now == value) return;
            edits.replace(*p, lineText(headOf(*p), value, text));
        } else {
            edits.insert(propertyEnd(source, ev), lineText(name, value, text));
        }
    }
    // Like set, but only where the property is already there.
    void update(std::string_view name, std::string_view value) {
        if (const Property* p = ev.property(name); p && p->value != value)
            edits.replace(*p, lineText(headOf(*p), value, false));
    }

    void setKind(int oldKind, int kind, std::span<const std::string_view> names) {
        if (oldKind == kind) return;
        if (ev.property("X-QORVEL-KIND")) update("X-QORVEL-KIND", std::to_string(kind));
        const std::string_view wanted = kind >= 1 && kind <= static_cast<int>(names.size())
                                            ? names[static_cast<std::size_t>(kind - 1)]
                                            : std::string_view{};
        for (const Property* p : ev.all("CATEGORIES")) {
            const std::string one = unescapeText(p->value);
            if (std::find(names.begin(), names.end(), one) != names.end()) {
                if (wanted.empty())
                    edits.remove(*p);
                else
                    edits.replace(*p, lineText(headOf(*p), wanted, true));
                return;
            }
        }
        if (!wanted.empty())
            edits.insert(propertyEnd(source, ev), lineText("CATEGORIES", wanted, true));
    }

    // The title, and an alarm's text only where it repeated the old SUMMARY (as ours does):
    // any other alarm text is the other client's own and stays as it was. The comparison is
    // with the server's SUMMARY itself, not the title as the database keeps it, which turns
    // quotes around.
    void setTitle(const std::string& oldTitle, const std::string& title) {
        if (oldTitle == title) return;
        const Property* summary = ev.property("SUMMARY");
        const std::string oldSummary = summary ? unescapeText(summary->value) : oldTitle;
        set("SUMMARY", title, true);
        for (const Component* alarm : ev.children("VALARM"))
            if (const Property* d = alarm->property("DESCRIPTION");
                d && unescapeText(d->value) == oldSummary)
                edits.replace(*d, lineText(headOf(*d), title, true));
    }

    std::optional<std::string> finish(std::string_view stamp, std::string_view lastModified) {
        if (edits.empty()) return std::string(source);
        if (const Property* p = ev.property("DTSTAMP"))
            edits.replace(*p, lineText("DTSTAMP", stamp, false));
        if (!lastModified.empty()) set("LAST-MODIFIED", lastModified);
        return edits.apply();
    }
};

// The one VEVENT of a server item, read; nothing when the text is unreadable or holds more.
struct ReadItem {
    Document doc;
    const Component* ev = nullptr;
    EventRead read;
};

std::optional<ReadItem> readItem(std::string_view text, cal::CalendarDay today, ResourceKind kind) {
    ReadItem item;
    item.doc = readCalendar(text);
    if (item.doc.error != ReadError::None) return std::nullopt;
    const std::vector<const Component*> events = item.doc.root.children("VEVENT");
    if (events.size() != 1) return std::nullopt;
    item.ev = events.front();
    item.read = readEvent(item.doc.root, *item.ev, today);
    if (item.read.kind != kind || item.read.readOnly) return std::nullopt;
    return item;
}

int64_t secondsOf(int64_t compact) {
    cal::DateTime t;
    return store::fromCompactDateTime(compact, t) ? cal::toSeconds(t) : 0;
}

// A DTSTART or DTEND moved by `delta` seconds of this machine's wall clock, in its own form.
std::optional<std::string> moved(const Component& root, const Property& p, int64_t delta) {
    const auto t = timeOf(p);
    if (!t || !isValidWall(t->wallSeconds() + delta)) return std::nullopt;
    if (t->isDate) {
        if (delta % kDay != 0) return std::nullopt;  // an all-day event stays all-day
        return lineText(headOf(p), dateText(t->wallSeconds() + delta), false);
    }
    if (!t->utc && t->tzid.empty())
        return lineText(headOf(p), dateTimeText(t->wallSeconds() + delta, false), false);
    int64_t utc = t->wallSeconds();
    if (!t->utc) {
        const auto off = zoneOffset(root, t->tzid, t->wallSeconds());
        if (!off) return std::nullopt;
        utc -= *off;
    }
    // The same instant moves by the change of this machine's wall clock, in UTC terms.
    const auto localBefore = utcToLocal(utc);
    if (!localBefore) return std::nullopt;
    const auto newUtc = localToUtc(*localBefore + delta);
    if (!newUtc || !isValidWall(*newUtc)) return std::nullopt;
    if (t->utc) return lineText(headOf(p), dateTimeText(*newUtc, true), false);
    const auto guess = zoneOffset(root, t->tzid, *newUtc);
    const auto off = guess ? zoneOffset(root, t->tzid, *newUtc + *guess) : std::nullopt;
    if (!off || !isValidWall(*newUtc + *off)) return std::nullopt;
    return lineText(headOf(p), dateTimeText(*newUtc + *off, false), false);
}

}  // namespace

std::optional<std::string> updateReminderResource(std::string_view serverText,
                                                  const store::ReminderRecord& r,
                                                  std::string_view stamp,
                                                  std::string_view lastModified) {
    const cal::CalendarDay written{r.txwdate / 10000, r.txwdate / 100 % 100, r.txwdate % 100};
    const auto item = readItem(serverText, written, ResourceKind::Reminder);
    if (!item) return std::nullopt;
    const store::ReminderRecord& old = item->read.reminder;
    const Component& ev = *item->ev;
    EventEditor e{serverText, ev, TextEdits(serverText)};

    e.setTitle(store::toShownText(old.txcontent), store::toShownText(r.txcontent));
    if (old.txtodate != r.txtodate) {
        const int64_t delta = secondsOf(r.txtodate) - secondsOf(old.txtodate);
        for (std::string_view name : {"DTSTART", "DTEND"}) {
            const Property* p = ev.property(name);
            if (!p) continue;
            auto line = moved(item->doc.root, *p, delta);
            if (!line) return std::nullopt;  // not representable in the event's own form
            e.edits.replace(*p, std::move(*line));
        }
    }
    e.setKind(old.txtype, r.txtype, kReminderKinds);
    if (old.txenddate != r.txenddate) {
        cal::DateTime moment;
        const bool byDefault =
            store::fromCompactDateTime(r.txtodate, moment) &&
            r.txenddate == store::compactDate(cal::addDays(cal::dateOnly(moment), 1));
        if (ev.property("X-QORVEL-END") || !byDefault)
            e.set("X-QORVEL-END", std::to_string(r.txenddate));
    }
    if (old.txwdate != r.txwdate) e.update("X-QORVEL-WRITTEN", std::to_string(r.txwdate));
    if (old.txstatus != r.txstatus) {
        const std::vector<const Component*> alarms = ev.children("VALARM");
        if (ev.property("X-QORVEL-DONE")) e.update("X-QORVEL-DONE", std::to_string(r.txstatus));
        if (!alarms.empty()) {
            // RFC 9074: the alarm was dealt with at this moment.
            const Component& alarm = *alarms.front();
            if (r.txstatus == 1)
                e.edits.insert(endLineOf(serverText, alarm),
                               lineText("ACKNOWLEDGED", stamp, false));
            else
                for (const Property* ack : alarm.all("ACKNOWLEDGED")) e.edits.remove(*ack);
        } else if (!ev.property("X-QORVEL-DONE")) {
            e.set("X-QORVEL-DONE", std::to_string(r.txstatus));
        }
    }
    return e.finish(stamp, lastModified);
}

bool lunarHorizonMoved(std::string_view serverText, const store::AnniversaryRecord& a,
                       cal::CalendarDay today, LunarForm form) {
    if (a.jnlunar == 0) return false;
    const auto item = readItem(serverText, today, ResourceKind::Anniversary);
    if (!item || !item->read.ours) return false;
    const Property* rdate = item->ev->property("RDATE");
    const auto dates = anniversaryDates(a, today, form);
    return rdate && dates && !dates->rdates.empty() && rdate->value != dates->rdates;
}

std::optional<std::string> updateAnniversaryResource(std::string_view serverText,
                                                     const store::AnniversaryRecord& a,
                                                     std::string_view stamp,
                                                     std::string_view lastModified,
                                                     cal::CalendarDay today, LunarForm form) {
    const auto item = readItem(serverText, today, ResourceKind::Anniversary);
    if (!item) return std::nullopt;
    const store::AnniversaryRecord& old = item->read.anniversary;
    const Component& ev = *item->ev;
    EventEditor e{serverText, ev, TextEdits(serverText)};

    e.setTitle(old.jntitle, a.jntitle);
    e.setKind(old.jntype, a.jntype, kAnniversaryKinds);
    const cal::AnnualDate date = annualDateOf(a);
    const auto dates = anniversaryDates(a, today, form);
    if (!dates) return std::nullopt;
    // The date lines are rewritten when the date changed, and for our own lunar events when
    // the rolling horizon of dated days has moved on.
    const Property* rdate = ev.property("RDATE");
    const bool horizonMoved = date.lunar && item->read.ours && rdate &&
                              rdate->value != dates->rdates && !dates->rdates.empty();
    if (annualDateOf(old) != date || horizonMoved) {
        const Property* start = ev.property("DTSTART");
        e.edits.replace(*start, lineText(headOf(*start), dates->dtstart, false));
        if (const Property* end = ev.property("DTEND"))
            e.edits.replace(*end, lineText(headOf(*end), dates->dtend, false));
        const Property* rule = ev.property("RRULE");
        if (rule && dates->rrule.empty())
            e.edits.remove(*rule);
        else if (rule)
            e.edits.replace(*rule, lineText("RRULE", dates->rrule, false));
        else if (!dates->rrule.empty())
            e.edits.insert(propertyEnd(serverText, ev), lineText("RRULE", dates->rrule, false));
        for (const Property* p : ev.all("RDATE")) e.edits.remove(*p);
        if (!dates->rdates.empty())
            e.edits.insert(propertyEnd(serverText, ev),
                           lineText("RDATE;VALUE=DATE", dates->rdates, false));
        // The lunar date only the X- properties can carry; ours carry it for a Gregorian too.
        if (date.lunar || ev.property("X-QORVEL-LUNAR")) {
            e.set("X-QORVEL-LUNAR", date.lunar ? "1" : "0");
            e.set("X-QORVEL-MONTH", std::to_string(a.jnmonth));
            e.set("X-QORVEL-DAY", std::to_string(a.jnday));
            e.set("X-QORVEL-LEAP", a.jnleap ? "1" : "0");
        }
    }
    if (old.jnahead != a.jnahead) {
        e.update("X-QORVEL-AHEAD", std::to_string(a.jnahead));
        const std::vector<const Component*> alarms = ev.children("VALARM");
        const Property* trigger = alarms.empty() ? nullptr : alarms.front()->property("TRIGGER");
        if (trigger) {
            e.edits.replace(
                *trigger,
                lineText("TRIGGER", a.jnahead > 0 ? "-P" + std::to_string(a.jnahead) + "D" : "PT0S",
                         false));
        } else if (!ev.property("X-QORVEL-AHEAD")) {
            e.set("X-QORVEL-AHEAD", std::to_string(a.jnahead));
        }
    }
    return e.finish(stamp, lastModified);
}

}  // namespace ics
