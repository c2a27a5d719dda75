// The main window as the user meets it: pages and their buttons, the main menu, the exit
// order, the chime, the tools row and the about window.
#include "shell/main_window.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <chrono>
#include <functional>

#include "almanac/window/almanac_window.h"
#include "quickdesk/widgets/desk_page.h"
#include "reminders/widgets/reminder_page.h"
#include "shell/about_window.h"
#include "shell/chime.h"
#include "shell/dock_controller.h"
#include "shell/reporting_launcher.h"
#include "shell/tools_panel.h"
#include "store/widgets/settings_form.h"
#include "tests/shell/fakes.h"
#include "tests/support/watchdog.h"
#include "ui/animation_box.h"
#include "ui/balloon_tip.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"

namespace {

using shell::MainWindow;

// Each test gets a fresh fakes::Context, with a fake clock, screen, launcher and power switch over
// its own temporary database, and builds the window itself, so it can set the clock or the start
// position first.
class MainWindowTest : public ::testing::Test {
protected:
    // f is declared before w, so w, which is built from f.ctx and f.options(), is always destroyed
    // before the context it reads.
    fakes::Context f;
    std::unique_ptr<MainWindow> w;
    // startwz is written into the settings before the window is constructed, because the window
    // reads the start position then. With 1 it opens at (960, 160) and with 2 at (760, 6), as the
    // tests below check.
    void build(int startwz = 1) {
        f.ctx.settings.startwz = int16_t(startwz);
        w = std::make_unique<MainWindow>(f.ctx, f.options());
        w->show();
        // Runs the pending show and layout events so that geometry and visibility checks see the
        // window as it is shown.
        QApplication::processEvents();
    }
    // Destroys the window while the fixture's context still exists, then runs the pending events
    // so nothing queued for it is left behind.
    void TearDown() override {
        w.reset();
        QApplication::processEvents();
    }
};

TEST_F(MainWindowTest, OpensAsTheDesignedPanel) {
    build();
    EXPECT_EQ(w->objectName(), "wnlWindows");
    EXPECT_EQ(w->windowTitle(), "Qorvel万年历 V7.5");
    EXPECT_EQ(w->size(), QSize(320, 600));
    // On the fake 1280-wide screen, 1280 − 320 = 960 puts the panel's right edge on the screen's
    // right edge.
    EXPECT_EQ(w->geometry().topLeft(), QPoint(960, 160));  // tray mode on 1280 x 800
    auto* list = w->findChild<QStackedWidget*>("myList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry(), QRect(QPoint(0, 30), ui::kPageSize));
    EXPECT_EQ(w->currentPage(), shell::kCalendarPage);
    EXPECT_EQ(w->button("CaiDanButton")->geometry(), QRect(0, 576, 45, 24));
    EXPECT_EQ(w->button("myhomeButton")->geometry(), QRect(286, 568, 25, 25));
    // A control registered twice keeps the later tooltip; the page controls got theirs.
    EXPECT_EQ(w->button("closeWnlwinButton")->toolTip(), "隐藏到时间区,鼠标进入即显示");
    EXPECT_EQ(w->button("backyearButton")->toolTip(), "上一年");
    // A page made when first opened gets its controls' tooltips then.
    EXPECT_EQ(w->findChild<QWidget*>("notepadButton"), nullptr);
    // Calling deskBox() is what makes the quick-desktop page, so notepadButton exists and has its
    // tooltip only from here on.
    ASSERT_NE(w->deskBox(), nullptr);
    EXPECT_EQ(w->button("notepadButton")->toolTip(), "打开系统记事本");
}

// Whatever lies at data/holidays.json, the panel shows at once with the shipped table: a read
// that waited on a FIFO or drained /dev/zero would keep it from ever showing. A watchdog ends
// the run when the window does not come, and the test checks time and peak memory itself.
TEST_F(MainWindowTest, ShowsAtOnceWhateverHolidaysJsonIs) {
    const std::string file = f.ctx.paths.dataDir() + "holidays.json";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    // A FIFO with no writer blocks a plain read forever, and /dev/zero never reaches end of file.
    // Either would stall the window if it read the file without limits.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(file.c_str());
        c.make();
        // ru_maxrss is the peak resident size in kilobytes on Linux. The peak only grows, so the
        // before and after difference shows how far this build raised it, and 64 * 1024 allows 64
        // MiB.
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        {
            // The block limits the watchdog to build() alone, so the checks after it run without
            // it.
            const testsupport::Watchdog watchdog(
                std::chrono::seconds(20),
                std::string("the main window did not show with ") + c.what + " as holidays.json");
            build();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_TRUE(w->isVisible());
        // The 5 s bound is far below the watchdog's 20 s, so a slow read that still finishes fails
        // this check instead of ending the run.
        EXPECT_LT(seconds, 5.0);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024);
        // The window is reset inside the loop so the next case builds a new window that reads the
        // new file.
        w.reset();
    }
    ::unlink(file.c_str());
}

// Page 5 has no button here, and bq_Button selects page 6. The calendar page is current at the
// start, so its button starts disabled.
TEST_F(MainWindowTest, PageButtonsActAsOneRadioGroup) {
    build();
    const std::vector<std::pair<const char*, int>> buttons = {
        {"riliButton", 0}, {"desk_Button", 1},  {"myWebButton", 2},
        {"tx_Button", 3},  {"SetSysButton", 4}, {"bq_Button", 6}};
    EXPECT_FALSE(w->button("riliButton")->isEnabled());
    // After each click, only the clicked button is disabled and every other button in the table is
    // enabled.
    for (const auto& [name, page] :
         {std::pair{"tx_Button", 3}, std::pair{"desk_Button", 1}, std::pair{"riliButton", 0}}) {
        w->button(name)->click();
        EXPECT_EQ(w->currentPage(), page);
        for (const auto& [other, otherPage] : buttons)
            EXPECT_EQ(w->button(other)->isEnabled(), std::string(other) != name)
                << name << " / " << other;
    }
}

TEST_F(MainWindowTest, MainMenuItemsInOrderAndTheHideItemOnlyInTrayMode) {
    // The window is built once per mode and reset at the end of each pass, so the next build
    // starts fresh.
    for (int startwz : {1, 2}) {
        build(startwz);
        QStringList texts;
        // actions() also returns hidden actions, so the text list is the same in both modes; only
        // the hide item's visibility differs.
        for (QAction* a : w->mainMenu()->actions())
            if (!a->isSeparator()) texts << a->text();
        EXPECT_EQ(texts, QStringList({"隐藏到时间栏", "关于Qorvel万年历", "使用帮助", "数据管理",
                                      "检查升级", "退出"}));
        EXPECT_EQ(w->hideAction()->isVisible(), startwz == 1);
        w.reset();
    }
}

// Eight windows are registered in a shuffled order, with bianqianWin twice. The expected
// destruction order follows their tags, not their registration, and the main window comes last.
TEST_F(MainWindowTest, ExitClosesTheOtherWindowsInTheirOrderThenItself) {
    build();
    QStringList destroyed;
    // Registered in a shuffled order; two sticky notes.
    for (const char* tag : {"xiaoxiWindows", "bianqianWin", "uploadWindows", "gaownlWindows",
                            "bianqianWin", "tixingWindows", "zhengWindows", "dataBaseWindows"}) {
        auto* other = new QWidget;
        f.ctx.windows.add(tag, other);
        // tag points to a string literal, so the lambda's copy of it stays valid after the loop
        // ends.
        QObject::connect(other, &QObject::destroyed, [&destroyed, tag] { destroyed << tag; });
    }
    bool exited = false;
    QObject::connect(w.get(), &MainWindow::exiting, [&] { exited = true; });
    QObject::connect(w.get(), &QObject::destroyed, [&] { destroyed << "wnlWindows"; });
    w->menuAction("退出")->trigger();
    EXPECT_TRUE(exited);
    // The main window removes itself with a deferred delete. Without an event loop, that delete
    // runs only when posted DeferredDelete events are sent here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Releasing the pointer keeps TearDown from deleting the same window a second time.
    static_cast<void>(w.release());  // deleted itself
    EXPECT_EQ(destroyed, QStringList({"gaownlWindows", "dataBaseWindows", "bianqianWin",
                                      "bianqianWin", "tixingWindows", "uploadWindows",
                                      "zhengWindows", "xiaoxiWindows", "wnlWindows"}));
}

TEST_F(MainWindowTest, ExitClosesAnOpenAlmanacWindow) {
    build();
    w->openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0));
    // The QPointer becomes null when the almanac window is destroyed, which is what the final
    // check reads.
    QPointer<QWidget> almanac = f.ctx.windows.first("gaownlWindows");
    ASSERT_TRUE(almanac);
    w->exitProgram();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    static_cast<void>(w.release());  // deleted itself
    EXPECT_TRUE(almanac.isNull());
}

TEST_F(MainWindowTest, AWindowManagerCloseHidesInsteadOfExiting) {
    // After a window-manager close the panel is hidden and placed at (960, 160), the same corner
    // position the close button uses.
    build(3);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->geometry().topLeft(), QPoint(960, 160));  // now pops up from the corner
}

// Escape on the panel does what its close button does: it hides, and the program goes on.
TEST_F(MainWindowTest, EscapeHidesThePanelAsTheCloseButtonDoes) {
    build();
    w->activateWindow();
    // The key click goes to the panel only once it is the active window, so the test waits for
    // that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->balloon()->message(), shell::kCornerBalloonText);
    EXPECT_EQ(w->hideAction()->text(), "显示窗口");
    f.screen.mouse = QPoint(1270, 795);
    // The timer handler is called directly with the mouse in the clock corner, instead of waiting
    // for the timer to fire.
    w->dock().onTimer(shell::DockTimer::CornerShow);
    EXPECT_TRUE(w->isVisible());
}

// Escape in an open drop-down, date picker or menu closes only that pop-up: the panel under
// it stays.
TEST_F(MainWindowTest, EscapeInAPopupClosesOnlyThePopup) {
    build(3);
    w->selectPage(shell::kReminderPage);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    reminders::ReminderPage* page = w->reminderPage();
    struct Case {
        const char* name;
        // Each case returns the widget that holds the keyboard in its pop-up, so Escape goes where
        // a user's key press would.
        std::function<QWidget*()> open;  // opens the pop-up, gives the widget with the keyboard
    };
    const Case cases[] = {
        {"kind list",
         [&] {
             page->kindBox()->showPopup();
             return page->kindBox()->view();
         }},
        {"minute list",
         [&] {
             page->minuteBox()->showPopup();
             return page->minuteBox()->view();
         }},
        {"date picker",
         [&] {
             QDateEdit* day = page->dayBox();
             // The click lands 6 px inside the right edge, half-way down, to open the date
             // picker's calendar as a user would.
             QTest::mouseClick(day, Qt::LeftButton, {}, {day->width() - 6, day->height() / 2});
             // Uses the calendar's focus widget when there is one, and the calendar itself
             // otherwise.
             return day->calendarWidget()->focusWidget() ? day->calendarWidget()->focusWidget()
                                                         : day->calendarWidget();
         }},
        {"main menu",
         [&] {
             w->onMenuButton();
             return static_cast<QWidget*>(w->mainMenu());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.open();
        // The pop-up is the top-level window holding the target: the list's own window for a combo
        // box, the menu itself for the main menu.
        QWidget* popup = target->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 2000));
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        // The unchanged hide-item caption shows that Escape closed only the pop-up and never
        // reached the panel's hide.
        EXPECT_EQ(w->hideAction()->text(), shell::kHideItemCaption);
    }
    // With no pop-up open Escape still hides the panel.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindowTest, CloseButtonShowsTheCornerBalloonOnce) {
    build();
    w->button("closeWnlwinButton")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->balloon()->message(), shell::kCornerBalloonText);
    EXPECT_EQ(w->balloon()->anchor(), QPoint(1230, 770));
    EXPECT_TRUE(w->timer(shell::DockTimer::CornerShow).isActive());
    EXPECT_EQ(w->hideAction()->text(), "显示窗口");
    // The mouse reaches the clock corner: the window comes back.
    f.screen.mouse = QPoint(1270, 795);
    w->dock().onTimer(shell::DockTimer::CornerShow);
    EXPECT_TRUE(w->isVisible());
    w->button("closeWnlwinButton")->click();
    // The second hiding leaves timesShown at 1, because the corner balloon is shown only the first
    // time.
    EXPECT_EQ(w->balloon()->timesShown(), 1);
}

TEST_F(MainWindowTest, TopEdgeModeDocksExactlyThroughTheRealWindow) {
    build(2);
    // Top-edge mode first places the panel 6 px below the top, and the Start timer docks it after
    // 10000 ms.
    EXPECT_EQ(w->geometry().topLeft(), QPoint(760, 6));
    ASSERT_TRUE(w->timer(shell::DockTimer::Start).isActive());
    EXPECT_EQ(w->timer(shell::DockTimer::Start).interval(), 10000);
    w->dock().onTimer(shell::DockTimer::Start);
    EXPECT_EQ(w->y(), 0);
    f.screen.mouse = QPoint(200, 300);
    w->dock().onTimer(shell::DockTimer::Watch);
    // (200, 300) lies outside the panel's span of x 760 to 1080, so it slides up: 46 steps × 13 =
    // 598, which leaves 2 of its 600 rows on screen.
    EXPECT_EQ(w->y(), -598);
    EXPECT_TRUE(w->isTopmost());
    // A point on the top edge within the panel's span brings it back down to 0, and it stops
    // staying on top.
    f.screen.mouse = QPoint(800, 1);
    w->dock().onTimer(shell::DockTimer::Watch);
    EXPECT_EQ(w->y(), 0);
    EXPECT_FALSE(w->isTopmost());
}

TEST_F(MainWindowTest, EscapeClosesTheSecondaryWindows) {
    build();
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"gaownlWindows", [&] { w->openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0)); }},
        {"dataBaseWindows", [&] { w->openDataManagement(); }},
        {"aboutwindows", [&] { w->openAbout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(c.name) && top->isVisible()) window = top;
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QPointer<QWidget> watched = window;
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::processEvents();
        // The window may either be destroyed (the QPointer becomes null) or only hidden.
        EXPECT_TRUE(!watched || !watched->isVisible());
    }
}

TEST(AboutWindowTexts, EveryLabelShowsItsWholeTextInsideTheWindow) {
    // The about window is built on its own here, without a context, so only its label layout is
    // tested.
    shell::AboutWindow about;
    about.show();
    for (QLabel* l : about.findChildren<QLabel*>()) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->width(), l->sizeHint().width());
        EXPECT_GE(l->height(), l->sizeHint().height());
        EXPECT_TRUE(about.rect().contains(l->geometry()));
    }
}

TEST_F(MainWindowTest, MenuButtonPopsTheMenuFromTheWindowsLeftEdge) {
    build();
    // The point matches shell::menuButtonPopupPoint for the frame (960, 160, 320, 600) on the
    // 800-high fake screen. The top, 160, is above the threshold of 80, so the lower point, 736,
    // is used.
    EXPECT_EQ(w->menuPopupPoint(), QPoint(960, 736));
    w->button("CaiDanButton")->click();
    EXPECT_TRUE(w->mainMenu()->isVisible());
    w->mainMenu()->hide();
}

TEST_F(MainWindowTest, CellClickOpensTheAlmanacOnThatDayAtTheCurrentTime) {
    f.clock.set(2013, 10, 14, 15, 42, 7);
    build();
    // Cell 3 of October 2013 is the 1st.
    w->findChild<ui::PictureButton*>("dayCell3")->click();
    QWidget* almanac = f.ctx.windows.first("gaownlWindows");
    ASSERT_NE(almanac, nullptr);
    EXPECT_TRUE(almanac->isVisible());
    EXPECT_EQ(qobject_cast<almanac::AlmanacWindow*>(almanac)->moment(),
              cal::makeDateTime(2013, 10, 1, 15, 42, 7));
    // Another day while it is open reuses the window.
    w->findChild<ui::PictureButton*>("dayCell4")->click();
    // The second click sends the open almanac window to the new day, so only one gaownlWindows
    // entry stays registered.
    EXPECT_EQ(f.ctx.windows.windows("gaownlWindows").size(), 1);
    EXPECT_EQ(qobject_cast<almanac::AlmanacWindow*>(almanac)->moment(),
              cal::makeDateTime(2013, 10, 2, 15, 42, 7));
}

// --- the hourly chime -------------------------------------------------------------------

TEST(SettingsWords, TheTopEdgeExplanationNamesTheRealDockingDelay) {
    // The delay is shown in whole seconds by integer division; for example, 10000 ms gives "10秒".
    const std::string delay = std::to_string(shell::kDockDelayMs / 1000) + "秒";
    EXPECT_NE(store::startPositionExplanation(1).find(delay), std::string_view::npos)
        << store::startPositionExplanation(1);
}

TEST(ChimeSchedule, SecondsToTheNextFullHour) {
    struct Case {
        int h, m, s, expected;
    };
    for (const Case& c :
         {Case{10, 59, 59, 1}, Case{10, 0, 0, 3600}, Case{10, 30, 0, 1800}, Case{23, 59, 0, 60}}) {
        EXPECT_EQ(shell::secondsToNextHour(cal::makeDateTime(2013, 10, 14, c.h, c.m, c.s)),
                  c.expected)
            << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(ChimeSchedule, TextsByTheHour) {
    // Only the listed hours are checked; the hours between them are not pinned here.
    const std::vector<std::pair<int, QString>> cases = {
        {0, "深夜:0点整"},   {4, "深夜:4点整"},   {5, "早晨:5点整"},
        {8, "上午:8点整"},   {12, "中午:12点整"}, {13, "中午:13点整"},
        {15, "下午:15点整"}, {19, "晚上:19点整"}, {23, "深夜:23点整"}};
    for (const auto& [hour, text] : cases) EXPECT_EQ(shell::chimeText(hour), text) << hour;
}

TEST(ChimeSchedule, ATimerFiringSlightlyEarlyStillNamesTheNewHour) {
    int hour = -1;
    // A time within a short distance of a full hour names the nearest full hour: 10:59:59 gives
    // 11, 23:00:01 gives 23, and 23:59:30 wraps to 0.
    EXPECT_TRUE(shell::chimeHourAt(cal::makeDateTime(2013, 10, 14, 10, 59, 59), hour));
    EXPECT_EQ(hour, 11);
    EXPECT_TRUE(shell::chimeHourAt(cal::makeDateTime(2013, 10, 14, 23, 0, 1), hour));
    EXPECT_EQ(hour, 23);
    EXPECT_TRUE(shell::chimeHourAt(cal::makeDateTime(2013, 10, 14, 23, 59, 30), hour));
    EXPECT_EQ(hour, 0);
    // Far from a full hour (a resumed machine): no chime.
    EXPECT_FALSE(shell::chimeHourAt(cal::makeDateTime(2013, 10, 14, 10, 27, 0), hour));
}

TEST_F(MainWindowTest, ChimeShowsAtTheFullHourAndRearmsWhenItCloses) {
    f.clock.set(2013, 10, 14, 10, 59, 59);
    build();
    EXPECT_TRUE(w->chimeTimer().isActive());
    // At 10:59:59 the next full hour is 1 s away, so the interval is 1 × 1000 ms.
    EXPECT_EQ(w->chimeTimer().interval(), 1000);

    f.clock.set(2013, 10, 14, 11, 0, 0);
    w->onChimeTimer();
    auto* chime = qobject_cast<shell::ChimeWindow*>(f.ctx.windows.first("zhengWindows"));
    ASSERT_NE(chime, nullptr);
    // 1080 = 1280 − 200 puts the chime window's right edge on the screen's right edge.
    EXPECT_EQ(chime->geometry(), QRect(1080, 700, 200, 60));
    EXPECT_EQ(chime->label()->text(), "上午:11点整");
    EXPECT_EQ(chime->label()->geometry(), QRect(0, 12, 200, 40));
    EXPECT_EQ(chime->colourKey(), QColor(0, 0, 255));
    EXPECT_EQ(chime->closeTimer().interval(), 5000);
    // The chime timer stays stopped while the chime window is open, so the hour cannot chime
    // twice.
    EXPECT_FALSE(w->chimeTimer().isActive());

    // Closed five seconds later: armed from that moment for the next full hour.
    f.clock.set(2013, 10, 14, 11, 0, 5);
    // close() destroys the chime window once pending events run, and the QPointer then reads null.
    QPointer<QWidget> alive = chime;
    chime->close();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(w->chimeTimer().isActive());
    // The timer is rearmed from the moment of closing: 3600 − 5 = 3595 s to 12:00.
    EXPECT_EQ(w->chimeTimer().interval(), 3595 * 1000);
}

// --- tools and about --------------------------------------------------------------------

TEST(ShutdownList, ValuesSelectTheKinds) {
    using K = platform::ShutdownKind;
    // Item 0 is the "选择" placeholder and maps to no kind; 5 is past the last item and maps to none
    // either.
    EXPECT_FALSE(shell::shutdownKindOfItem(0).has_value());
    EXPECT_EQ(shell::shutdownKindOfItem(1), K::PowerOff);
    EXPECT_EQ(shell::shutdownKindOfItem(2), K::Restart);
    EXPECT_EQ(shell::shutdownKindOfItem(3), K::Hibernate);  // 睡眠 hibernates
    EXPECT_EQ(shell::shutdownKindOfItem(4), K::LogOff);
    EXPECT_FALSE(shell::shutdownKindOfItem(5).has_value());
}

TEST(ShutdownCommands, MapToSystemctlAndLoginctl) {
    QString program;
    QStringList args;
    ASSERT_TRUE(platform::shutdownCommand(platform::ShutdownKind::Hibernate, "", program, args));
    EXPECT_EQ(program + " " + args.join(' '), "systemctl hibernate");
    ASSERT_TRUE(platform::shutdownCommand(platform::ShutdownKind::LogOff, "c2", program, args));
    EXPECT_EQ(program + " " + args.join(' '), "loginctl terminate-session c2");
    // Logging off needs a session id, so an empty id gives no command.
    EXPECT_FALSE(platform::shutdownCommand(platform::ShutdownKind::LogOff, "", program, args));
}

TEST_F(MainWindowTest, ShutdownButtonWithoutAChoiceShowsAPromptAndSwitchesNothingOff) {
    build();
    w->selectPage(shell::kDeskPage);
    shell::ToolsPanel* tools = w->tools();
    // The prompts go onto the quick-desktop page the user sees, not onto a box behind it.
    ASSERT_EQ(w->pageContainer(shell::kDeskPage), w->deskBox());
    // The prompts' parent is the quick-desktop page itself, the same widget that pageContainer
    // returns for that page.
    EXPECT_EQ(tools->shutdownList()->parentWidget(), w->deskBox());
    EXPECT_EQ(tools->shutdownList()->currentText(), "选择");
    tools->button("closeSysButton")->click();
    // With the placeholder selected, each click adds its own prompt with its own id. Both prompts
    // share the text, the position (130, 423) and the 3000 ms removal delay.
    tools->button("closeSysButton")->click();
    const QList<int> prompts = tools->prompts();
    ASSERT_EQ(prompts.size(), 2);
    for (int id : prompts) {
        EXPECT_EQ(w->deskBox()->text(id), "请选择关机项...");
        EXPECT_EQ(w->deskBox()->position(id), QPoint(130, 423));
        EXPECT_EQ(w->deskBox()->colour(id), quickdesk::deskMessagePattern({}).colour);
        EXPECT_EQ(w->deskBox()->pendingRemovalDelay(id), 3000);
    }
    EXPECT_TRUE(f.power.requests.isEmpty());

    tools->shutdownList()->setCurrentIndex(3);  // 睡眠
    tools->button("closeSysButton")->click();
    // Only after a real item is chosen does one click reach the power switch, and index 3 gives
    // Hibernate.
    EXPECT_EQ(f.power.requests, QList<platform::ShutdownKind>{platform::ShutdownKind::Hibernate});
}

TEST_F(MainWindowTest, ToolButtonsStartTheirTools) {
    build();
    for (const char* name : {"notepadButton", "calcButton", "myPcButton", "mykongZhiButton"})
        w->tools()->button(name)->click();
    // The fake launcher records the tools in click order, one for each button.
    EXPECT_EQ(f.launcher.tools,
              (QList<platform::Tool>{platform::Tool::TextEditor, platform::Tool::Calculator,
                                     platform::Tool::FileManager, platform::Tool::SystemSettings}));
    EXPECT_EQ(w->tools()->button("closeSysButton")->geometry(), QRect(177, 458, 36, 36));
}

// With nothing installed to open them, the tools and the links say what is missing instead
// of doing nothing.
TEST_F(MainWindowTest, ToolsAndLinksThatNothingCanOpenSaySo) {
    // The launcher as the application builds it: failures go to the main window.
    shell::ReportingLauncher reporting(f.launcher);
    // The wrapper is installed before the build, because the window takes its launcher from the
    // context when it is constructed.
    f.ctx.services.launcher = &reporting;
    build();
    // The signal is connected after the build, because the window exists only from then on.
    QObject::connect(&reporting, &shell::ReportingLauncher::failed, w.get(),
                     &MainWindow::showLauncherFailure);
    // From here every open and startTool call on the fake launcher fails.
    f.launcher.works = false;
    struct Case {
        std::function<void()> act;
        const char* message;
    };
    const Case cases[] = {
        {[&] { w->tools()->button("notepadButton")->click(); },
         "没有找到记事本（文本编辑器），请先安装一个"},
        {[&] { w->tools()->button("myPcButton")->click(); },
         "没有找到我的电脑（文件管理器），请先安装一个"},
        {[&] { w->tools()->button("mykongZhiButton")->click(); },
         "没有找到控制面板（系统设置），请先安装一个"},
        // Help and the forum have no page and are hidden; the television link has one.
        {[&] { w->button("tv_Button")->click(); }, "没有找到可以打开网页的浏览器"},
    };
    for (const Case& c : cases) {
        const int before = w->balloon()->timesShown();
        c.act();
        EXPECT_EQ(w->balloon()->timesShown(), before + 1) << c.message;
        EXPECT_EQ(w->balloon()->message().toStdString(), c.message);
    }
    // Opening a folder that nothing can open gives the file-manager message.
    EXPECT_EQ(shell::openFailureText(f.dir.path()), "没有找到可以打开文件夹的文件管理器");
    // reporting is a local of the test body and is destroyed before TearDown would reset w, so the
    // window must go first.
    w.reset();  // before the launcher it reaches
}

TEST(ToolCandidates, TheFirstInstalledProgramIsUsedAndNoneMeansNothing) {
    platform::Command c;
    // The lookup returns a full path or an empty string. kcalc is chosen although xcalc is found
    // too, so candidates are tried in a fixed order.
    EXPECT_TRUE(platform::resolveTool(
        platform::Tool::Calculator, "/home/u",
        [](const QString& n) { return n == "kcalc" || n == "xcalc" ? "/usr/bin/" + n : QString(); },
        c));
    EXPECT_EQ(c.program, "/usr/bin/kcalc");
    EXPECT_TRUE(platform::resolveTool(
        platform::Tool::FileManager, "/home/u",
        [](const QString& n) { return n == "thunar" ? "/usr/bin/thunar" : QString(); }, c));
    // The file manager is given the home folder as its only argument.
    EXPECT_EQ(c, (platform::Command{"/usr/bin/thunar", {"/home/u"}}));
    // When the lookup finds no candidate, resolveTool returns false.
    EXPECT_FALSE(platform::resolveTool(
        platform::Tool::TextEditor, "/home/u", [](const QString&) { return QString(); }, c));
}

TEST_F(MainWindowTest, AboutWindowClosesWhenTheUserClicksElsewhereAndOpensAnew) {
    build();
    w->menuAction("关于Qorvel万年历")->trigger();
    QPointer<QWidget> about = QApplication::activeWindow();
    auto find = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "aboutwindows" && top->isVisible()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    about = find();
    ASSERT_TRUE(about);
    EXPECT_EQ(about->size(), QSize(380, 350));
    // Activating the about window and then the main window makes the about window lose focus, and
    // it deletes itself. The sendPostedEvents call below delivers that deletion.
    QApplication::setActiveWindow(about);
    QApplication::processEvents();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
    // After the about window is destroyed, openAbout makes and shows a new one.
    w->openAbout();
    EXPECT_NE(find(), nullptr);
}

}  // namespace
