// The frameless window with a see-through colour key.
#include "ui/layered_window.h"

#include <QPainter>

namespace ui {

LayeredWindow::LayeredWindow(QWidget* parent, Qt::WindowFlags extra)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | extra) {
    // The translucent background lets the pixels cleared to transparent show what lies beneath.
    setAttribute(Qt::WA_TranslucentBackground);
}

void LayeredWindow::setColourKey(const QColor& key) {
    key_ = key;
    rebuild();
}

void LayeredWindow::setBackground(const QImage& picture) {
    source_ = picture;
    rebuild();
}

// Called after either setter, so keyed_ always matches the latest key and picture; a null picture
// leaves no background.
void LayeredWindow::rebuild() {
    if (source_.isNull()) {
        keyed_ = {};
    } else {
        keyed_ = source_.convertToFormat(QImage::Format_ARGB32);
        // Only the RGB bits are compared, and alpha is ignored. With the default blue key, a pixel
        // 0xFF0000FF becomes 0, fully transparent.
        const QRgb key = key_.rgb() & 0xFFFFFF;
        for (int y = 0; y < keyed_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
            for (int x = 0; x < keyed_.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
        }
    }
    update();
}

void LayeredWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the old contents with transparency instead of blending onto them;
    // blending then resumes for the picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!keyed_.isNull()) p.drawImage(rect(), keyed_);
}

}  // namespace ui
