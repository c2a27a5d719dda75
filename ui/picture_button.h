// A flat button drawn from pictures: one per state (normal, hot, pressed, disabled), with a
// caption of one or more lines over it in a colour per state.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace ui {

struct StatePictures {
    QPixmap normal, hot, pressed, disabled;
};

struct StateColours {
    QColor normal = Qt::white, hot = Qt::white, pressed = Qt::white, disabled = Qt::gray;
};

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPictures(const StatePictures& pictures);
    [[nodiscard]] const StatePictures& pictures() const { return pictures_; }
    // The same picture for normal, hot and pressed (the disabled one is kept).
    void setPicture(const QPixmap& picture);
    void setTextColours(const StateColours& colours);
    // The same colour for normal, hot and pressed.
    void setTextColour(const QColor& colour);
    [[nodiscard]] const StateColours& textColours() const { return colours_; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    StatePictures pictures_;
    StateColours colours_;
    bool ringShown_ = false;  // focus came from Tab
};

}  // namespace ui
