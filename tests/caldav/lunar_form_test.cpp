// The lunar form an account sends: dated days by default, which every client reads, and the
// RFC 7529 rule only when sync.ini asks for it.
#include <gtest/gtest.h>

#include <fstream>

#include "caldav/sync.h"
#include "tests/caldav/hostile_dav.h"
#include "tests/caldav/sync_fixture.h"
#include "tests/store/test_support.h"

namespace {

// Checks that lunar_rule=rscale in sync.ini sets lunarRscale, and that writeAccount carries both
// true and false through a reload.
TEST(SyncLunarForm, AccountFileCarriesTheChoice) {
    testsupport::TempDir dir;
    const std::string ini = dir.path() + "/sync.ini";
    std::ofstream(ini) << "[caldav]\nurl=https://dav.example.net/\nuser=anna\nlunar_rule=rscale\n";
    const store::Lookup<caldav::Account> loaded = caldav::loadAccount(ini);
    ASSERT_TRUE(loaded);
    caldav::Account a = *loaded;
    EXPECT_TRUE(a.lunarRscale);
    // Written back, the choice stays; without the line it is off.
    ASSERT_TRUE(caldav::writeAccount(ini, a));
    EXPECT_TRUE(caldav::loadAccount(ini)->lunarRscale);
    a.lunarRscale = false;
    ASSERT_TRUE(caldav::writeAccount(ini, a));
    EXPECT_FALSE(caldav::loadAccount(ini)->lunarRscale);
}

// Runs each setting against its own fresh server. The single anniversary must arrive as exactly
// one item that has RDATE either way, and that has RSCALE=CHINESE only when the account asks for
// the rule.
TEST(SyncLunarForm, DatedByDefaultRuleOnRequest) {
    for (const bool rscale : {false, true}) {
        SCOPED_TRACE(rscale ? "rscale" : "default");
        caldavtest::HostileDav server;
        testsupport::TempDir dir;
        const store::AppPaths p = testsupport::pathsIn(dir.path());
        {
            store::DataStore db(p);
            ASSERT_TRUE(db.openDatabase() && db.createTables());
            // The block closes the DataStore before syncOnce opens the same paths.
            ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 0}), 1);
        }
        caldav::Account account{server.url(), caldavtest::kUser, ""};
        account.lunarRscale = rscale;
        ASSERT_EQ(caldav::syncOnce(p, account, caldavtest::kPassword).outcome, caldav::Outcome::Ok);
        const auto items = server.items();
        ASSERT_EQ(items.size(), 1u);
        const std::string& text = items.begin()->second;
        EXPECT_NE(text.find("RDATE"), std::string::npos) << text;
        EXPECT_EQ(text.find("RSCALE=CHINESE") != std::string::npos, rscale) << text;
    }
}

}  // namespace
