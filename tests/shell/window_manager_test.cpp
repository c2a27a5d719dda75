// The top-edge panel on a real X server, with a window manager or without one: the script
// under_x11.sh starts Xvfb (1280 × 800, as the fake screen says) and, when asked, openbox.
#include <xcb/xcb.h>

#include <QDialog>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>
#include <cstdlib>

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

// The windows the window manager stacks, bottom to top.
QList<WId> stackingOrder() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(5000)) return {};
    QList<WId> ids;
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    for (const QString& part : out.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << part.trimmed().toULongLong(nullptr, 16);
    return ids;
}

bool managed() { return !stackingOrder().isEmpty(); }

// The owner a window tells the window manager (WM_TRANSIENT_FOR), 0 for none.
WId transientFor(WId window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                          QStringLiteral("WM_TRANSIENT_FOR")});
    if (!xprop.waitForFinished(5000)) return 0;
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    return out.section(u'#', 1).trimmed().toULongLong(nullptr, 16);
}

// A right-edge panel dragged onto the top edge stays there whole; under a window manager a
// slide up would stop part-way (openbox at -540) and leave it stuck.
TEST(RightEdgeOnX11, DraggedToTheTopEdgeItStaysWhole) {
    fakes::Context f;
    f.ctx.settings.startwz = 3;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (int draggedTo : {0, -120}) {
        SCOPED_TRACE(draggedTo);
        f.screen.mouse = QPoint(1000, 300);
        w.move(w.x(), draggedTo);           // as the drag moves it
        f.screen.mouse = QPoint(200, 700);  // and the pointer leaves the panel
        QTest::qWait(600);
        EXPECT_EQ(settledTop(w), 0);
        EXPECT_FALSE(w.timer(DockTimer::Watch).isActive());
    }
}

// A modal question stands above a note that stays on top, so the note's buttons it blocks are
// never all that the user can see.
TEST(StackingOnX11, ModalQuestionAboveAWindowThatStaysOnTop) {
    if (!managed()) GTEST_SKIP() << "stacking is the window manager's";
    fakes::Context f;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget note(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    note.setGeometry(400, 250, 400, 300);
    note.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&note));
    QDialog question;  // as the sync password question: no parent of its own
    question.setWindowTitle(QStringLiteral("同步密码"));
    question.setModal(true);
    question.setGeometry(450, 300, 300, 150);
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    QTest::qWait(300);
    const QList<WId> order = stackingOrder();
    ASSERT_TRUE(order.contains(note.winId()));
    ASSERT_TRUE(order.contains(question.winId()));
    EXPECT_GT(order.indexOf(question.winId()), order.indexOf(note.winId()));
    EXPECT_EQ(transientFor(question.winId()), w.winId());
}

// A window opened from a panel that stays on top stands above it.
TEST(StackingOnX11, AlmanacOpensAboveAPanelThatStaysOnTop) {
    if (!managed()) GTEST_SKIP() << "stacking is the window manager's";
    fakes::Context f;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
    w.openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0));
    QWidget* almanac = f.ctx.windows.first(QStringLiteral("gaownlWindows"));
    ASSERT_NE(almanac, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(almanac));
    QTest::qWait(300);
    const QList<WId> order = stackingOrder();
    EXPECT_GT(order.indexOf(almanac->winId()), order.indexOf(w.winId()));
}

// Where a window's top-level frame stands among the root's children, bottom first.
int stackIndex(const QWidget& w) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    auto frame = static_cast<xcb_window_t>(w.winId());
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        if (!tree) return -1;
        const xcb_window_t parent = tree->parent;
        const bool top = parent == tree->root;
        if (top) {
            free(tree);  // NOLINT(cppcoreguidelines-no-malloc)
            xcb_query_tree_reply_t* root =
                xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
            if (!root) return -1;
            const xcb_window_t* children = xcb_query_tree_children(root);
            int index = -1;
            for (int i = 0; i < xcb_query_tree_children_length(root); ++i)
                if (children[i] == frame) index = i;
            free(root);  // NOLINT(cppcoreguidelines-no-malloc)
            return index;
        }
        free(tree);  // NOLINT(cppcoreguidelines-no-malloc)
        frame = parent;
    }
}

// The top-edge panel is placed past the window manager, which stacks only what it manages: a
// window opened from the docked panel must still stand above it, and a click on the panel
// brings the panel forward again.
TEST(StackingOnX11, AlmanacOpensAboveTheDockedTopEdgePanel) {
    fakes::Context f;
    f.ctx.settings.startwz = 2;
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    f.screen.mouse = QPoint(900, 300);
    w.dock().onTimer(DockTimer::Start);
    ASSERT_EQ(settledTop(w), 0);
    w.openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0));
    QWidget* almanac = f.ctx.windows.first(QStringLiteral("gaownlWindows"));
    ASSERT_NE(almanac, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(almanac));
    QTest::qWait(300);
    EXPECT_GT(stackIndex(*almanac), stackIndex(w));

    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(160, 15));
    QTest::qWait(300);
    EXPECT_GT(stackIndex(w), stackIndex(*almanac));
}

// A tray that starts after the program still gets the panel's icon, and a double click on it
// in a top bar at the top right, above the panel, brings the hidden panel back to stay.
TEST(TrayOnX11, ALateTrayGetsTheIconAndItsDoubleClickBringsThePanelBack) {
    // scripts/deps.sh installs the tray: without it this is a broken set-up, not a skip.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty());
    fakes::Context f;  // tray mode
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(300);
    ASSERT_EQ(w.tray(), nullptr) << "a tray was there before the test started one";

    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                  QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                  QStringLiteral("--height"), QStringLiteral("24")});
    ASSERT_TRUE(trayer.waitForStarted(5000));
    const auto stop = qScopeGuard([&] {
        trayer.terminate();
        trayer.waitForFinished(5000);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tray() != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tray()->geometry().width() > 0; }, 5000));
    const QPoint icon = w.tray()->geometry().center();
    EXPECT_LT(icon.y(), 40);  // in the bar at the top

    w.button("closeWnlwinButton")->click();
    ASSERT_FALSE(w.isVisible());
    f.screen.mouse = icon;  // the pointer is at the icon when it is double-clicked
    // The icon's own double click, as the tray hands it over.
    emit w.tray()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 3000));
    QTest::qWait(500);  // the corner auto-hide would have taken it away by now
    EXPECT_TRUE(w.isVisible());
}

// The icon in a tray program of its own, double-clicked with the real pointer through the X
// server (xdotool), as a user does it: the hidden panel comes back and stays.
TEST(TrayOnX11, ARealDoubleClickOnTheTrayIconBringsThePanelBack) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty());
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty());
    QProcess trayer;
    trayer.start(QStringLiteral("trayer"),
                 {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                  QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                  QStringLiteral("--height"), QStringLiteral("24")});
    ASSERT_TRUE(trayer.waitForStarted(5000));
    const auto stop = qScopeGuard([&] {
        trayer.terminate();
        trayer.waitForFinished(5000);
    });
    fakes::Context f;  // tray mode
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tray() != nullptr; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tray()->geometry().width() > 0; }, 5000));
    QTest::qWait(300);  // the tray has laid the icon out
    const QPoint icon = w.tray()->geometry().center();
    EXPECT_GT(icon.y(), 700);  // in the bar at the bottom

    w.button("closeWnlwinButton")->click();
    ASSERT_FALSE(w.isVisible());
    f.screen.mouse = icon;
    auto xdotool = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("xdotool"), args);
        return p.waitForFinished(5000) && p.exitCode() == 0;
    };
    ASSERT_TRUE(xdotool(
        {QStringLiteral("mousemove"), QString::number(icon.x()), QString::number(icon.y())}));
    QTest::qWait(200);
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 3000));
    QTest::qWait(500);
    EXPECT_TRUE(w.isVisible());
    saveScreen("tray-double-click.png");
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
