// A frameless window with a colour key: whatever its background picture paints in the key
// colour is see-through, so the window can take any shape.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace ui {

class LayeredWindow : public QWidget {
    Q_OBJECT
public:
    explicit LayeredWindow(QWidget* parent = nullptr, Qt::WindowFlags extra = {});

    void setColourKey(const QColor& key);
    [[nodiscard]] QColor colourKey() const { return key_; }
    // The picture painted under the children; its pixels in the key colour become transparent.
    void setBackground(const QImage& picture);
    [[nodiscard]] const QImage& keyedBackground() const { return keyed_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    QColor key_ = QColor(0, 0, 255);
    QImage source_;
    QImage keyed_;
};

}  // namespace ui
