// Where the main window stands and how it hides: the three start positions, docking at the
// top edge with its 13-pixel slides, the pop-up from the clock corner, the close button, the
// "隐藏到时间栏" menu item and the tray double click. It decides; the window only carries out.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "store/settings_record.h"

namespace shell {

// The stored setting's own values (startwz), decoded by the settings record.
using store::StartPosition;

enum class DockTimer {
    Watch,       // winKongZhiTime: the mouse while docked at the top edge
    CornerShow,  // 随时显示时钟: the mouse while hidden in the corner
    CornerHide,  // 随时隐去时钟: the mouse while popped up from the corner
    Start,       // startTime: the delay before docking
};

inline constexpr int kWatchPeriodMs = 50;
inline constexpr int kDockDelayMs = 10000;
inline constexpr int kRedockDelayMs = 15000;
inline constexpr int kSlideStep = 13;
inline constexpr int kDockedHiddenTop = -598;
inline constexpr int kWindowWidth = 320;
inline constexpr int kWindowHeight = 600;

inline const QString kHideItemCaption = QStringLiteral("隐藏到时间栏");
inline const QString kShowItemCaption = QStringLiteral("显示窗口");
inline const QString kShowStayCaption = QStringLiteral("显示窗口不隐藏");
inline const QString kTopBalloonText =
    QStringLiteral("HI，Qorvel万年历我悬停隐藏在这里哦，鼠标进入立即为您服务！");
inline const QString kCornerBalloonText =
    QStringLiteral("HI，Qorvel万年历我隐藏在这里哦，鼠标进入立即显示");

// What the controller needs of the window and the system.
class DockView {
public:
    virtual ~DockView() = default;
    [[nodiscard]] virtual QRect frame() const = 0;  // left, top, width, height
    // Moves (and sizes) the window. The controller reports the change to itself; a window
    // forwards only moves it did not make (a drag) through positionChanged.
    virtual void setFrame(const QRect& frame) = 0;
    [[nodiscard]] virtual bool isShown() const = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void activate() = 0;
    virtual void setTopmost(bool on) = 0;
    virtual void startTimer(DockTimer timer, int ms) = 0;
    virtual void stopTimer(DockTimer timer) = 0;
    virtual void showBalloon(QPoint at, const QString& text) = 0;
    virtual void setHideItemCaption(const QString& caption) = 0;
    [[nodiscard]] virtual QSize screenSize() const = 0;
    [[nodiscard]] virtual QPoint cursor() const = 0;
};

class DockController {
public:
    DockController(DockView& view, StartPosition mode);

    [[nodiscard]] StartPosition mode() const { return mode_; }
    [[nodiscard]] const QString& hideItemCaption() const { return caption_; }

    // The first showing of the window places it by the start position.
    void onFirstShown();
    void onPositionChanged();
    void onShown();
    void onHidden();
    void onActivated();
    void onTimer(DockTimer timer);
    void onCloseButton();
    void onHideMenuItem();
    // Brings the panel forward; a hidden panel comes back in every mode and stays shown until
    // it is hidden again.
    void onTrayDoubleClick();
    // A second start: as the tray double click, and the panel gets the keyboard.
    void onSecondStart();

    [[nodiscard]] bool autoHideOnShow() const { return autoHideOnShow_; }
    [[nodiscard]] bool topBalloonShown() const { return topBalloonShown_; }
    [[nodiscard]] bool cornerBalloonShown() const { return cornerBalloonShown_; }

private:
    void moveTop(int top);
    void slideTo(int top);
    void setCaption(const QString& c);
    void showCornerBalloon();
    void placeInCorner();
    void showOnRequest();

    DockView& view_;
    StartPosition mode_;
    QString caption_ = kHideItemCaption;
    bool autoHideOnShow_ = false;
    bool topBalloonShown_ = false;
    bool cornerBalloonShown_ = false;
    bool placed_ = false;
    bool sliding_ = false;
    int lastTop_ =
        0x7fffffff;  // the top last handled, so a window's echo of our own move is ignored
};

// How the platform treats the panel's own placement. X11 window managers keep managed
// windows inside the screen (openbox stops a slide at top -540), so on X11 the top-edge
// panel is not managed at all: it stands exactly where docking puts it, any window manager
// or none. A Wayland client cannot place itself or see the pointer outside its windows, so
// there the top-edge mode becomes the right mode: the panel stays where the compositor put it.
bool bypassesWindowManager(StartPosition mode, QStringView platformName);
StartPosition dockModeOn(StartPosition wanted, QStringView platformName);

// Where the main menu opens from the menu button: at the window's left edge, level with the
// button (top 576) when the window stands in the lower part of the screen, else 144 pixels higher.
QPoint menuButtonPopupPoint(const QRect& window, int screenHeight);

}  // namespace shell
