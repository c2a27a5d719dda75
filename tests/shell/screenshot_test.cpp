// Pictures of the main window and the almanac window on a fixed date, kept in the build tree
// for review (and for the README).
#include <QDir>
#include <QImage>

#include "almanac/window/almanac_window.h"
#include "shell/main_window.h"
#include "store/widgets/settings_page.h"
#include "syncapp/widgets/sync_account_dialog.h"
#include "tests/shell/fakes.h"

namespace {

TEST(Screenshots, MainWindowAndAlmanacOnAFixedDate) {
    fakes::Context f;
    f.clock.set(2013, 10, 14, 8, 0, 0);  // a Monday; 1 October, a festival, is in the grid
    shell::MainWindow w(f.ctx, f.options());
    w.show();
    QApplication::processEvents();
    QDir().mkpath(fakes::artifactDir());
    const QImage main = w.grab().toImage();
    ASSERT_EQ(main.size(), QSize(320, 600));
    EXPECT_TRUE(main.save(fakes::artifactDir() + "/main-window.png"));

    w.openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0));
    QWidget* almanac = f.ctx.windows.first("gaownlWindows");
    ASSERT_NE(almanac, nullptr);
    QApplication::processEvents();
    const QImage sheet = almanac->grab().toImage();
    ASSERT_EQ(sheet.size(), QSize(870, 600));
    EXPECT_TRUE(sheet.save(fakes::artifactDir() + "/almanac-window.png"));

    w.selectPage(shell::kDeskPage);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(fakes::artifactDir() + "/desk-page.png"));

    w.selectPage(shell::kSettingsPage);
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().toImage().save(fakes::artifactDir() + "/settings-page.png"));
    w.settingsPage()->openSyncAccount();
    QApplication::processEvents();
    ASSERT_NE(w.settingsPage()->syncAccountDialog(), nullptr);
    EXPECT_TRUE(w.settingsPage()->syncAccountDialog()->grab().toImage().save(fakes::artifactDir() +
                                                                             "/sync-account.png"));
}

}  // namespace
