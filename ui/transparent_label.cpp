// The background-less label that reports mouse releases.
#include "ui/transparent_label.h"

#include <QMouseEvent>

namespace ui {

TransparentLabel::TransparentLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextColour(Qt::white);
}

void TransparentLabel::setTextColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* e) {
    emit released(e->button(), e->globalPosition().toPoint());
    QLabel::mouseReleaseEvent(e);
}

}  // namespace ui
