// Dragging a frameless window by its own surface, for the windows that have no title bar.
#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace ui {

// The window forwards its mouse presses and moves: a left press remembers where the window
// was grabbed, a move with the left button held puts the window there.
class WindowDrag {
public:
    void press(const QWidget& window, const QMouseEvent& e);
    void move(QWidget& window, const QMouseEvent& e) const;

private:
    QPoint grab_;  // the press point relative to the window's top-left corner
};

}  // namespace ui
