// Outside text of every awkward kind goes in and comes back byte for byte, and no text
// changes what a statement does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

// Building the string with sizeof - 1 keeps the embedded NUL and everything after it; building it
// from the pointer alone would stop at "nul".
constexpr char kControls[] = "nul\0inside\x01\x1f\x7f\r\n\t end";
// 0xff and 0xfe never occur in UTF-8, and the final 0xc3 starts a sequence that never finishes.
constexpr char kNotUtf8[] = "\xff\xfe not utf-8 \xc3";

std::vector<std::string> hostileTexts() {
    std::string longNote;
    while (longNote.size() < 100000) longNote += "便签note'; ";
    return {
        "",
        "it's",
        "'); DROP TABLE tixingtable; --",
        "x' OR '1'='1",
        "a;b;c; DELETE FROM bianqiantable",
        "-- not a comment /* nor this */",
        "\"double\" [bracket] `tick` %s %n \\ \\\\",
        std::string(kControls, sizeof kControls - 1),
        "😀👍🏽 𝄞 ア 한국어 ñ Ω",
        "中文往返一致：农历腊月二十",
        std::string(kNotUtf8, sizeof kNotUtf8 - 1),
        longNote,
    };
}

// Every table starts empty and gets one row per text, so the running id equals the new row's id in
// each table.
TEST_F(StoreTest, HostileTextsRoundTripThroughEveryTextColumn) {
    store::DataStore db = open();
    db.loadSettings(false);
    const std::vector<std::string> texts = hostileTexts();
    int id = 0;
    for (const std::string& text : texts) {
        ++id;
        SCOPED_TRACE("text #" + std::to_string(id) + " of " + std::to_string(text.size()) +
                     " bytes");
        ASSERT_EQ(db.insertReminder(
                      store::ReminderRecord{0, 1, text, 20240101, 20240101120000, 20240102, 0}),
                  1);
        EXPECT_EQ(db.getReminderById(id).value_or(store::ReminderRecord{}).txcontent, text);

        ASSERT_EQ(db.insertNote(store::NoteRecord{0, text, 20240101120000, 0, 0}), 1);
        EXPECT_EQ(db.latestUnpostedNote().value_or(store::NoteRecord{}).bqtext, text);

        ASSERT_EQ(db.insertDeskItem(store::DeskItem{0, text, text + "/file"}), 1);
        // The expected item carries the running id, which shows the look-up by file found exactly
        // the row just inserted.
        EXPECT_EQ(db.getDeskItemByFile(store::DeskItem{0, "", text + "/file"})
                      .value_or(store::DeskItem{0, "", text + "/file"}),
                  (store::DeskItem{id, text, text + "/file"}));
        EXPECT_EQ(db.countDeskItemsByFile(text + "/file"), 1);

        ASSERT_EQ(db.addSeenMessage(text + "#"), 1);
        EXPECT_EQ(db.countSeenMessage(text + "#"), 1);

        store::SettingsRecord s = db.loadSettings(false);
        s.bqbackdrop = text;
        // Both texts go through updateSettings; saveWeatherCity then overwrites the city on its
        // own.
        s.weathercity = text + "市";
        ASSERT_EQ(db.updateSettings(s), 1);
        EXPECT_EQ(db.loadSettings(false), s);
        ASSERT_EQ(db.saveWeatherCity(text), 1);
        EXPECT_EQ(db.loadSettings(false).weathercity, text);
        ASSERT_EQ(db.insertAnniversary({0, 1, text, 1, 1, 1, 0, 0}), 1);
        EXPECT_EQ(db.listAnniversaries()->back().jntitle, text);
    }

    // Nothing was dropped or cleared along the way.
    store::Statement tables(db.connection(),
                            "Select count(*) From sqlite_master Where type='table'");
    ASSERT_EQ(tables.step(), store::Statement::Step::Row);
    // Six tables remaining shows that no text dropped a table.
    EXPECT_EQ(tables.int64At(0), 6);  // the five and jinianritable
    std::vector<store::ReminderListRow> reminders;
    EXPECT_EQ(db.listReminders(reminders), static_cast<int>(texts.size()));
    EXPECT_EQ(db.countUnpostedNotes(), static_cast<int>(texts.size()));
    EXPECT_EQ(db.countSettingsRows(), 1);
    // The first text inserted, which is the empty string, is the last reminder listed.
    EXPECT_EQ(reminders.back().content, texts.front());
}

// Under LIKE, "a%" and "a_" would both match "/usr/bin/ab", so a count of 0 shows the address is
// compared exactly.
TEST_F(StoreTest, LikeWildcardsInAnAddressMatchNothingElse) {
    store::DataStore db = open();
    ASSERT_EQ(db.insertDeskItem(store::DeskItem{0, "a", "/usr/bin/ab"}), 1);
    EXPECT_EQ(db.countDeskItemsByFile("/usr/bin/a%"), 0);
    EXPECT_EQ(db.countDeskItemsByFile("/usr/bin/a_"), 0);
    EXPECT_EQ(db.countSeenMessage("%"), 0);
}

}  // namespace
