// The look the program's own windows share, in one place: a frame of any size whose title bar
// and icon keep their shape, and for windows built from layouts (dialogs, editors) the frame,
// a close button and the dark controls of the picture windows, applied in one call.
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/window_drag.h"

class QPainter;
class QWidget;

namespace ui {

class PictureButton;

inline constexpr int kTitleBarHeight = 30;
// The title bar's icon, at its drawn size: never stretched with the window.
inline constexpr QRect kTitleIconRect{8, 6, 18, 18};
// The close button's size and its distance from the top right corner.
inline constexpr QSize kCloseButtonSize{35, 25};
inline constexpr int kCloseButtonInset = 10;

// Paints the frame of a `size` window: body, title bar with the icon and `title`, outline, and
// a bottom bar of `footerHeight` pixels (none for 0). The bars keep their height at any size.
void paintWindowFrame(QPainter& p, QSize size, const QString& title, int footerHeight = 0);

// The style sheet of the controls inside such a window: light text, grey fields, blue buttons
// and a visible focus ring.
QString windowLookStyle();

// Gives `window` the look: no system frame, the painted frame, a close button (object name
// "closeWindowButton") at the top right, Escape closes, the title bar drags it, and its layout
// starts below the title bar. Call before the window is first shown.
class WindowLook : public QObject {
    Q_OBJECT
public:
    static WindowLook* apply(QWidget* window);

    [[nodiscard]] PictureButton* closeButton() const { return close_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowLook(QWidget* window);

    QWidget* window_;
    PictureButton* close_ = nullptr;
    WindowDrag drag_;
    bool dragging_ = false;
};

}  // namespace ui
