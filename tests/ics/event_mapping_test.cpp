// Reminders and anniversaries out to iCalendar and back in: libical and python-icalendar read
// what we write, import takes back what export wrote, and broken files change nothing.
#include "ics/event_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "store/data_store.h"
#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using store::AnniversaryRecord;
using store::ReminderRecord;

// The three reminders cover what the writer must escape (a comma, a semicolon and a backslash),
// CJK text, a 195-byte title that has to fold (120 'x', five CJK characters of 3 bytes each, 60
// 'y'), and a moment one minute before a year ends. Import gives the store the job of assigning
// ids, so every comparison below zeroes the id first.
const std::vector<ReminderRecord> kReminders = {
    {1, 1, "妈妈生日，记得买蛋糕; 早点回家", 20250101, 20250312083000, 20250313, 0},
    {2, 3, "Quarterly review \\ notes", 20250105, 20251231235900, 20260101, 1},
    {3, 2, std::string(120, 'x') + "长长的标题" + std::string(60, 'y'), 20250101, 20250101000000,
     20250102, 0},
};
// The fourth field is the lunar flag and the last is the alarm lead in days. Entry 1 exports as
// TRIGGER:-P3D. Entry 3 is a Gregorian 29 February. Entry 4 sets the seventh field, which the
// RSCALE form writes as the leap month 6L.
const std::vector<AnniversaryRecord> kAnniversaries = {
    {1, 1, "奶奶生日", 1, 8, 15, 0, 3},
    {2, 3, "除夕", 1, 12, 30, 0, 0},
    {3, 2, "结婚纪念日", 0, 2, 29, 0, 1},
    {4, 1, "闰月生日", 1, 6, 1, 1, 0},
};
// A fixed "today" keeps the output stable. The dated lunar form starts from last year's occurrence
// and lists RDATEs up to a horizon measured from this day.
constexpr cal::CalendarDay kToday{2025, 6, 1};

std::string exported() {
    // With a fixed DTSTAMP string and kToday, every call returns the same bytes. No LunarForm is
    // passed, so this is the default dated form, which has no RSCALE rule.
    return ics::exportEvents(kReminders, kAnniversaries, "20250601T000000Z", kToday);
}

TEST(IcsEvents, ImportTakesBackWhatExportWrote) {
    // Export writes all reminders, then all anniversaries, and the plan keeps that order. That is
    // why records can be compared index by index.
    const ics::ImportResult r = ics::planImport(exported(), kToday);
    ASSERT_TRUE(r.plan) << r.error;
    // An empty skip list means import accepted every event the export wrote.
    EXPECT_TRUE(r.plan->skipped.empty());
    ASSERT_EQ(r.plan->reminders.size(), kReminders.size());
    for (std::size_t i = 0; i < kReminders.size(); ++i) {
        ReminderRecord expected = kReminders[i];
        expected.id = 0;
        EXPECT_EQ(r.plan->reminders[i], expected) << i;
    }
    ASSERT_EQ(r.plan->anniversaries.size(), kAnniversaries.size());
    for (std::size_t i = 0; i < kAnniversaries.size(); ++i) {
        AnniversaryRecord expected = kAnniversaries[i];
        expected.id = 0;
        EXPECT_EQ(r.plan->anniversaries[i], expected) << i;
    }
}

TEST(IcsEvents, ExportedRulesAndDates) {
    const std::string text = exported();
    // Lunar 8-15 in the dated form: from last year's day (2024-09-17), no RSCALE rule, RDATEs
    // through the engine's last year.
    EXPECT_NE(text.find("DTSTART;VALUE=DATE:20240917\r\n"), std::string::npos);
    EXPECT_EQ(text.find("RSCALE"), std::string::npos);
    // On request the export carries the RFC 7529 rule as well.
    const std::string withRule = ics::exportEvents(kReminders, kAnniversaries, "20250601T000000Z",
                                                   kToday, ics::LunarForm::Rscale);
    EXPECT_NE(withRule.find("RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=15"),
              std::string::npos);
    const std::string rscale = ics::anniversaryResource(kAnniversaries[3], "u", "20250601T000000Z",
                                                        "", kToday, ics::LunarForm::Rscale);
    EXPECT_NE(rscale.find("RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=6L;BYMONTHDAY=1;SKIP=BACKWARD"),
              std::string::npos);
    // A Gregorian 29 February is written as the last day of February. In a non-leap year it falls
    // on the 28th, which is why python-icalendar later reads DTSTART 2025-02-28.
    EXPECT_NE(text.find("RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"), std::string::npos);
    EXPECT_NE(text.find("TRIGGER:-P3D\r\n"), std::string::npos);
    // Unfolded, the RDATE list of 奶奶生日 ends with the horizon's 中秋, 30 years on (2055-10-05).
    std::string unfolded;
    // A fold is CR LF followed by one space. Skipping those three bytes (i += 2 here, then the
    // loop's ++i) rejoins the line, so "20\r\n 25" becomes "2025".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\r\n ") == 0) {
            i += 2;
            continue;
        }
        unfolded += text[i];
    }
    // The list starts with 2025's mid-autumn day. The DTSTART on 2024-09-17 is last year's
    // occurrence.
    const std::size_t rdate = unfolded.find("RDATE;VALUE=DATE:20251006,20260925,20270915,");
    ASSERT_NE(rdate, std::string::npos);
    // The eight characters before the line's CR LF are the last date in the list. 2025 through
    // 2055 makes 31 dates, which matches the RDATE count checked in the Python test.
    EXPECT_EQ(unfolded.substr(unfolded.find("\r\n", rdate) - 8, 8), "20551005");
}

TEST(IcsEvents, PythonIcalendarReadsTheExport) {
    // mkstemp creates the file with a unique name. The descriptor is closed at once because the
    // ofstream reopens the file by path.
    char path[] = "/tmp/qorvel-ics-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path, std::ios::binary) << exported();
    const std::string script =
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for e in cal.walk('VEVENT'):\n"
        "    assert not getattr(e, 'errors', None), e.errors\n"  // an RSCALE rule lands here
        "    alarms = len(e.walk('VALARM'))\n"
        "    rd = sum(len(r.dts) for r in (e.get('RDATE') if isinstance(e.get('RDATE'), list)"
        " else [e.get('RDATE')] if e.get('RDATE') else []))\n"
        "    print(e['UID'], e.decoded('DTSTART').isoformat(), str(e['SUMMARY']), alarms, rd)\n";
    // The script travels in an environment variable, and the shell expands "$QORVEL_PY" inside
    // double quotes. That passes the multi-line script as a single -c argument without any shell
    // escaping.
    const std::string cmd = "/usr/bin/python3 -c \"$QORVEL_PY\" " + std::string(path);
    setenv("QORVEL_PY", script.c_str(), 1);
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    // Reads the child's stdout until EOF, so every printed line is collected before pclose.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // A failed assert in the script, or an exception while parsing, makes python exit nonzero and
    // fails this check.
    EXPECT_EQ(pclose(p), 0);
    std::remove(path);
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Each VEVENT prints one line: 3 reminders plus 4 anniversaries make 7.
    ASSERT_EQ(got.size(), 7u) << out;
    // The DTSTART has no zone, so it reads back as a floating 08:30. The escaped comma and
    // semicolon decode to the original title, with one alarm and no RDATE.
    EXPECT_EQ(
        got[0],
        "reminder-1-20250101@qorvel-wnl 2025-03-12T08:30:00 妈妈生日，记得买蛋糕; 早点回家 1 0");
    EXPECT_EQ(got[3], "anniversary-1@qorvel-wnl 2024-09-17 奶奶生日 1 31");  // 2025 ... 2055
    EXPECT_EQ(got[5], "anniversary-3@qorvel-wnl 2025-02-28 结婚纪念日 1 0");
}

TEST(IcsEvents, BrokenFilesAreRefusedWhole) {
    const std::string event =
        "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20250101T000000Z\r\n"
        "DTSTART:20250101T100000\r\nSUMMARY:ok\r\nEND:VEVENT\r\n";
    std::string many = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
    // The loop runs kMaxImportEvents + 1 times, so the file holds exactly one event more than the
    // cap.
    for (int i = 0; i <= ics::kMaxImportEvents; ++i) many += event;
    many += "END:VCALENDAR\r\n";
    // Each input must be refused as a whole: no plan at all and a non-empty error, never a partial
    // plan.
    const std::string refused[] = {
        "",
        "hello",
        std::string("BEGIN:VCALENDAR\r\n\0\r\nEND:VCALENDAR\r\n", 35),  // a NUL inside
        "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n",                  // no calendar around it
        std::string(ics::kMaxImportBytes + 1, 'A'),
        many,
    };
    for (const std::string& text : refused) {
        const ics::ImportResult r = ics::planImport(text, kToday);
        EXPECT_FALSE(r.plan) << text.substr(0, 40);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(IcsEvents, BadEventsAreSkippedWithAReason) {
    // Events 1, 2, 3 and 5 must be skipped: no DTSTART, no SUMMARY, 30 February, and lunar month
    // 13. Events 4 and 6 survive, and the other events do not block them.
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
        "BEGIN:VEVENT\r\nUID:1\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20250101T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nDTSTART:20250230T100000\r\nSUMMARY:bad day\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:4\r\nDTSTART;VALUE=DATE:20250704\r\nSUMMARY:all day\r\n"
        "CATEGORIES:商务\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:5\r\nDTSTART:20250101T100000\r\nSUMMARY:bad lunar\r\n"
        "X-QORVEL-LUNAR:1\r\nX-QORVEL-MONTH:13\r\nX-QORVEL-DAY:1\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:6\r\nDTSTART:20250101T020000Z\r\nSUMMARY:it's UTC\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const ics::ImportResult r = ics::planImport(text, kToday);
    ASSERT_TRUE(r.plan) << r.error;
    ASSERT_EQ(r.plan->reminders.size(), 2u);
    // The all-day event gets a time of 09:00 and an end date of the next day. Its txwdate is
    // kToday. Its category leads to txtype 3.
    EXPECT_EQ(r.plan->reminders[0].txtodate, 20250704090000);  // all day: 09:00
    EXPECT_EQ(r.plan->reminders[0].txtype, 3);
    EXPECT_EQ(r.plan->reminders[0].txenddate, 20250705);
    EXPECT_EQ(r.plan->reminders[0].txwdate, 20250601);
    // The ASCII apostrophe is stored as a full-width one.
    EXPECT_EQ(r.plan->reminders[1].txcontent, "it＇s UTC");
    EXPECT_EQ(r.plan->skipped.size(), 4u);
    // Skip reasons count events by their position in the file, starting at 1. The title appears in
    // 「」 only when the event has one.
    EXPECT_EQ(r.plan->skipped[0], "第1个事件「no start」：没有开始时间");
    EXPECT_EQ(r.plan->skipped[1], "第2个事件：没有标题");
    // The counts given are added, updated and unchanged. The first line of the report totals them
    // with the skip count, and each skip reason follows on its own line.
    const std::string report = ics::importReport(*r.plan, {2, 0, 0});
    EXPECT_EQ(report.substr(0, report.find('\n')),
              "导入 2 个、更新 0 个、未变 0 个，跳过 4 个事件");
    EXPECT_EQ(report.substr(report.find('\n') + 1,
                            report.find('\n', report.find('\n') + 1) - report.find('\n') - 1),
              "第1个事件「no start」：没有开始时间");
}

class IcsImportStore : public testsupport::StoreTest {};

// applyImport returns counts on success and an empty optional on failure.
TEST_F(IcsImportStore, AllRowsOrNone) {
    const ics::ImportResult r = ics::planImport(exported(), kToday);
    ASSERT_TRUE(r.plan);
    ASSERT_TRUE(ics::applyImport(*r.plan, paths_));
    store::DataStore db = open();
    std::vector<store::ReminderListRow> rows;
    EXPECT_EQ(db.listReminders(rows), 3);
    EXPECT_EQ(db.listAnniversaries()->size(), 4u);

    // The anniversary table gone: the reminders written before the failure roll back too.
    ASSERT_TRUE(store::execute(db.connection(), "Drop Table jinianritable"));
    ASSERT_TRUE(store::execute(db.connection(),
                               "Create Table jinianritable (id INTEGER PRIMARY KEY, "
                               "jntype INTEGER CHECK (jntype < 0))"));
    EXPECT_FALSE(ics::applyImport(*r.plan, paths_));
    // The failed apply leaves the reminder rows exactly as the first apply left them.
    EXPECT_EQ(db.listReminders(rows), 3);
}

// One item per server resource: the UID is the caller's, and what is written reads back.
TEST(IcsResource, EachItemReadsBackWithItsUidAndTime) {
    // Each reminder becomes its own resource with the caller's UID, DTSTAMP and LAST-MODIFIED.
    // lastModified comes back as Unix seconds taken from LAST-MODIFIED.
    for (const ReminderRecord& r : kReminders) {
        const std::string text =
            ics::reminderResource(r, "qorvel-abc", "20250601T000000Z", "20250301T120000Z");
        const ics::ResourceItem item = ics::readResource(text, kToday);
        ASSERT_EQ(item.kind, ics::ResourceKind::Reminder) << item.why;
        ReminderRecord expected = r;
        expected.id = 0;
        EXPECT_EQ(item.reminder, expected);
        EXPECT_EQ(item.uid, "qorvel-abc");
        EXPECT_EQ(item.lastModified, 1740830400);  // 2025-03-01 12:00 UTC
    }
    for (const AnniversaryRecord& a : kAnniversaries) {
        // Each anniversary is written in both forms and must read back as the same record either
        // way.
        for (bool lunarRule : {true, false}) {
            const std::string text =
                ics::anniversaryResource(a, "u-1", "20250601T000000Z", "", kToday, lunarRule);
            const ics::ResourceItem item = ics::readResource(text, kToday);
            ASSERT_EQ(item.kind, ics::ResourceKind::Anniversary) << item.why;
            AnniversaryRecord expected = a;
            expected.id = 0;
            EXPECT_EQ(item.anniversary, expected);
            // Without LAST-MODIFIED the DTSTAMP orders it.
            EXPECT_EQ(item.lastModified, 1748736000);
            // Only a lunar date's rule is left out; a Gregorian one always repeats by RRULE.
            const bool hasRule = text.find("RRULE:") != std::string::npos;
            EXPECT_EQ(hasRule, lunarRule || a.jnlunar == 0) << a.jntitle;
            if (a.jnlunar) {
                EXPECT_NE(text.find("RDATE;VALUE=DATE:"), std::string::npos);
            }
        }
    }
}

TEST(IcsResource, WhatIsNeitherAReminderNorAnAnniversary) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
    const std::string tail = "END:VCALENDAR\r\n";
    const std::string event =
        "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20250101T000000Z\r\n"
        "DTSTART:20250105T090000\r\nSUMMARY:Standup\r\n";
    struct Case {
        const char* name;
        std::string text;
        ics::ResourceKind kind;
    };
    // Only a single non-repeating VEVENT maps to a reminder. Repeating rules, extra dates, a
    // series with an override (two VEVENTs sharing a UID), a VTODO and non-iCalendar text are all
    // Other, and each must give a reason in why.
    const Case cases[] = {
        {"one-time event", head + event + "END:VEVENT\r\n" + tail, ics::ResourceKind::Reminder},
        {"weekly event", head + event + "RRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n" + tail,
         ics::ResourceKind::Other},
        {"event with extra dates", head + event + "RDATE:20250107T090000\r\nEND:VEVENT\r\n" + tail,
         ics::ResourceKind::Other},
        {"series with an exception",
         head + event + "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n" + event +
             "RECURRENCE-ID:20250106T090000\r\nEND:VEVENT\r\n" + tail,
         ics::ResourceKind::Other},
        {"task", head + "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:x\r\nEND:VTODO\r\n" + tail,
         ics::ResourceKind::Other},
        {"not iCalendar", "<html>", ics::ResourceKind::Other},
    };
    for (const Case& c : cases) {
        const ics::ResourceItem item = ics::readResource(c.text, kToday);
        EXPECT_EQ(item.kind, c.kind) << c.name;
        if (c.kind == ics::ResourceKind::Other) {
            EXPECT_FALSE(item.why.empty()) << c.name;
        }
    }
}

}  // namespace
