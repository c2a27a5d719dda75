// The writer's lines, read back through libical: folding, escaping, and the public feed.
#include "ics/ics_writer.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <string>

#include "ics/calendar_feed.h"

namespace {

// The deleter lets unique_ptr free libical's tree on every path, including the early return when
// an ASSERT fails.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// icalparser_parse_string gives null for text it cannot parse, so an empty Component here means
// libical could not read the output.
Component parse(const std::string& text) {
    return Component(icalparser_parse_string(text.c_str()));
}

TEST(IcsWriter, FoldsAt75OctetsWithoutSplittingCharacters) {
    // "exactly 75" fills one line with no fold. "cjk" puts 3-byte characters across the 75-octet
    // edge. "escapes at the edge" reaches 74 octets before the escaped commas, so a backslash pair
    // sits right at the cut.
    struct Case {
        const char* name;
        std::string value;
    } cases[] = {
        {"ascii", std::string(200, 'a')},
        {"cjk", std::string(50, 'x') + "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},
        {"exactly 75", std::string(75 - 8, 'b')},  // "SUMMARY:" is 8 octets
        {"escapes at the edge", std::string(66, 'c') + ",,,,,,;;;;\\\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        ics::Writer w(out);
        w.begin("VCALENDAR");
        w.line("VERSION", "2.0");
        w.line("PRODID", "-//test//test//EN");
        w.begin("VEVENT");
        w.line("UID", "x@test");
        w.line("DTSTAMP", "20250101T000000Z");
        w.line("DTSTART;VALUE=DATE", "20250101");
        w.text("SUMMARY", c.value);
        w.end("VEVENT");
        w.end("VCALENDAR");

        std::size_t start = 0;
        for (std::size_t end = out.find("\r\n"); end != std::string::npos;
             start = end + 2, end = out.find("\r\n", start)) {
            EXPECT_LE(end - start, 75u);
            // A folded line never starts inside a UTF-8 sequence.
            if (out[start] == ' ' && end > start + 1) {
                // A byte whose top two bits are 10 is a UTF-8 continuation byte. If one follows
                // the folding space, a character was split.
                EXPECT_NE(static_cast<unsigned char>(out[start + 1]) & 0xC0, 0x80);
            }
        }
        // The loop stops after the last CR LF, so start equal to out.size() means no bytes trail
        // the final line break.
        EXPECT_EQ(start, out.size());  // ends with CR LF
        EXPECT_EQ(out.find('\n', 0), out.find("\r\n") + 1);

        Component cal = parse(out);
        ASSERT_TRUE(cal);
        icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
        ASSERT_TRUE(ev);
        EXPECT_EQ(std::string(icalcomponent_get_summary(ev)), c.value);
    }
}

TEST(IcsWriter, EscapesText) {
    // Comma, semicolon and backslash each get a backslash. A newline becomes \n.
    EXPECT_EQ(ics::escapeText("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
    // CR LF and a lone CR both become one \n, so a CRLF pair never doubles.
    EXPECT_EQ(ics::escapeText("line\r\nnext\rlast"), "line\\nnext\\nlast");
    // Control characters such as BEL and TAB are dropped rather than escaped.
    EXPECT_EQ(ics::escapeText(std::string("bell\x07tab\tend")), "belltabend");
    EXPECT_EQ(ics::escapeText("农历八月十五"), "农历八月十五");
}

TEST(IcsFeed, LibicalReadsEveryEvent) {
    ics::FeedOptions o;
    o.fromYear = 2025;
    o.toYear = 2025;
    o.lunarDays = true;
    o.stamp = "20250101T000000Z";
    std::string text;
    ics::writeCalendarFeed(o, text);
    Component cal = parse(text);
    ASSERT_TRUE(cal);
    // Events are counted by UID marker. Solar terms carry a UTC time and every other event is
    // all-day.
    int events = 0, terms = 0, rest = 0, lunar = 0;
    for (icalcomponent* ev = icalcomponent_get_first_component(cal.get(), ICAL_VEVENT_COMPONENT);
         ev; ev = icalcomponent_get_next_component(cal.get(), ICAL_VEVENT_COMPONENT)) {
        ++events;
        const std::string uid = icalcomponent_get_uid(ev);
        const icaltimetype start = icalcomponent_get_dtstart(ev);
        if (uid.find("-term-") != std::string::npos) {
            ++terms;
            EXPECT_FALSE(start.is_date);
            EXPECT_TRUE(icaltime_is_utc(start));
        } else {
            EXPECT_TRUE(start.is_date) << uid;
        }
        rest += uid.find("-rest@") != std::string::npos;
        lunar += uid.find("-lunar@") != std::string::npos;
    }
    EXPECT_EQ(terms, 24);
    // With lunarDays set, there is one lunar-date event for each of 2025's 365 days.
    EXPECT_EQ(lunar, 365);
    EXPECT_EQ(rest, static_cast<int>(cal::HolidayCalendar::shipped().daysOf(2025).size()));
    EXPECT_GT(events, terms + lunar + rest);
    // The same options give the same file.
    std::string again;
    ics::writeCalendarFeed(o, again);
    EXPECT_EQ(again, text);
}

}  // namespace
