// A label without a background that reports mouse releases (the year and month labels open
// their editors on a release, as the design has it).
#pragma once

#include <QLabel>

namespace ui {

class TransparentLabel : public QLabel {
    Q_OBJECT
public:
    explicit TransparentLabel(QWidget* parent = nullptr);
    void setTextColour(const QColor& colour);
    // Lets Tab reach the label, shows a ring while it has the focus, and makes Enter or Space
    // act as a left click (released at the label's bottom left, where a menu would open).
    void setKeyboardReachable(bool reachable);

signals:
    void released(Qt::MouseButton button, QPoint globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

}  // namespace ui
