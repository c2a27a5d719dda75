// Reading other clients' events and writing them back: the standard properties decide, an
// edit changes only the lines the program maps, and what cannot be written exactly is
// read-only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "ics/event_mapping.h"
#include "store/data_store.h"
#include "tests/store/store_fixture.h"

namespace {

using store::AnniversaryRecord;
using store::ReminderRecord;

// Reference day passed to every read and anniversary write in this file; the resources built with
// it carry the dates that the expected strings spell out, such as 20250520 for the May 20
// anniversary.
constexpr cal::CalendarDay kToday{2025, 6, 1};
// Every edit here passes this as its third argument, and the expected texts show it as the new
// DTSTAMP afterwards.
constexpr std::string_view kStamp = "20250602T080000Z";

// This machine's clock is in Shanghai for every case here.
class ForeignEvents : public ::testing::Test {
protected:
    // Shanghai keeps UTC+8 all year, so each expected moment below is the UTC instant plus eight
    // hours, with no summer time on the reading side. The old value is saved first so TearDown can
    // restore it exactly, or remove TZ if it was unset.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) saved_ = tz;
        hadTz_ = tz != nullptr;
        setenv("TZ", "Asia/Shanghai", 1);
        // tzset makes the C library re-read TZ now; without it, local-time conversions could keep
        // using the previous zone.
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // Re-read again after restoring, so later tests see the machine's own zone.
        tzset();
    }

private:
    std::string saved_;
    // Tells an unset TZ apart from one set to an empty string, which saved_ alone cannot do.
    bool hadTz_ = false;
};

// Another client's meeting: a zone with summer time, attendees, an attachment, a folded
// description and an alarm 15 minutes before.
const std::string kBerlin =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
    "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n";

// Builds the whole meeting with DTSTART at start in Berlin wall time. DTEND keeps only the date
// part, the first nine characters such as "20250310T", and always ends at 11:30, so the default
// meeting lasts 90 minutes. The event DESCRIPTION is folded across two lines and differs from the
// alarm text; the byte-for-byte comparisons below depend on both.
std::string meeting(std::string_view start = "20250310T100000") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\n" + kBerlin +
           "BEGIN:VEVENT\r\nUID:meeting-42@example.org\r\nDTSTAMP:20250101T000000Z\r\n"
           "LAST-MODIFIED:20250101T000000Z\r\nCREATED:20241220T090000Z\r\n"
           "DTSTART;TZID=Europe/Berlin:" +
           std::string(start) + "\r\nDTEND;TZID=Europe/Berlin:" + std::string(start.substr(0, 9)) +
           "113000\r\n"
           "SUMMARY;LANGUAGE=de:Planung\r\nLOCATION:Raum 4\\, zweiter Stock\r\n"
           "DESCRIPTION:Tagesordnung: Budget\\, Termine\\, und alles\\, was sonst noch anst\r\n"
           " eht. Bitte vorher lesen.\r\n"
           "ATTENDEE;CN=\"Müller, "
           "Anna\";ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED:mailto:a@example.org\r\n"
           "ATTACH;FMTTYPE=application/pdf:https://example.org/agenda.pdf\r\n"
           "X-OTHER-CLIENT;X-PARAM=1:kept\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\n"
           "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Replaces only the first occurrence. A missing pattern fails the current test, but the text is
// still returned unchanged so the comparison that follows can report its own difference.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(ForeignEvents, ATimeZonedStartAndItsAlarmOffsetGiveTheMoment) {
    // First case worked through: 10:00 CET is 09:00 UTC, which is 17:00 in Shanghai, and the alarm
    // 15 minutes earlier gives 16:45. The last case falls on the last Sunday of October after the
    // 03:00 change back, so 04:00 is already CET.
    struct Case {
        const char* start;  // Berlin wall clock
        int64_t moment;     // Shanghai wall clock, 15 minutes ahead
    } cases[] = {
        {"20250310T100000", 20250310164500},  // CET: 09:00 UTC
        {"20250701T100000", 20250701154500},  // CEST: 08:00 UTC
        {"20251026T040000", 20251026104500},  // just after the change back: 03:00 UTC
    };
    for (const Case& c : cases) {
        const ics::ResourceItem item = ics::readResource(meeting(c.start), kToday);
        ASSERT_EQ(item.kind, ics::ResourceKind::Reminder) << item.why;
        EXPECT_FALSE(item.readOnly) << item.readOnlyWhy;
        // txtodate holds the alarm moment, not the event start, as the digits YYYYMMDDhhmmss in
        // local wall time.
        EXPECT_EQ(item.reminder.txtodate, c.moment) << c.start;
        EXPECT_EQ(item.reminder.txcontent, "Planung");
        // A fresh, unacknowledged alarm reads as status 0.
        EXPECT_EQ(item.reminder.txstatus, 0);
    }
}

TEST_F(ForeignEvents, TriggersRelativeToStartOrEndOrAbsolute) {
    // The event runs from 02:00 to 03:00 UTC, which is 10:00 to 11:00 in Shanghai; each trigger
    // below resolves against those times.
    const std::string head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:t\r\n"
        "DTSTART:20250310T020000Z\r\nDTEND:20250310T030000Z\r\nSUMMARY:t\r\nBEGIN:VALARM\r\n"
        "ACTION:DISPLAY\r\n";
    const std::string tail = "END:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // -P1DT2H related to the start is 26 hours before 10:00, which gives 08:00 the day before.
    // PT5M related to the end is 11:05. The absolute 23:00 UTC becomes 07:00 on the next local
    // day. PT0S fires at the start itself.
    struct Case {
        const char* trigger;
        int64_t moment;
    } cases[] = {
        {"TRIGGER:-PT15M", 20250310094500},
        {"TRIGGER;RELATED=START:-P1DT2H", 20250309080000},
        {"TRIGGER;RELATED=END:PT5M", 20250310110500},
        {"TRIGGER;VALUE=DATE-TIME:20250309T230000Z", 20250310070000},
        {"TRIGGER:PT0S", 20250310100000},
    };
    for (const Case& c : cases) {
        std::string text = head;
        // The trigger line between ACTION and END:VALARM is the only line that differs between
        // cases.
        text.append(c.trigger).append("\r\n").append(tail);
        const ics::ResourceItem item = ics::readResource(text, kToday);
        ASSERT_EQ(item.kind, ics::ResourceKind::Reminder) << c.trigger << item.why;
        EXPECT_EQ(item.reminder.txtodate, c.moment) << c.trigger;
    }
}

TEST_F(ForeignEvents, ConfirmingMarksTheAlarmAcknowledgedAndChangesNothingElse) {
    const std::string text = meeting();
    const ics::ResourceItem item = ics::readResource(text, kToday);
    ASSERT_EQ(item.kind, ics::ResourceKind::Reminder);
    ReminderRecord done = item.reminder;
    done.txstatus = 1;
    // With only txstatus set to 1, the writer should add an ACKNOWLEDGED line right after the
    // trigger and refresh DTSTAMP and LAST-MODIFIED. The folded description, attendee, attachment
    // and unknown X- line must stay exactly as they were.
    const auto out = ics::updateReminderResource(text, done, kStamp, "20250602T080000Z");
    ASSERT_TRUE(out);
    std::string expected = replaced(text, "DTSTAMP:20250101T000000Z", "DTSTAMP:20250602T080000Z");
    expected =
        replaced(expected, "LAST-MODIFIED:20250101T000000Z", "LAST-MODIFIED:20250602T080000Z");
    expected = replaced(expected, "TRIGGER:-PT15M\r\n",
                        "TRIGGER:-PT15M\r\nACKNOWLEDGED:20250602T080000Z\r\n");
    EXPECT_EQ(*out, expected);
    // Read again, it is confirmed; writing the same record again changes nothing.
    const ics::ResourceItem again = ics::readResource(*out, kToday);
    EXPECT_EQ(again.reminder.txstatus, 1);
    // An unchanged record returns the input unchanged, even when other stamps are passed, so
    // re-saving leaves DTSTAMP and LAST-MODIFIED alone.
    EXPECT_EQ(ics::updateReminderResource(*out, again.reminder, "20250603T000000Z", "x"), *out);
}

TEST_F(ForeignEvents, EditsChangeOnlyTheMappedLines) {
    const std::string text = meeting();
    // Every case starts from this same read record and changes one field, so each expected text
    // differs from the input only in the two stamps and the listed lines.
    const ReminderRecord read = ics::readResource(text, kToday).reminder;
    struct Case {
        const char* name;
        std::function<void(ReminderRecord&)> change;
        std::vector<std::pair<std::string, std::string>> lines;  // before -> after
    };
    // The new title's comma is written escaped and the LANGUAGE parameter stays on the line.
    // Moving the alarm moment one day in Shanghai time moves DTSTART and DTEND one day in Berlin
    // time and keeps their clock times. Type 3 adds a CATEGORIES line just before the alarm block.
    const std::vector<Case> cases = {
        {"title",
         [](ReminderRecord& r) { r.txcontent = "Planung, neu"; },
         {{"SUMMARY;LANGUAGE=de:Planung\r\n", "SUMMARY;LANGUAGE=de:Planung\\, neu\r\n"}}},
        {"a day later in its own zone",
         [](ReminderRecord& r) {
             // Still 16:45 in Shanghai, 15 minutes before 10:00 winter time in Berlin, one day
             // later.
             r.txtodate = 20250311164500;
             r.txenddate = 20250312;
         },
         {{"DTSTART;TZID=Europe/Berlin:20250310T100000",
           "DTSTART;TZID=Europe/Berlin:20250311T100000"},
          {"DTEND;TZID=Europe/Berlin:20250310T113000",
           "DTEND;TZID=Europe/Berlin:20250311T113000"}}},
        {"kind",
         [](ReminderRecord& r) { r.txtype = 3; },
         {{"X-OTHER-CLIENT;X-PARAM=1:kept\r\n",
           "X-OTHER-CLIENT;X-PARAM=1:kept\r\nCATEGORIES:商务\r\n"}}},
    };
    for (const Case& c : cases) {
        ReminderRecord changed = read;
        c.change(changed);
        const auto out = ics::updateReminderResource(text, changed, kStamp, "20250602T080000Z");
        ASSERT_TRUE(out) << c.name;
        std::string expected =
            replaced(text, "DTSTAMP:20250101T000000Z", "DTSTAMP:20250602T080000Z");
        expected =
            replaced(expected, "LAST-MODIFIED:20250101T000000Z", "LAST-MODIFIED:20250602T080000Z");
        for (const auto& [from, to] : c.lines) expected = replaced(expected, from, to);
        EXPECT_EQ(*out, expected) << c.name;
        // Reading the written text back must give exactly the edited record, so writer and reader
        // map these fields the same way.
        EXPECT_EQ(ics::readResource(*out, kToday).reminder, changed) << c.name;
    }
}

// A new title reaches another client's alarm text only where that text was the old SUMMARY;
// any other alarm text is theirs and stays byte for byte.
TEST_F(ForeignEvents, AlarmTextFollowsTheTitleOnlyWhereItWasTheTitle) {
    struct Case {
        const char* name;
        const char* summary;  // the SUMMARY line's value before
        const char* alarm;    // the alarm's DESCRIPTION value before
        const char* after;    // the alarm's DESCRIPTION value expected after
    };
    // Comparison uses unescaped values and exact case. "Plan\\, B" on both lines counts as equal,
    // "PLANUNG" does not match "Planung", and the full-width apostrophe is compared as it stands.
    const Case cases[] = {
        {"equal: follows", "Planung", "Planung", "Budget\\, neu"},
        {"different: untouched", "Planung", "Reminder", "Reminder"},
        {"equal once unescaped: follows", "Plan\\, B", "Plan\\, B", "Budget\\, neu"},
        {"full-width quote kept as the server has it: follows", "Ann＇s Planung", "Ann＇s Planung",
         "Budget\\, neu"},
        {"the title in another case: untouched", "Planung", "PLANUNG", "PLANUNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The SUMMARY line is swapped first, then the alarm's DESCRIPTION. The alarm line is found
        // by its full "DESCRIPTION:Reminder" text because the event's own DESCRIPTION begins
        // differently.
        std::string text = replaced(meeting(), "SUMMARY;LANGUAGE=de:Planung\r\n",
                                    std::string("SUMMARY;LANGUAGE=de:") + c.summary + "\r\n");
        text = replaced(text, "DESCRIPTION:Reminder\r\n",
                        std::string("DESCRIPTION:") + c.alarm + "\r\n");
        ReminderRecord changed = ics::readResource(text, kToday).reminder;
        changed.txcontent = "Budget, neu";
        const auto out = ics::updateReminderResource(text, changed, kStamp, "20250602T080000Z");
        ASSERT_TRUE(out);
        EXPECT_NE(out->find("SUMMARY;LANGUAGE=de:Budget\\, neu\r\n"), std::string::npos) << *out;
        // The trigger has to survive the rewrite of the alarm around it.
        EXPECT_NE(out->find(std::string("TRIGGER:-PT15M\r\n")), std::string::npos);
        const std::string alarmLine =
            std::string("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:") + c.after + "\r\n";
        EXPECT_NE(out->find(alarmLine), std::string::npos) << *out;
    }
}

TEST_F(ForeignEvents, WhatCannotBeWrittenExactlyIsReadOnly) {
    const std::string head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:r\r\nSUMMARY:old\r\n";
    const std::string tail = "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // Each reason is checked only for a fragment. The year case must mention 1000, and both zone
    // cases expect the same message that an undefined TZID gives.
    struct Case {
        const char* name;
        std::string lines;
        std::string_view why;
    } cases[] = {
        {"year 0999", "DTSTART:09990101T100000\r\nX-QORVEL-DONE:1\r\n", "1000"},
        {"an unknown zone", "DTSTART;TZID=Mars/Olympus:20250101T100000\r\n", "未知的时区"},
        {"a zone more often than yearly", "DTSTART;TZID=Bomb:20250101T100000\r\n", "未知的时区"},
    };
    // The zone's rule repeats every minute. It is inserted ahead of the event in every case, but
    // only the third case names it through TZID.
    const std::string bombZone =
        "BEGIN:VTIMEZONE\r\nTZID:Bomb\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
        "RRULE:FREQ=MINUTELY\r\nTZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n";
    for (const Case& c : cases) {
        std::string text = head;
        text.append(c.lines).append(tail);
        text.insert(text.find("BEGIN:VEVENT"), bombZone);
        const ics::ResourceItem item = ics::readResource(text, kToday);
        ASSERT_EQ(item.kind, ics::ResourceKind::Reminder) << c.name << item.why;
        EXPECT_TRUE(item.readOnly) << c.name;
        EXPECT_NE(item.readOnlyWhy.find(c.why), std::string::npos) << c.name;
        ReminderRecord changed = item.reminder;
        // Flipping the status is a real change, and an unchanged record would return the text
        // itself, so an empty result here is the refusal.
        changed.txstatus = changed.txstatus ? 0 : 1;
        EXPECT_FALSE(ics::updateReminderResource(text, changed, kStamp, "")) << c.name;
    }
    // A repeating event of another client is not ours at all: nothing to write.
    const std::string weekly = head + "DTSTART:20250101T100000\r\nRRULE:FREQ=WEEKLY\r\n" + tail;
    // A repeating event reads as Other rather than as a read-only reminder, and the update refuses
    // to write any record into it.
    EXPECT_EQ(ics::readResource(weekly, kToday).kind, ics::ResourceKind::Other);
    EXPECT_FALSE(ics::updateReminderResource(
        weekly, {0, 2, "x", 20250101, 20250101100000, 20250102, 1}, kStamp, ""));
}

TEST_F(ForeignEvents, StandardPropertiesWinOverOurs) {
    const AnniversaryRecord wedding{0, 2, "结婚纪念日", 0, 5, 20, 0, 1};
    // The generated event is all-day on 20250520, with DTEND on the following day; the
    // replacements below depend on exactly those lines.
    const std::string ours = ics::anniversaryResource(wedding, "w", "20250101T000000Z", "", kToday);
    // Another client moved it to June 1st.
    std::string moved =
        replaced(ours, "DTSTART;VALUE=DATE:20250520", "DTSTART;VALUE=DATE:20250601");
    moved = replaced(moved, "DTEND;VALUE=DATE:20250521", "DTEND;VALUE=DATE:20250602");
    const ics::ResourceItem item = ics::readResource(moved, kToday);
    ASSERT_EQ(item.kind, ics::ResourceKind::Anniversary) << item.why;
    EXPECT_EQ(item.anniversary.jnmonth, 6);
    EXPECT_EQ(item.anniversary.jnday, 1);
    // Only the dates moved, so jnahead still reads back as 1.
    EXPECT_EQ(item.anniversary.jnahead, 1);

    // A lunar one in the dated form moved to a day of another lunar date (八月十六).
    const AnniversaryRecord moon{0, 3, "中秋", 1, 8, 15, 0, 0};
    // The dated lunar form carries a Gregorian DTSTART, here 20240917. Moving it one day makes the
    // reader convert the new date back to lunar and get the 16th.
    const std::string dated = ics::anniversaryResource(moon, "m", "20250101T000000Z", "", kToday);
    const std::string shifted =
        replaced(dated, "DTSTART;VALUE=DATE:20240917", "DTSTART;VALUE=DATE:20240918");
    const ics::ResourceItem lunar = ics::readResource(shifted, kToday);
    ASSERT_EQ(lunar.kind, ics::ResourceKind::Anniversary) << lunar.why;
    // Month and day come from the moved DTSTART, not from the lunar date kept in the X-
    // properties.
    EXPECT_EQ(lunar.anniversary.jnmonth, 8);
    EXPECT_EQ(lunar.anniversary.jnday, 16);
    // Untouched, the X- properties' lunar date stands.
    EXPECT_EQ(ics::readResource(dated, kToday).anniversary.jnday, 15);
}

TEST_F(ForeignEvents, AnniversaryEditsKeepOtherLines) {
    const AnniversaryRecord moon{0, 3, "中秋", 1, 8, 15, 0, 0};
    std::string text = ics::anniversaryResource(moon, "m", "20250101T000000Z", "", kToday);
    // Lines from another client, added after TRANSP, must pass through the edit untouched.
    text = replaced(text, "TRANSP:TRANSPARENT\r\n",
                    "TRANSP:TRANSPARENT\r\nLOCATION:家\r\nX-FOREIGN:1\r\n");
    AnniversaryRecord changed = moon;
    changed.jnahead = 2;
    changed.jntitle = "中秋节";
    // Raising jnahead to 2 and renaming should change exactly five lines: DTSTAMP, SUMMARY, the
    // AHEAD X- property, the trigger from PT0S to -P2D (two days before the all-day start), and
    // the alarm DESCRIPTION that held the old title.
    const auto out = ics::updateAnniversaryResource(text, changed, kStamp, "", kToday);
    ASSERT_TRUE(out);
    std::string expected = replaced(text, "DTSTAMP:20250101T000000Z", "DTSTAMP:20250602T080000Z");
    expected = replaced(expected, "SUMMARY:中秋\r\n", "SUMMARY:中秋节\r\n");
    expected = replaced(expected, "X-QORVEL-AHEAD:0", "X-QORVEL-AHEAD:2");
    expected = replaced(expected, "TRIGGER:PT0S", "TRIGGER:-P2D");
    expected = replaced(expected, "DESCRIPTION:中秋\r\n", "DESCRIPTION:中秋节\r\n");
    EXPECT_EQ(*out, expected);
    AnniversaryRecord back = ics::readResource(*out, kToday).anniversary;
    // The round trip gives back the edited record unchanged.
    EXPECT_EQ(back, changed);
}

}  // namespace
