// Docking at the top edge, the corner pop-up, the hide menu item and the tray double click,
// driven through a fake window that records what the controller asks of it.
#include "shell/dock_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using shell::DockController;
using shell::DockTimer;
using shell::StartPosition;

struct FakeView final : shell::DockView {
    QRect rect{100, 100, 320, 600};
    bool shown = true;
    bool topmost = false;
    int activations = 0;
    std::map<DockTimer, int> running;  // timer -> period
    std::vector<std::pair<QPoint, QString>> balloons;
    std::vector<int> tops;  // every top the window was moved to
    QString caption;
    QSize screen{1280, 800};
    QPoint mouse{0, 400};
    DockController* controller = nullptr;

    [[nodiscard]] QRect frame() const override { return rect; }
    void setFrame(const QRect& f) override {
        rect = f;
        tops.push_back(f.top());
    }
    [[nodiscard]] bool isShown() const override { return shown; }
    void showWindow() override {
        if (shown) return;
        shown = true;
        controller->onShown();
    }
    void hideWindow() override {
        if (!shown) return;
        shown = false;
        controller->onHidden();
    }
    void activate() override { ++activations; }
    void setTopmost(bool on) override { topmost = on; }
    void startTimer(DockTimer t, int ms) override { running[t] = ms; }
    void stopTimer(DockTimer t) override { running.erase(t); }
    void showBalloon(QPoint at, const QString& text) override { balloons.emplace_back(at, text); }
    void setHideItemCaption(const QString& c) override { caption = c; }
    [[nodiscard]] QSize screenSize() const override { return screen; }
    [[nodiscard]] QPoint cursor() const override { return mouse; }
    [[nodiscard]] bool isRunning(DockTimer t) const { return running.count(t) != 0; }
};

struct Dock {
    FakeView view;
    DockController controller;
    explicit Dock(StartPosition mode) : controller(view, mode) {
        view.controller = &controller;
        controller.onFirstShown();
        controller.onShown();
    }
};

TEST(DockStartPlacement, EachStartPositionPlacesTheWindow) {
    struct Case {
        StartPosition mode;
        QRect expected;
        bool delayRunning;
    };
    for (const Case& c : {Case{StartPosition::Tray, {960, 160, 320, 600}, false},
                          Case{StartPosition::TopEdge, {760, 6, 320, 600}, true},
                          Case{StartPosition::Right, {940, 20, 320, 600}, false}}) {
        Dock d(c.mode);
        EXPECT_EQ(d.view.rect, c.expected) << int(c.mode);
        EXPECT_EQ(d.view.isRunning(DockTimer::Start), c.delayRunning);
        if (c.delayRunning) {
            EXPECT_EQ(d.view.running[DockTimer::Start], 10000);
        }
        // The very first showing arms no auto-hide.
        EXPECT_FALSE(d.view.isRunning(DockTimer::CornerHide));
    }
}

TEST(TopEdgeDocking, DocksAfterTheDelayAndSlidesInThirteenPixelSteps) {
    Dock d(StartPosition::TopEdge);
    d.controller.onTimer(DockTimer::Start);
    EXPECT_FALSE(d.view.isRunning(DockTimer::Start));
    EXPECT_EQ(d.view.rect.top(), 0);
    EXPECT_EQ(d.view.running[DockTimer::Watch], 50);
    EXPECT_FALSE(d.view.topmost);

    // The mouse leaves sideways: the window slides up to exactly -598.
    d.view.tops.clear();
    d.view.mouse = QPoint(700, 100);
    d.controller.onTimer(DockTimer::Watch);
    ASSERT_EQ(d.view.tops.size(), 46u);
    for (size_t i = 0; i < d.view.tops.size(); ++i) EXPECT_EQ(d.view.tops[i], -13 * int(i + 1));
    EXPECT_EQ(d.view.rect.top(), -598);
    EXPECT_TRUE(d.view.topmost);
    EXPECT_TRUE(d.view.isRunning(DockTimer::Watch));
    ASSERT_EQ(d.view.balloons.size(), 1u);
    EXPECT_EQ(d.view.balloons[0].first, QPoint(770, 3));
    EXPECT_EQ(d.view.balloons[0].second, shell::kTopBalloonText);

    // Touching the top edge outside the window's span does nothing.
    d.view.mouse = QPoint(760, 2);  // x must be > left
    d.controller.onTimer(DockTimer::Watch);
    EXPECT_EQ(d.view.rect.top(), -598);

    // Touching it above the window slides it back to exactly 0.
    d.view.tops.clear();
    d.view.mouse = QPoint(900, 3);
    d.controller.onTimer(DockTimer::Watch);
    EXPECT_EQ(d.view.tops.size(), 46u);
    EXPECT_EQ(d.view.rect.top(), 0);
    EXPECT_FALSE(d.view.topmost);
    EXPECT_TRUE(d.view.isRunning(DockTimer::Watch));

    // Leaving below: up again, but the balloon is shown only the first time.
    d.view.mouse = QPoint(900, 650);
    d.controller.onTimer(DockTimer::Watch);
    EXPECT_EQ(d.view.rect.top(), -598);
    EXPECT_EQ(d.view.balloons.size(), 1u);
}

TEST(TopEdgeDocking, MouseInsideTheShownWindowKeepsItDown) {
    Dock d(StartPosition::TopEdge);
    d.controller.onTimer(DockTimer::Start);
    d.view.mouse = QPoint(900, 300);
    d.controller.onTimer(DockTimer::Watch);
    EXPECT_EQ(d.view.rect.top(), 0);
}

TEST(TopEdgeDocking, DraggingDownEndsTheWatch) {
    Dock d(StartPosition::TopEdge);
    d.controller.onTimer(DockTimer::Start);
    d.view.rect.moveTop(40);
    d.controller.onPositionChanged();
    EXPECT_FALSE(d.view.isRunning(DockTimer::Watch));
}

// Only the top-edge panel docks. A right-edge panel dragged onto or over the top edge stays
// whole on the screen and never slides: a window manager would stop the slide part-way.
TEST(RightEdgeDragging, StopsAtTheTopEdgeAndNeverDocks) {
    for (int draggedTo : {-300, -40, 0}) {
        SCOPED_TRACE(draggedTo);
        Dock d(StartPosition::Right);
        d.view.rect.moveTop(draggedTo);
        d.controller.onPositionChanged();
        EXPECT_EQ(d.view.rect.top(), 0);
        EXPECT_FALSE(d.view.isRunning(DockTimer::Watch));
        d.view.mouse = QPoint(100, 700);
        d.controller.onTimer(DockTimer::Watch);
        EXPECT_EQ(d.view.rect.top(), 0);
        EXPECT_FALSE(d.view.topmost);
    }
}

// Docks a top-edge window and lets the mouse leave it: it ends hidden behind the edge.
void dockHidden(Dock& d) {
    d.controller.onTimer(DockTimer::Start);
    d.view.mouse = QPoint(100, 700);
    d.controller.onTimer(DockTimer::Watch);
    ASSERT_EQ(d.view.rect.top(), -598);
}

TEST(TrayDoubleClick, TopEdgeModeRedocksFifteenSecondsLater) {
    Dock d(StartPosition::TopEdge);
    dockHidden(d);
    d.controller.onTrayDoubleClick();
    EXPECT_EQ(d.view.rect.top(), 6);
    EXPECT_EQ(d.view.rect.height(), 600);
    EXPECT_EQ(d.view.running[DockTimer::Start], 15000);
    EXPECT_FALSE(d.view.isRunning(DockTimer::Watch));
    d.controller.onTimer(DockTimer::Start);
    EXPECT_EQ(d.view.rect.top(), 0);
}

// A hidden panel asked back from the tray or by a second start comes back in every mode and
// stays, wherever the pointer is: at a tray in a top bar it is above the panel, and left of it
// after a click elsewhere; the corner auto-hide would take it away again at once.
TEST(BringingBack, AHiddenPanelComesBackAndStaysInEveryMode) {
    enum class Request { TrayDoubleClick, SecondStart };
    for (StartPosition mode : {StartPosition::Tray, StartPosition::TopEdge, StartPosition::Right})
        for (Request request : {Request::TrayDoubleClick, Request::SecondStart})
            for (QPoint pointer : {QPoint(1250, 10), QPoint(200, 500), QPoint(1250, 790)}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << int(mode) << ", request " << int(request) << ", pointer "
                             << pointer.x() << ',' << pointer.y());
                Dock d(mode);
                d.controller.onCloseButton();
                ASSERT_FALSE(d.view.shown);
                d.view.mouse = pointer;
                if (request == Request::TrayDoubleClick)
                    d.controller.onTrayDoubleClick();
                else
                    d.controller.onSecondStart();
                EXPECT_TRUE(d.view.shown);
                EXPECT_GE(d.view.activations, 1);
                EXPECT_FALSE(d.view.topmost);  // forward, without staying on top
                for (int tick = 0; tick < 3; ++tick)
                    for (DockTimer t : {DockTimer::CornerHide, DockTimer::CornerShow})
                        if (d.view.isRunning(t)) d.controller.onTimer(t);
                EXPECT_TRUE(d.view.shown);

                // Hidden again and popped up from the corner, it auto-hides as before.
                d.controller.onCloseButton();
                d.view.mouse = QPoint(1250, 790);
                d.controller.onTimer(DockTimer::CornerShow);
                EXPECT_TRUE(d.view.isRunning(DockTimer::CornerHide));
            }
}

TEST(SecondStart, ADockedHiddenPanelComesDownAsFromTheTray) {
    Dock d(StartPosition::TopEdge);
    dockHidden(d);
    d.controller.onSecondStart();
    EXPECT_EQ(d.view.rect.top(), 6);
    EXPECT_EQ(d.view.running[DockTimer::Start], 15000);
}

TEST(CornerPopUp, CloseButtonInRightModeMovesTheWindowToTheClockCorner) {
    Dock d(StartPosition::Right);
    d.controller.onCloseButton();
    EXPECT_FALSE(d.view.shown);
    EXPECT_EQ(d.view.rect, QRect(960, 160, 320, 600));
    EXPECT_EQ(d.view.caption, shell::kShowItemCaption);
    ASSERT_EQ(d.view.balloons.size(), 1u);
    EXPECT_EQ(d.view.balloons[0].first, QPoint(1230, 770));
    EXPECT_TRUE(d.view.isRunning(DockTimer::CornerShow));

    // The mouse elsewhere: nothing; in the clock corner: the window pops up and auto-hides.
    d.view.mouse = QPoint(1100, 700);
    d.controller.onTimer(DockTimer::CornerShow);
    EXPECT_FALSE(d.view.shown);
    d.view.mouse = QPoint(1250, 790);
    d.controller.onTimer(DockTimer::CornerShow);
    EXPECT_TRUE(d.view.shown);
    EXPECT_FALSE(d.view.isRunning(DockTimer::CornerShow));
    EXPECT_TRUE(d.view.isRunning(DockTimer::CornerHide));
    d.view.mouse = QPoint(1000, 500);  // inside the window
    d.controller.onTimer(DockTimer::CornerHide);
    EXPECT_TRUE(d.view.shown);
    d.view.mouse = QPoint(900, 500);  // left of it
    d.controller.onTimer(DockTimer::CornerHide);
    EXPECT_FALSE(d.view.shown);
    EXPECT_TRUE(d.view.isRunning(DockTimer::CornerShow));

    // The second hiding shows no balloon.
    d.view.mouse = QPoint(1250, 790);
    d.controller.onTimer(DockTimer::CornerShow);
    d.controller.onCloseButton();
    EXPECT_EQ(d.view.balloons.size(), 1u);
}

TEST(HideMenuItem, ShowWithoutHidingUntilTheNextHide) {
    Dock d(StartPosition::Tray);
    d.controller.onHideMenuItem();
    EXPECT_FALSE(d.view.shown);
    EXPECT_EQ(d.view.caption, shell::kShowStayCaption);
    EXPECT_EQ(d.view.balloons.size(), 1u);

    d.controller.onHideMenuItem();  // "显示窗口不隐藏"
    EXPECT_TRUE(d.view.shown);
    EXPECT_EQ(d.view.caption, shell::kHideItemCaption);
    // No auto-hide is armed, so the mouse may leave it.
    EXPECT_FALSE(d.view.isRunning(DockTimer::CornerHide));

    // Hidden again and popped up from the corner: it auto-hides once more.
    d.controller.onCloseButton();
    d.view.mouse = QPoint(1250, 790);
    d.controller.onTimer(DockTimer::CornerShow);
    EXPECT_TRUE(d.view.isRunning(DockTimer::CornerHide));
    EXPECT_EQ(d.view.balloons.size(), 1u);
}

TEST(HideMenuItem, DoesNothingOutsideTrayMode) {
    Dock d(StartPosition::TopEdge);
    d.controller.onHideMenuItem();
    EXPECT_TRUE(d.view.shown);
}

TEST(MenuButton, OpensHigherWhenTheWindowStandsHigh) {
    // H = 800: the threshold is (800 - 640) / 2 = 80.
    EXPECT_EQ(shell::menuButtonPopupPoint(QRect(960, 160, 320, 600), 800), QPoint(960, 736));
    EXPECT_EQ(shell::menuButtonPopupPoint(QRect(960, 80, 320, 600), 800), QPoint(960, 656));
    EXPECT_EQ(shell::menuButtonPopupPoint(QRect(960, 0, 320, 600), 800), QPoint(960, 432));
}

TEST(Platform, OnlyTheX11TopEdgePanelBypassesTheWindowManagerAndWaylandDropsDocking) {
    struct Case {
        StartPosition wanted;
        const char16_t* platform;
        bool bypass;
        StartPosition mode;
    };
    const Case cases[] = {
        {StartPosition::TopEdge, u"xcb", true, StartPosition::TopEdge},
        {StartPosition::Tray, u"xcb", false, StartPosition::Tray},
        {StartPosition::Right, u"xcb", false, StartPosition::Right},
        {StartPosition::TopEdge, u"wayland", false, StartPosition::Right},
        {StartPosition::TopEdge, u"wayland-egl", false, StartPosition::Right},
        {StartPosition::Tray, u"wayland", false, StartPosition::Tray},
        {StartPosition::TopEdge, u"offscreen", false, StartPosition::TopEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.platform).toStdString());
        const StartPosition mode = shell::dockModeOn(c.wanted, c.platform);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(shell::bypassesWindowManager(mode, c.platform), c.bypass);
    }
}

}  // namespace
