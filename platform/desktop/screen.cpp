// The primary screen's size and the cursor position, from Qt.
#include "platform/desktop/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

QSize QtScreen::size() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

QPoint QtScreen::cursor() const { return QCursor::pos(); }

}  // namespace platform
