// The top-edge panel on a real X server, with a window manager or without one: the script
// under_x11.sh starts Xvfb (1280 × 800, as the fake screen says) and, when asked, openbox.
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "shell/main_window.h"
#include "tests/shell/fakes.h"

namespace {

using shell::DockTimer;
using shell::MainWindow;

// With QORVEL_SHOTS set, the whole screen is saved there for a look by eye.
void saveScreen(const char* name) {
    const QString dir = qEnvironmentVariable("QORVEL_SHOTS");
    if (dir.isEmpty()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + u'/' + QLatin1String(name));
}

// The window's position as the X server has it, which a window manager may have changed.
int settledTop(MainWindow& w) {
    QTest::qWait(300);
    return w.geometry().top();
}

TEST(TopEdgeOnX11, SlidesBehindTheTopEdgeAndBackExactly) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    fakes::Context f;
    f.ctx.settings.startwz = 2;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(760, 6));

    f.screen.mouse = QPoint(900, 300);  // over the panel: it stays down once docked
    w.dock().onTimer(DockTimer::Start);
    EXPECT_EQ(settledTop(w), 0);

    // The mouse leaves the panel's column: the watch timer slides it up.
    f.screen.mouse = QPoint(200, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.geometry().top() == shell::kDockedHiddenTop; }, 3000));
    EXPECT_EQ(settledTop(w), shell::kDockedHiddenTop);
    saveScreen("docked-hidden.png");
    EXPECT_EQ(w.geometry().left(), 760);
    EXPECT_TRUE(w.dock().topBalloonShown());
    EXPECT_TRUE(w.timer(DockTimer::Watch).isActive());

    // Touching the top edge above it brings it back.
    f.screen.mouse = QPoint(800, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry().top() == 0; }, 3000));
    EXPECT_EQ(settledTop(w), 0);
    EXPECT_TRUE(w.timer(DockTimer::Watch).isActive());

    // And it hides again: the cycle did not get stuck half-way.
    f.screen.mouse = QPoint(200, 300);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.geometry().top() == shell::kDockedHiddenTop; }, 3000));
    EXPECT_EQ(settledTop(w), shell::kDockedHiddenTop);
}

// The title the window manager shows: the program's own, without Qt's " — name" suffix.
TEST(TitlesOnX11, WindowsCarryTheirOwnTitleOnce) {
    fakes::Context f;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_EQ(xprop.readAllStandardOutput().trimmed().toStdString(),
              "_NET_WM_NAME(UTF8_STRING) = \"Qorvel万年历 V7.5\"");
}

}  // namespace
