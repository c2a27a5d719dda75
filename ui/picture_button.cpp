// The flat button drawn from one picture per state.
#include "ui/picture_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/animation_box.h"

namespace ui {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab, never by a click, so mouse use looks as it always did.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::setPictures(const StatePictures& pictures) {
    pictures_ = pictures;
    update();
}

void PictureButton::setPicture(const QPixmap& picture) {
    if (pictures_.normal.cacheKey() == picture.cacheKey() &&
        pictures_.hot.cacheKey() == picture.cacheKey())
        return;
    pictures_.normal = pictures_.hot = pictures_.pressed = picture;
    update();
}

void PictureButton::setTextColours(const StateColours& colours) {
    colours_ = colours;
    update();
}

void PictureButton::setTextColour(const QColor& colour) {
    if (colours_.normal == colour && colours_.hot == colour && colours_.pressed == colour) return;
    colours_.normal = colours_.hot = colours_.pressed = colour;
    update();
}

QSize PictureButton::sizeHint() const {
    return pictures_.normal.isNull() ? QSize(24, 24)
                                     : pictures_.normal.deviceIndependentSize().toSize();
}

void PictureButton::enterEvent(QEnterEvent* e) {
    update();
    QAbstractButton::enterEvent(e);
}

void PictureButton::leaveEvent(QEvent* e) {
    update();
    QAbstractButton::leaveEvent(e);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap* pic = &pictures_.normal;
    QColor colour = colours_.normal;
    if (!isEnabled()) {
        if (!pictures_.disabled.isNull()) pic = &pictures_.disabled;
        colour = colours_.disabled;
    } else if (isDown()) {
        if (!pictures_.pressed.isNull()) pic = &pictures_.pressed;
        colour = colours_.pressed;
    } else if (underMouse()) {
        if (!pictures_.hot.isNull()) pic = &pictures_.hot;
        colour = colours_.hot;
    }
    if (!pic->isNull()) p.drawPixmap(rect(), *pic);
    const QString caption = AnimationBox::displayText(text());
    if (!caption.isEmpty()) {
        p.setPen(colour);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, caption);
    }
    if (hasFocus() && ringShown_) {
        // A ring that shows on light and dark pictures alike.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x1e, 0x90, 0xff), 2));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void PictureButton::focusInEvent(QFocusEvent* e) {
    // Only a keyboard user needs the ring; a window that opens under the mouse shows none.
    ringShown_ = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    update();
    QAbstractButton::focusInEvent(e);
}

void PictureButton::focusOutEvent(QFocusEvent* e) {
    update();
    QAbstractButton::focusOutEvent(e);
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
    // Enter presses a focused button as Space does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (isEnabled()) click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

}  // namespace ui
