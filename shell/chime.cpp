// The hourly chime's schedule, text and notice window.
#include "shell/chime.h"

#include <cmath>

#include "ui/pictures.h"

namespace shell {

// seconds is the count of whole seconds since midnight of the day epoch. The 1e-6 keeps a moment
// stored a hair below a whole second from losing that second. At 10:59:59.7 this returns 1; at
// exactly 11:00:00 it returns 3600, a full hour.
int secondsToNextHour(cal::DateTime now) {
    // Whole seconds, the fraction dropped, as the clock shows them.
    const int64_t seconds = int64_t(std::floor(now.days * 86400.0 + 1e-6));
    // The double modulo keeps the result in 0-3599 even when seconds is negative.
    const int64_t intoHour = ((seconds % 3600) + 3600) % 3600;
    return int(3600 - intoHour);
}

QString partOfDay(int hour) {
    if (hour <= 4) return QStringLiteral("深夜");
    if (hour <= 7) return QStringLiteral("早晨");
    if (hour <= 11) return QStringLiteral("上午");
    if (hour <= 13) return QStringLiteral("中午");
    if (hour <= 18) return QStringLiteral("下午");
    if (hour <= 22) return QStringLiteral("晚上");
    return QStringLiteral("深夜");
}

// Shifting by a minute maps one minute early through one minute late onto 0-120 seconds past the
// hour. 14:59:30 becomes 15:00:30, giving 30 and hour 15. 15:01:30 becomes 15:02:30, giving 150,
// so there is no chime.
bool chimeHourAt(cal::DateTime now, int& hour) {
    const cal::CivilTime c = cal::civil(cal::addSeconds(now, 60));
    const int fromFullHour = c.minute * 60 + c.second;  // 60 = exactly on the hour
    if (fromFullHour > 120) return false;
    hour = c.hour;
    return true;
}

// partOfDay gives the prefix, so hour 15 reads "下午:15点整".
QString chimeText(int hour) {
    return partOfDay(hour) + QStringLiteral(":") + QString::number(hour) + QStringLiteral("点整");
}

ChimeWindow::ChimeWindow(int hour, QSize screen)
    : ui::LayeredWindow(nullptr,
                        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("zhengWindows"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Pixels of pure blue in the background picture are drawn see-through.
    setColourKey(QColor(0, 0, 255));
    setBackground(ui::picture("chime", {200, 60}).toImage());
    // Sits at the right edge, with its bottom 40 pixels above the screen's bottom.
    setGeometry(screen.width() - 200, screen.height() - 100, 200, 60);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("timeLable"));
    label_->setGeometry(0, 12, 200, 40);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAlignment(Qt::AlignCenter);
    QFont f = label_->font();
    f.setPixelSize(18);
    f.setBold(true);
    label_->setFont(f);
    label_->setStyleSheet(
        QStringLiteral("color:#f6f3ea;background:transparent;padding-left:26px;"));
    label_->setText(chimeText(hour));
    closeTimer_.setSingleShot(true);
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
    // With WA_DeleteOnClose, this timer deletes the window after kChimeShowMs. The main window
    // schedules the next chime when it is destroyed.
    closeTimer_.start(kChimeShowMs);
}

}  // namespace shell
