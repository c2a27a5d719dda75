// Importing is idempotent and honest: UIDs name the rows they became, repeating events other
// than yearly all-day ones are skipped by name, alarm offsets and descriptions are kept.
#include <gtest/gtest.h>

#include <algorithm>

#include "ics/event_mapping.h"
#include "store/data_store.h"
#include "tests/store/store_fixture.h"

namespace {

using store::AnniversaryRecord;
using store::ReminderRecord;

constexpr cal::CalendarDay kToday{2025, 6, 1};

std::string calendar(std::string_view events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n" + std::string(events) +
           "END:VCALENDAR\r\n";
}

class Import : public testsupport::StoreTest {
protected:
    // importText plans and then applies, keeping the plan in lastPlan so tests can inspect skips
    // and mapped records. It returns nullopt when planning fails and also when applyImport fails.
    std::optional<ics::ImportCounts> importText(const std::string& text) {
        const ics::ImportResult r = ics::planImport(text, kToday);
        EXPECT_TRUE(r.plan) << r.error;
        if (!r.plan) return std::nullopt;
        lastPlan = *r.plan;
        return ics::applyImport(*r.plan, paths_);
    }
    // listReminders gives rows with string ids, so each full record is fetched by id before
    // comparing.
    std::vector<ReminderRecord> reminders() {
        store::DataStore db = open();
        std::vector<store::ReminderListRow> rows;
        db.listReminders(rows);
        std::vector<ReminderRecord> out;
        for (const auto& row : rows)
            if (auto r = db.getReminderById(std::stoi(row.id))) out.push_back(*r);
        return out;
    }
    ics::ImportPlan lastPlan;
};

TEST_F(Import, OwnExportComesBackUnchangedAndConfirmedStaysConfirmed) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertReminder({0, 2, "交报告", 20250101, 20250610090000, 20250611, 0}), 1);
    ASSERT_EQ(db.insertReminder({0, 1, "妈妈生日", 20250101, 20250701080000, 20250702, 1}), 1);
    ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    std::vector<ReminderRecord> before = reminders();
    const std::vector<AnniversaryRecord> annBefore = *db.listAnniversaries();
    const std::string text = ics::exportEvents(before, annBefore, "20250601T000000Z", kToday);

    // Both passes report all three events as unchanged and leave both tables equal. The exported
    // UIDs lead back to the rows they came from, instead of adding copies.
    for (int pass = 0; pass < 2; ++pass) {
        const auto counts = importText(text);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->added, 0);
        EXPECT_EQ(counts->updated, 0);
        EXPECT_EQ(counts->unchanged, 3);
        EXPECT_EQ(reminders(), before);
        EXPECT_EQ(*db.listAnniversaries(), annBefore);
    }

    // A foreign event imported, confirmed here, imported again: updated, still confirmed.
    const std::string foreign = calendar(
        "BEGIN:VEVENT\r\nUID:abc@other\r\nDTSTART:20250620T100000\r\nSUMMARY:Dentist\r\n"
        "END:VEVENT\r\n");
    auto counts = importText(foreign);
    ASSERT_TRUE(counts);
    // The foreign UID matches no row, so the first import adds it, making three reminders.
    EXPECT_EQ(counts->added, 1);
    std::vector<ReminderRecord> now = reminders();
    ASSERT_EQ(now.size(), 3u);
    const auto isDentist = [](const ReminderRecord& r) {
        return r.txcontent.starts_with("Dentist");
    };
    const auto found = std::find_if(now.begin(), now.end(), isDentist);
    ASSERT_NE(found, now.end());
    ReminderRecord dentist = *found;
    dentist.txstatus = 1;
    ASSERT_EQ(db.updateReminder(dentist), 1);
    std::string edited = foreign;
    // 15 is the length of "SUMMARY:Dentist". The edit changes only the title, under the same UID.
    edited.replace(edited.find("SUMMARY:Dentist"), 15, "SUMMARY:Dentist at 11");
    counts = importText(edited);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->added, 0);
    EXPECT_EQ(counts->updated, 1);
    now = reminders();
    ASSERT_EQ(now.size(), 3u);
    const auto again = std::find_if(now.begin(), now.end(), isDentist);
    ASSERT_NE(again, now.end());
    EXPECT_EQ(again->txcontent, "Dentist at 11");
    // The re-import updates the same row in place. The status confirmed here stays set, and the id
    // is unchanged.
    EXPECT_EQ(again->txstatus, 1);
    EXPECT_EQ(again->id, dentist.id);
}

TEST_F(Import, RepeatingEventsAlarmsAndDescriptions) {
    // Only event 1, a yearly all-day event, becomes an anniversary: Gregorian 3-12 with a 2-day
    // alarm taken from -P2D. Events 2 (weekly), 3 (yearly with COUNT) and 5 (year 999) are
    // skipped, and skip numbers follow file position.
    const std::string text = calendar(
        "BEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:19900312\r\nRRULE:FREQ=YEARLY\r\n"
        "SUMMARY:Lena's birthday\r\nCATEGORIES:生日\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
        "TRIGGER:-P2D\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:2\r\nDTSTART:20250106T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
        "SUMMARY:Standup\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:3\r\nDTSTART;VALUE=DATE:20200101\r\nRRULE:FREQ=YEARLY;COUNT=3\r\n"
        "SUMMARY:Three times\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:4\r\nDTSTART:20250620T100000\r\nSUMMARY:Call\r\n"
        "DESCRIPTION:Dial in: 123\\nPIN 9\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
        "END:VALARM\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:5\r\nDTSTART:09991231T100000\r\nSUMMARY:Old\r\nEND:VEVENT\r\n");
    const auto counts = importText(text);
    ASSERT_TRUE(counts);
    // Two are added: the anniversary and the Call reminder.
    EXPECT_EQ(counts->added, 2);
    ASSERT_EQ(lastPlan.anniversaries.size(), 1u);
    EXPECT_EQ(lastPlan.anniversaries[0],
              (AnniversaryRecord{0, 1, "Lena's birthday", 0, 3, 12, 0, 2}));
    ASSERT_EQ(lastPlan.reminders.size(), 1u);
    // The reminder time is the alarm's moment: 10:00 minus 15 minutes is 09:45.
    EXPECT_EQ(lastPlan.reminders[0].txtodate, 20250620094500);  // the alarm's moment
    // The DESCRIPTION follows the title on a new line, and its escaped \n becomes a real line
    // break.
    EXPECT_EQ(lastPlan.reminders[0].txcontent, "Call\nDial in: 123\nPIN 9");
    ASSERT_EQ(lastPlan.skipped.size(), 3u);
    EXPECT_EQ(lastPlan.skipped[0],
              "第2个事件「Standup」：重复规则无法表示（只接受每年一次的全天事件）");
    EXPECT_EQ(lastPlan.skipped[1],
              "第3个事件「Three times」：重复规则无法表示（只接受每年一次的全天事件）");
    EXPECT_EQ(lastPlan.skipped[2], "第5个事件「Old」：年份早于 1000 年");
    // The store holds only the Call reminder. None of the skipped events was written.
    EXPECT_EQ(reminders().size(), 1u);
}

}  // namespace
