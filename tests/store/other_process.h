// A change made by another process with its own connection, as the sync tool makes it: the
// stale-row tests check what a window still holding the old row does afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "store/app_paths.h"
#include "store/data_store.h"

namespace testsupport {

// Runs `change` on the database of `paths` in a child process; fails the test unless the
// child opened the database and `change` returned true.
inline void changeInAnotherProcess(const store::AppPaths& paths,
                                   const std::function<bool(store::DataStore&)>& change) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store::DataStore db(paths);
        ::_exit(db.openDatabase() && change(db) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace testsupport
