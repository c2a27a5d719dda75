// Asking again on a timer: a tray announces itself only to clients that watch the selection.
#include "platform/desktop/tray_watch.h"

namespace platform {

TrayWatch::TrayWatch(std::function<bool()> available, QObject* parent)
    : QObject(parent), available_(std::move(available)) {
    connect(&timer_, &QTimer::timeout, this, &TrayWatch::check);
}

void TrayWatch::start(int periodMs) {
    timer_.setInterval(periodMs);
    timer_.start();
    check();
}

void TrayWatch::check() {
    if (!available_()) return;
    timer_.stop();
    emit appeared();
}

}  // namespace platform
