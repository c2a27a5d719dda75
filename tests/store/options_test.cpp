// Preferences kept by name beside the settings row: never written, written, written again, and a
// store that cannot answer.
#include <gtest/gtest.h>

#include "store/statement.h"
#include "tests/store/store_fixture.h"

namespace {

using testsupport::StoreTest;

TEST_F(StoreTest, AnOptionReadsBackAsLastWrittenAndNeverWrittenIsNoRow) {
    store::DataStore db = open();
    // An older file has no option table at all: that is "never set", not a failure.
    const store::Lookup<std::string> before = db.readOption("export.lunarForm");
    EXPECT_TRUE(before.noRow());
    EXPECT_FALSE(before.failed());

    ASSERT_EQ(db.writeOption("export.lunarForm", "rscale"), 1);
    ASSERT_EQ(db.writeOption("other", "x"), 1);
    ASSERT_EQ(db.writeOption("export.lunarForm", "dated"), 1);  // replaced, not doubled
    EXPECT_EQ(*open().readOption("export.lunarForm"), "dated");
    EXPECT_EQ(*open().readOption("other"), "x");
    EXPECT_TRUE(open().readOption("never").noRow());
    store::Statement rows(db.connection(), "Select count(*) From optiontable");
    ASSERT_EQ(rows.step(), store::Statement::Step::Row);
    EXPECT_EQ(rows.int64At(0), 2);
}

TEST_F(StoreTest, AnOptionOnAStoreThatIsNotOpenFails) {
    store::DataStore closed(paths_);
    EXPECT_TRUE(closed.readOption("export.lunarForm").failed());
    EXPECT_EQ(closed.writeOption("export.lunarForm", "rscale"), 0);
}

}  // namespace
