// The shared window frame and the look of the windows built from layouts.
#include "ui/window_look.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "ui/colours.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"

namespace ui {

namespace {

// The colours of the frame picture the main window is drawn with.
const QColor kBody(0x17, 0x21, 0x2d);
const QColor kTitleTop(0x3b, 0x58, 0x78), kTitleBottom(0x24, 0x3a, 0x52);
const QColor kFooterTop(0x22, 0x33, 0x46), kFooterBottom(0x14, 0x1d, 0x28);
const QColor kFooterLine(0x4e, 0x6b, 0x8a);
const QColor kOutline(0x0b, 0x11, 0x18);
const QColor kTitleText(0xf6, 0xf3, 0xea);

// The gradient runs from the top edge of `r` to its bottom edge, so it scales with the bar's
// height.
void fillBar(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

}  // namespace

void paintWindowFrame(QPainter& p, QSize size, const QString& title, int footerHeight) {
    // save() and restore() keep the pen, brush and font changes below from reaching the caller's
    // painter.
    p.save();
    p.fillRect(QRect(QPoint(), size), kBody);
    fillBar(p, QRect(0, 0, size.width(), kTitleBarHeight), kTitleTop, kTitleBottom);
    if (footerHeight > 0) {
        // For example, a 400x300 window with a 40-pixel footer starts the footer at y = 260, with
        // its dividing line on that row.
        const int top = size.height() - footerHeight;
        fillBar(p, QRect(0, top, size.width(), footerHeight), kFooterTop, kFooterBottom);
        p.setPen(kFooterLine);
        p.drawLine(0, top, size.width() - 1, top);
    }
    p.setPen(kOutline);
    p.setBrush(Qt::NoBrush);
    // A 1-pixel outline drawn at width-1 and height-1 lands on the last column and row, not one
    // pixel past them.
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.drawPixmap(kTitleIconRect.topLeft(),
                 picture(QStringLiteral("window_icon"), kTitleIconRect.size()));
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kTitleText);
    // The title runs from right of the icon to the close button, elided if it must be.
    const int left = kTitleIconRect.right() + 7;
    const int right = size.width() - kCloseButtonSize.width() - kCloseButtonInset - 4;
    const QRect room(left, 0, std::max(0, right - left), kTitleBarHeight);
    p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(title, Qt::ElideRight, room.width()));
    p.restore();
}

// arg() fills every %1 with the panel grey, so fields, indicators and the radio gradient share one
// colour.
QString windowLookStyle() {
    const QString grey = fromWinColour(kPanelGrey).name();
    return QStringLiteral(
               "QLabel,QCheckBox,QRadioButton{color:#f6f3ea;background:transparent;}"
               "QCheckBox:disabled,QRadioButton:disabled,QLabel:disabled{color:#9aa4ae;}"
               // Indicators drawn here: the style's own are dark on the dark body.
               "QCheckBox::indicator,QRadioButton::indicator{width:12px;height:12px;"
               "border:1px solid #b8c8d8;background:%1;}"
               "QRadioButton::indicator{border-radius:7px;}"
               "QCheckBox::indicator:checked{background:#f2c14e;border-color:#f2c14e;}"
               "QRadioButton::indicator:checked{background:qradialgradient(cx:0.5,cy:0.5,"
               "radius:0.5,fx:0.5,fy:0.5,stop:0 #f2c14e,stop:0.55 #f2c14e,stop:0.65 %1,"
               "stop:1 %1);}"
               "QCheckBox::indicator:focus,QRadioButton::indicator:focus{border-color:#1e90ff;}"
               "QLineEdit,QSpinBox,QComboBox,QListWidget,QPlainTextEdit,QTreeWidget{"
               "background:%1;color:white;border:1px solid #7d9dbf;border-radius:3px;"
               "padding:2px 4px;selection-background-color:#46668a;}"
               "QLineEdit:focus,QSpinBox:focus,QComboBox:focus,QListWidget:focus,"
               "QPlainTextEdit:focus,QTreeWidget:focus{border:2px solid #1e90ff;}"
               "QComboBox QAbstractItemView{background:%1;color:white;"
               "selection-background-color:#46668a;}"
               "QPushButton{color:white;border:1px solid #7d9dbf;border-radius:4px;"
               "padding:4px 14px;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
               "stop:0 #46668a,stop:1 #2b425c);}"
               "QPushButton:hover{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
               "stop:0 #587aa0,stop:1 #36526f);}"
               "QPushButton:pressed{background:#223548;}"
               "QPushButton:disabled{color:#9aa4ae;border-color:#5a6b7c;}"
               "QPushButton:focus{border:2px solid #1e90ff;}")
        .arg(grey);
}

// The WindowLook is parented to the window and is deleted with it, so the caller owns nothing.
WindowLook* WindowLook::apply(QWidget* window) { return new WindowLook(window); }

WindowLook::WindowLook(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("windowLook"));
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setStyleSheet(windowLookStyle());
    // The layout is laid out in the contents rectangle: below the title bar.
    window->setContentsMargins(4, kTitleBarHeight + 4, 4, 4);
    close_ = new PictureButton(window);
    close_->setObjectName(QStringLiteral("closeWindowButton"));
    close_->resize(kCloseButtonSize);
    close_->setPictures(statePictures(QStringLiteral("close"), kCloseButtonSize));
    close_->setToolTip(QStringLiteral("关闭"));
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
    closeOnEscape(window);
    window->installEventFilter(this);
    // The button is placed for the current width; each later Resize moves it again.
    close_->move(window->width() - kCloseButtonSize.width() - kCloseButtonInset, 5);
}

bool WindowLook::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::Paint: {
            // Painted before the window's own paint handler, which draws nothing of its own.
            QPainter p(window_);
            paintWindowFrame(p, window_->size(), window_->windowTitle());
            break;
        }
        case QEvent::Resize:
            close_->move(window_->width() - kCloseButtonSize.width() - kCloseButtonInset, 5);
            // raise() keeps the close button above children created after it.
            close_->raise();
            break;
        case QEvent::WindowTitleChange:
            // A title change repaints only the title bar strip.
            window_->update(0, 0, window_->width(), kTitleBarHeight);
            break;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            // Only the title bar drags: a press elsewhere on the body belongs to the controls.
            dragging_ = e->button() == Qt::LeftButton && e->position().y() < kTitleBarHeight;
            if (dragging_) drag_.press(*window_, *e);
            break;
        }
        case QEvent::MouseMove:
            // The window moves only while a press that began on the title bar is held.
            if (dragging_) drag_.move(*window_, *static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
    }
    // Returning false lets every event continue to the window after the filter has acted on it.
    return false;
}

}  // namespace ui
