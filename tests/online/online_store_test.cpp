// The online services against a real database in a temporary folder: announcements are
// shown once per database, and the city located on the first run is saved.
#include "online/online_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "online/gbk.h"
#include "online/notice.h"
#include "online/weather.h"
#include "store/data_store.h"
#include "tests/online/canned_answer.h"

namespace online {
namespace {

// A program folder under the system's temporary folder with its database and tables.
class Database {
public:
    // mkdtemp fills in the XXXXXX and creates a folder of its own. The database is then opened,
    // its tables are made, and the settings are loaded once.
    Database() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qorvel-online-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        platform::Environment env;
        env.home = dir_;
        EXPECT_TRUE(paths.fillPaths(dir_ + "/qorvel-wnl", env));
        store::DataStore db(paths);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        db.loadSettings(false);
    }
    // Removes the whole temporary tree, database included.
    ~Database() { std::filesystem::remove_all(dir_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    store::AppPaths paths;

private:
    std::string dir_;
};

// Pages are written in UTF-8 and served in GBK; an unknown URL answers 404.
NetAccess serving(std::map<std::string, std::string> pages) {
    return NetAccess{.online = [](const std::string&) { return true; },
                     .fetch =
                         [pages = std::move(pages)](const std::string& url) {
                             auto it = pages.find(url);
                             return it == pages.end() ? testing::answered("", 404)
                                                      : testing::answered(utf8ToGbk(it->second));
                         }};
}

// Each unique_ptr from openSeenMessages lives until the end of its full expression, so .get()
// stays valid during the fetch. At hour 9 the text opens the notice in 1000 ms. At hour 14 the
// same words with trailing spaces are not shown (0), and the table holds one row for their digest.
// A fresh database shows the text again.
TEST(OnlineStore, AnnouncementShownOncePerDatabaseAcrossTwoHours) {
    OnlineHosts hosts;
    hosts.update = "http://update.test";
    NetAccess net = serving({{"http://update.test/9.txt", "消息文本=欢迎使用"},
                             {"http://update.test/14.txt", "消息文本=欢迎使用  "}});
    SharedNotice notice;
    Database first;
    EXPECT_EQ(
        fetchAnnouncement(net, hosts, 9, notice, openSeenMessages(first.paths).get()).openNoticeMs,
        1000);
    EXPECT_EQ(
        fetchAnnouncement(net, hosts, 14, notice, openSeenMessages(first.paths).get()).openNoticeMs,
        0);
    store::DataStore db(first.paths);
    ASSERT_TRUE(db.openDatabase());
    EXPECT_EQ(db.countSeenMessage(announcementDigest("欢迎使用")), 1);

    Database second;  // another database has not shown it yet
    EXPECT_EQ(fetchAnnouncement(net, hosts, 14, notice, openSeenMessages(second.paths).get())
                  .openNoticeMs,
              1000);
}

TEST(OnlineStore, NoDatabaseMeansNoStoreAndNothingShown) {
    // Paths that were never filled lead to no database, so no store is opened.
    store::AppPaths nowhere;  // never filled: no database path
    EXPECT_EQ(openSeenMessages(nowhere), nullptr);
}

// A page-format server locates the city when the saved one is empty. saveLocatedCity updates the
// record in memory and in the database, which a fresh DataStore confirms by reading it back.
TEST(OnlineStore, CityLocatedOnTheFirstRunIsSaved) {
    Database data;
    store::DataStore db(data.paths);
    ASSERT_TRUE(db.openDatabase());
    store::SettingsRecord settings = db.loadSettings(false);
    ASSERT_EQ(settings.weathercity, "");

    OnlineHosts hosts;
    hosts.weatherPage = "http://weather.test";
    NetAccess net =
        serving({{"http://weather.test/iframe_weather.php?type=w",
                  "<div class=\"tab_hd clearfix\"><h3>杭州 今天<span></span></h3></div>"
                  "<div class=\"day\">http://i.test/d.png 小雨</div><div class=\"night\">"}});
    WeatherResult r =
        refreshWeather(net, hosts, settings.weathercity, cal::makeDateTime(2024, 5, 1, 10));
    ASSERT_EQ(r.outcome, WeatherResult::Outcome::Shown);
    ASSERT_TRUE(r.locatedCity.has_value());
    EXPECT_TRUE(saveLocatedCity(data.paths, settings, *r.locatedCity));
    EXPECT_EQ(settings.weathercity, "杭州");
    store::DataStore reread(data.paths);
    ASSERT_TRUE(reread.openDatabase());
    EXPECT_EQ(reread.loadSettings(false).weathercity, "杭州");
}

}  // namespace
}  // namespace online
