// The background-less label that reports mouse releases.
#include "ui/transparent_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent) {
    // With a translucent background and no auto-fill, only the text is painted over whatever lies
    // beneath.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextColour(Qt::white);
}

void TransparentLabel::setTextColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void TransparentLabel::setKeyboardReachable(bool reachable) {
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void TransparentLabel::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // The keys act only when setKeyboardReachable(true) has given the label a focus policy.
    // Otherwise they pass to QLabel.
    if (focusPolicy() != Qt::NoFocus &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // Keyboard activation is reported as a left release at the label's bottom-left corner in
        // global coordinates.
        emit released(Qt::LeftButton, mapToGlobal(rect().bottomLeft()));
        return;
    }
    QLabel::keyPressEvent(e);
}

void TransparentLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    // The same ring as the picture buttons': it shows on the light and the dark page alike.
    QPainter p(this);
    p.setPen(QPen(QColor(0x1e, 0x90, 0xff), 2));
    // Inset by one pixel so the 2-pixel pen stays inside the widget rather than being clipped at
    // its edge.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TransparentLabel::focusInEvent(QFocusEvent* e) {
    // This repaint is what makes the focus ring appear; on focus-out it removes it.
    update();
    QLabel::focusInEvent(e);
}

void TransparentLabel::focusOutEvent(QFocusEvent* e) {
    update();
    QLabel::focusOutEvent(e);
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* e) {
    // Every button is reported, not only the left one, and the base handler still runs afterwards.
    emit released(e->button(), e->globalPosition().toPoint());
    QLabel::mouseReleaseEvent(e);
}

}  // namespace ui
