// The start positions, docking at the top edge and the corner pop-up, as decisions.
#include "shell/dock_controller.h"

namespace shell {

DockController::DockController(DockView& view, StartPosition mode) : view_(view), mode_(mode) {}

void DockController::setCaption(const QString& c) {
    caption_ = c;
    view_.setHideItemCaption(c);
}

// placed_ limits placement to the first showing; later shows keep wherever the window is. The tray
// mode uses a fixed 320 x 600 frame whose top is 640 above the screen's bottom: 440 on a 1080
// screen. The top-edge mode starts 200 pixels from the right at top 6. After kDockDelayMs the
// Start timer moves it to top 0.
void DockController::onFirstShown() {
    if (placed_) return;
    placed_ = true;
    const QSize s = view_.screenSize();
    const QRect f = view_.frame();
    switch (mode_) {
        case StartPosition::Tray:
            view_.setFrame(
                QRect(s.width() - kWindowWidth, s.height() - 640, kWindowWidth, kWindowHeight));
            break;
        case StartPosition::TopEdge:
            view_.setFrame(QRect(s.width() - f.width() - 200, 6, f.width(), f.height()));
            view_.startTimer(DockTimer::Start, kDockDelayMs);
            break;
        case StartPosition::Right:
            view_.setFrame(QRect(s.width() - f.width() - 20, 20, f.width(), f.height()));
            break;
    }
    // setFrame does not report the controller's own moves, so it reports them itself.
    onPositionChanged();
}

void DockController::moveTop(int top) {
    QRect f = view_.frame();
    f.moveTop(top);
    view_.setFrame(f);
    onPositionChanged();
}

// Steps of 13 pixels take 0 to -598 in exactly 46 moves. sliding_ makes onPositionChanged ignore
// every step, and lastTop_ stays unchanged meanwhile. Resetting it afterwards forces the final top
// to be handled.
void DockController::slideTo(int top) {
    // A run of real moves without pauses; the steps in between are not docking states.
    sliding_ = true;
    int current = view_.frame().top();
    while (current != top) {
        const int step = top > current ? std::min(kSlideStep, top - current)
                                       : -std::min(kSlideStep, current - top);
        current += step;
        moveTop(current);
    }
    sliding_ = false;
    lastTop_ = 0x7fffffff;
    onPositionChanged();
}

void DockController::onPositionChanged() {
    const int top = view_.frame().top();
    // lastTop_ drops a second report of the same top, such as the window's echo of a move.
    if (sliding_ || top == lastTop_) return;
    lastTop_ = top;
    if (mode_ != StartPosition::TopEdge) {
        // Only the top-edge panel docks: it alone is placed past the window manager, which
        // would stop any other slide part-way (openbox at -540). Elsewhere a panel dragged
        // over the top edge stays whole on the screen, so it can always be reached.
        if (top < 0) moveTop(0);
        return;
    }
    // Docked out of sight: the panel stays on top and the Watch timer polls the pointer every 50
    // ms. The corner pop-up stops, and the balloon appears once per run.
    if (top == kDockedHiddenTop) {
        view_.setTopmost(true);
        view_.startTimer(DockTimer::Watch, kWatchPeriodMs);
        view_.stopTimer(DockTimer::CornerShow);
        if (!topBalloonShown_) {
            topBalloonShown_ = true;
            view_.showBalloon(QPoint(view_.frame().left() + 10, 3), kTopBalloonText);
        }
    } else if (top == 0) {
        view_.setTopmost(false);
        view_.startTimer(DockTimer::Watch, kWatchPeriodMs);
    } else if (top > 0) {
        view_.stopTimer(DockTimer::Watch);
    }
}

void DockController::onShown() {
    setCaption(kHideItemCaption);
    // autoHideOnShow_ is false for the first show and after a show asked for by the user, so that
    // show only rearms it. Later shows poll for the pointer leaving.
    if (autoHideOnShow_) {
        view_.stopTimer(DockTimer::CornerShow);
        view_.startTimer(DockTimer::CornerHide, kWatchPeriodMs);
    } else {
        autoHideOnShow_ = true;
    }
}

void DockController::onHidden() {
    setCaption(kShowItemCaption);
    view_.stopTimer(DockTimer::CornerHide);
    view_.startTimer(DockTimer::CornerShow, kWatchPeriodMs);
}

void DockController::onActivated() {
    if (mode_ == StartPosition::Tray) view_.setTopmost(false);
}

void DockController::onTimer(DockTimer timer) {
    const QRect f = view_.frame();
    const QPoint m = view_.cursor();
    const QSize s = view_.screenSize();
    switch (timer) {
        case DockTimer::Start:
            view_.stopTimer(DockTimer::Start);
            moveTop(0);
            break;
        case DockTimer::Watch:
            // Hidden: the panel slides down when the pointer is within 5 pixels of the screen top
            // and above the panel's width. Shown at top 0: it slides away when the pointer goes
            // below the panel or past its sides.
            if (f.top() == kDockedHiddenTop && m.y() <= 5 && m.x() > f.left() &&
                m.x() <= f.left() + f.width()) {
                view_.stopTimer(DockTimer::Watch);
                slideTo(0);
            } else if (f.top() == 0 && (m.y() > f.top() + f.height() || m.x() < f.left() ||
                                        m.x() > f.left() + f.width())) {
                view_.stopTimer(DockTimer::Watch);
                slideTo(kDockedHiddenTop);
            }
            break;
        case DockTimer::CornerShow:
            // The pointer in the 100 x 30 bottom-right corner brings the panel up.
            if (m.x() > s.width() - 100 && m.y() > s.height() - 30) {
                view_.stopTimer(DockTimer::CornerShow);
                view_.showWindow();
            }
            break;
        case DockTimer::CornerHide:
            // The pointer moving left of or above the panel hides it again.
            if (m.x() < f.left() || m.y() < f.top()) view_.hideWindow();
            break;
    }
}

void DockController::placeInCorner() {
    const QSize s = view_.screenSize();
    view_.setFrame(QRect(s.width() - kWindowWidth, s.height() - 640, kWindowWidth, kWindowHeight));
    onPositionChanged();
}

void DockController::showCornerBalloon() {
    if (cornerBalloonShown_) return;
    cornerBalloonShown_ = true;
    const QSize s = view_.screenSize();
    view_.showBalloon(QPoint(s.width() - 50, s.height() - 30), kCornerBalloonText);
}

void DockController::onCloseButton() {
    view_.hideWindow();
    // Hidden panels of other modes move to the tray's corner frame, where the corner timers show
    // them.
    if (mode_ != StartPosition::Tray) placeInCorner();
    showCornerBalloon();
}

void DockController::onHideMenuItem() {
    if (mode_ != StartPosition::Tray) return;
    // Toggles the panel. After hiding, the caption becomes kShowStayCaption. Showing clears
    // autoHideOnShow_, so onShown starts no auto-hide.
    if (caption_ == kHideItemCaption && view_.isShown()) {
        view_.hideWindow();
        setCaption(kShowStayCaption);
        showCornerBalloon();
    } else {
        autoHideOnShow_ = false;
        view_.showWindow();
        view_.activate();
        setCaption(kHideItemCaption);
    }
}

void DockController::showOnRequest() {
    if (view_.isShown()) return;
    // Asked for by the user: it stays until hidden again, wherever the pointer is (a tray at
    // the top of the screen is above the panel, which would hide it at once).
    autoHideOnShow_ = false;
    view_.showWindow();
}

void DockController::onTrayDoubleClick() {
    showOnRequest();
    const int top = view_.frame().top();
    if (mode_ == StartPosition::Tray) {
        view_.showWindow();
        view_.setTopmost(true);
        view_.activate();
        onActivated();
    } else if (mode_ == StartPosition::TopEdge && top <= 5) {
        QRect f = view_.frame();
        f.moveTop(6);
        f.setHeight(kWindowHeight);
        view_.setFrame(f);
        onPositionChanged();
        view_.startTimer(DockTimer::Start, kRedockDelayMs);
    } else if (top >= 6) {
        // Raised by briefly making it topmost, then letting it fall back to ordinary stacking.
        view_.setTopmost(true);
        view_.activate();
        view_.setTopmost(false);
    }
}

void DockController::onSecondStart() {
    onTrayDoubleClick();
    view_.activate();
}

bool bypassesWindowManager(StartPosition mode, QStringView platformName) {
    return mode == StartPosition::TopEdge && platformName == u"xcb";
}

StartPosition dockModeOn(StartPosition wanted, QStringView platformName) {
    // Only the top-edge mode changes, and only on Wayland platforms.
    if (wanted == StartPosition::TopEdge && platformName.startsWith(u"wayland"))
        return StartPosition::Right;
    return wanted;
}

QPoint menuButtonPopupPoint(const QRect& window, int screenHeight) {
    const int top = window.top() + 576;
    // The threshold is half of what is left above the tray position: 220 on a 1080 screen. A
    // window at top 440 opens the menu at 1016; one at top 6 opens it at 438.
    return QPoint(window.left(), window.top() >= (screenHeight - 640) / 2 ? top : top - 144);
}

}  // namespace shell
