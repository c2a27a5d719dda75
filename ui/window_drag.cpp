// The arithmetic of a frameless window's drag, shared by every window without a title bar.
#include "ui/window_drag.h"

#include <QMouseEvent>
#include <QWidget>

namespace ui {

void WindowDrag::press(const QWidget& window, const QMouseEvent& e) {
    // A frameless window's frame is the window itself, so this is also pos().
    if (e.button() == Qt::LeftButton)
        grab_ = e.globalPosition().toPoint() - window.frameGeometry().topLeft();
}

void WindowDrag::move(QWidget& window, const QMouseEvent& e) const {
    if (e.buttons() & Qt::LeftButton) window.move(e.globalPosition().toPoint() - grab_);
}

}  // namespace ui
