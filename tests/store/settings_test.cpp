// The settings row: what each write touches and what it leaves alone.
#include <gtest/gtest.h>

#include <vector>

#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

store::SettingsRecord changedSettings() {
    store::SettingsRecord s = store::defaultSettings(false);
    s.ymcolour = 0x123456;
    s.bqcolour = 0xFFFFFF;
    s.bqbackdrop = "/home/u/图片/便签.jpg";
    s.isstart = 1;
    s.startwz = 3;
    s.weathercity = "安庆";
    s.opcount = 1;          // never written by insert or update
    s.deskpic = {1, 2, 3};  // likewise
    return s;
}

TEST_F(StoreTest, UpdateWritesTheFifteenColumnsAndKeepsOpcountAndIcons) {
    store::DataStore db = open();
    db.loadSettings(false);
    const std::vector<uint8_t> icons = {0x89, 'P', 'N', 'G', 0, 0xFF};
    ASSERT_EQ(db.saveDeskIcons(icons), 1);
    ASSERT_EQ(db.markDesktopLoaded(), 1);

    ASSERT_EQ(db.updateSettings(changedSettings()), 1);
    store::SettingsRecord expected = changedSettings();
    expected.opcount = 1;
    expected.deskpic = icons;
    EXPECT_EQ(db.loadSettings(false), expected);
    EXPECT_EQ(db.countSettingsRows(), 1);
}

TEST_F(StoreTest, InsertWritesOpcountZeroAndNoIcons) {
    store::DataStore db = open();
    ASSERT_EQ(db.countSettingsRows(), 0);
    ASSERT_EQ(db.insertSettings(changedSettings()), 1);
    store::SettingsRecord expected = changedSettings();
    expected.opcount = 0;
    expected.deskpic.clear();
    EXPECT_EQ(db.loadSettings(false), expected);
}

TEST_F(StoreTest, IconsNeverSavedReadBackAsEmptyBytes) {
    store::DataStore db = open();
    EXPECT_TRUE(db.loadSettings(false).deskpic.empty());
    ASSERT_EQ(db.saveDeskIcons(std::vector<uint8_t>{}), 1);
    EXPECT_TRUE(db.loadSettings(false).deskpic.empty());
}

TEST_F(StoreTest, IconsWithoutASettingsRowGoIntoARowOfTheirOwn) {
    store::DataStore db = open();
    const std::vector<uint8_t> icons(70000, 0xAB);
    ASSERT_EQ(db.saveDeskIcons(icons), 1);
    EXPECT_EQ(db.countSettingsRows(), 1);
    EXPECT_EQ(db.loadSettings(false).deskpic, icons);
}

TEST_F(StoreTest, WeatherCityIsWrittenAloneFromAnotherStore) {
    open().loadSettings(false);
    {
        store::DataStore worker = open();
        ASSERT_EQ(worker.saveWeatherCity("北京"), 1);
    }
    store::SettingsRecord expected = store::defaultSettings(false);
    expected.weathercity = "北京";
    EXPECT_EQ(open().loadSettings(false), expected);
}

TEST_F(StoreTest, ACopiedStoreSharesTheConnection) {
    store::DataStore first = open();
    store::DataStore copy = first;
    EXPECT_EQ(copy.connection(), first.connection());
    EXPECT_EQ(copy.paths().databasePath(), first.paths().databasePath());
    first = store::DataStore();
    EXPECT_EQ(copy.insertNote(store::NoteRecord{0, "still open", 20240101000000, 0, 0}), 1);
}

}  // namespace

namespace {

TEST(SettingsRecord, StoredSwitchesDecodeOnceWithUnknownPositionsInTheTray) {
    struct Case {
        int16_t isstart, startwz;
        bool session;
        store::StartPosition position;
    };
    const Case cases[] = {
        {1, 1, true, store::StartPosition::Tray},   {0, 2, false, store::StartPosition::TopEdge},
        {1, 3, true, store::StartPosition::Right},  {2, 0, false, store::StartPosition::Tray},
        {-1, 7, false, store::StartPosition::Tray},
    };
    for (const Case& c : cases) {
        store::SettingsRecord s;
        s.isstart = c.isstart;
        s.startwz = c.startwz;
        EXPECT_EQ(s.startsWithSession(), c.session) << c.isstart;
        EXPECT_EQ(s.startPosition(), c.position) << c.startwz;
    }
}

}  // namespace
