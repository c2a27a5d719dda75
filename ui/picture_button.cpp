// The flat button drawn from one picture per state.
#include "ui/picture_button.h"

#include <QPainter>

#include "ui/animation_box.h"

namespace ui {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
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
}

}  // namespace ui
