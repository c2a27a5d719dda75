// The hourly chime: a small silent notice at every full hour, shown for five seconds in the
// bottom-right corner. The schedule and the text are plain functions; the window only shows.
#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>

#include "calendar/datetime.h"
#include "ui/layered_window.h"

namespace shell {

// Whole seconds from `now` (its fraction of a second dropped) to the next full hour: 1-3600.
int secondsToNextHour(cal::DateTime now);
// "深夜", "早晨", "上午", "中午", "下午", "晚上" by the hour 0-23.
QString partOfDay(int hour);
// "下午:15点整".
QString chimeText(int hour);
// The hour whose full hour `now` is at: a timer may fire a little early or late, so anything
// within a minute of a full hour counts. false (no chime) further away, as after a suspend.
bool chimeHourAt(cal::DateTime now, int& hour);

inline constexpr int kChimeShowMs = 5000;

// zhengWindows: 200 x 60 in the bottom-right corner, blue as its see-through colour key.
class ChimeWindow : public ui::LayeredWindow {
    Q_OBJECT
public:
    ChimeWindow(int hour, QSize screen);
    [[nodiscard]] QLabel* label() const { return label_; }
    QTimer& closeTimer() { return closeTimer_; }

private:
    QLabel* label_ = nullptr;  // timeLable
    QTimer closeTimer_;        // closeTime
};

}  // namespace shell
