// The tray icon waits for a tray: one that is there at start, one that comes later, none.
#include "platform/desktop/tray_watch.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

TEST(TrayWatch, SaysOnceWhenATrayIsThereOrAppears) {
    struct Case {
        const char* name;
        int absentChecks;  // how many looks find no tray before one is there; -1: never
        int appearances;
    };
    for (const Case& c : {Case{"at start", 0, 1}, Case{"later", 3, 1}, Case{"never", -1, 0}}) {
        SCOPED_TRACE(c.name);
        int looks = 0;
        platform::TrayWatch watch([&] { return c.absentChecks >= 0 && looks++ >= c.absentChecks; });
        QSignalSpy appeared(&watch, &platform::TrayWatch::appeared);
        watch.start(5);
        QTest::qWait(200);
        EXPECT_EQ(appeared.count(), c.appearances);
        EXPECT_EQ(watch.isWatching(), c.appearances == 0);
    }
}

}  // namespace
