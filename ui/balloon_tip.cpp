// The fading balloon message.
#include "ui/balloon_tip.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace ui {

namespace {
// The arrow's height: the strip above or below the body that the tip of the balloon takes.
constexpr int kArrow = 10;
constexpr int kPad = 10;
constexpr int kIcon = 18;
constexpr int kMaxTextWidth = 260;
}  // namespace

// A tool-tip window shown without activation, so it takes no focus from the window it points from;
// the single-shot timer hides it once showAt's time runs out.
BalloonTip::BalloonTip(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hideTimer_.setSingleShot(true);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonTip::showAt(QPoint anchor, const QString& text, int ms) {
    text_ = text;
    anchor_ = anchor;
    ++shown_;
    const QFontMetrics fm(font());
    // The text wraps within kMaxTextWidth, and the body adds the icon and three paddings. For
    // example, text 200 by 40 gives a body of 248 by 60 and a window of 249 by 71.
    const QRect textRect =
        fm.boundingRect(QRect(0, 0, kMaxTextWidth, 1000), Qt::TextWordWrap, text);
    const QSize body(textRect.width() + kIcon + 3 * kPad,
                     std::max(textRect.height(), kIcon) + 2 * kPad);
    // One pixel more each way: the outline is drawn on the last row and column, inside them.
    resize(body.width() + 1, body.height() + kArrow + 1);

    // The balloon hangs below points near the top of the screen and stands above the others.
    const QScreen* screen = QGuiApplication::screenAt(anchor);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    // The balloon points up when standing above the anchor would cross the screen's top. For
    // example, an anchor at y 50 under a 71-high balloon gives 50 - 71 < 0, so the balloon hangs
    // from y 50.
    pointsUp_ = anchor.y() - height() < avail.top();
    // The left edge stands 24 pixels left of the anchor and is clamped so the right edge stays on
    // screen. The std::max keeps clamp's range in order when the balloon is wider than the screen.
    int x =
        std::clamp(anchor.x() - 24, avail.left(), std::max(avail.left(), avail.right() - width()));
    int y = pointsUp_ ? anchor.y() : anchor.y() - height();
    move(x, y);
    show();
    update();
    // Restarting the timer gives each showAt its full time, even when the balloon is already
    // shown.
    hideTimer_.start(ms);
}

QRect BalloonTip::bodyRect() const {
    // The arrow strip is cut from the top when the balloon points up and from the bottom
    // otherwise.
    return pointsUp_ ? QRect(0, kArrow, width() - 1, height() - kArrow - 1)
                     : QRect(0, 0, width() - 1, height() - kArrow - 1);
}

QRect BalloonTip::textRect() const {
    const QRect body = bodyRect();
    return {body.left() + kIcon + 2 * kPad - 1, body.top() + kPad, body.width() - kIcon - 3 * kPad,
            body.height() - 2 * kPad};
}

void BalloonTip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect body = bodyRect();
    // The arrow's x in balloon coordinates, held 12 pixels from each side so its 7-pixel half base
    // stays inside the widget.
    const int ax = std::clamp(mapFromGlobal(anchor_).x(), 12, width() - 12);
    QPainterPath path;
    path.addRoundedRect(body, 8, 8);
    QPolygonF arrow;
    if (pointsUp_)
        arrow << QPointF(ax - 7, kArrow + 1) << QPointF(ax, 0) << QPointF(ax + 7, kArrow + 1);
    else
        arrow << QPointF(ax - 7, body.bottom() - 1) << QPointF(ax, height() - 1)
              << QPointF(ax + 7, body.bottom() - 1);
    path.addPolygon(arrow);
    // The triangle overlaps the body by a pixel, so simplifying merges the two into one outline,
    // and no border is drawn across the arrow's base.
    path = path.simplified();
    p.setPen(QPen(QColor(0x3a, 0x6e, 0xa5), 1));
    p.setBrush(QColor(0xff, 0xfd, 0xe8));
    p.drawPath(path);
    // An "i" in a blue disc, the usual sign of an information balloon.
    const QRect icon(body.left() + kPad, body.top() + kPad, kIcon, kIcon);
    p.setBrush(QColor(0x2f, 0x7c, 0xd6));
    p.setPen(Qt::NoPen);
    p.drawEllipse(icon);
    p.setPen(Qt::white);
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(icon, Qt::AlignCenter, QStringLiteral("i"));
    p.setFont(font());
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.drawText(textRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text_);
}

// A click hides the balloon before its time runs out.
void BalloonTip::mousePressEvent(QMouseEvent*) { hide(); }

}  // namespace ui
