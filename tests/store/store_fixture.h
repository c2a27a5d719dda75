// A store in a fresh temporary program folder, as a handler would open it.
#pragma once

#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/store/test_support.h"

namespace testsupport {

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : paths_(pathsIn(tmp_.path())) {}

    // A new store over the same file, tables created (start-up does this once).
    [[nodiscard]] store::DataStore open() const {
        store::DataStore db(paths_);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        return db;
    }

    TempDir tmp_;
    store::AppPaths paths_;
};

}  // namespace testsupport
