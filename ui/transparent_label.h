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

signals:
    void released(Qt::MouseButton button, QPoint globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace ui
