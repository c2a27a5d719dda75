// Watches for a notification area that comes after the program (a desktop panel that starts
// late, a tray that is restarted), so the tray icon is made when there is a tray to hold it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

inline constexpr int kTrayWatchPeriodMs = 2000;

class TrayWatch : public QObject {
    Q_OBJECT
public:
    // `available` says whether a tray is there now (on X11 the owner of the
    // _NET_SYSTEM_TRAY_S<n> selection, which the caller's toolkit looks up).
    explicit TrayWatch(std::function<bool()> available, QObject* parent = nullptr);

    // Asks at once, then every `periodMs` until a tray is there; says appeared() once.
    void start(int periodMs = kTrayWatchPeriodMs);
    [[nodiscard]] bool isWatching() const { return timer_.isActive(); }

signals:
    void appeared();

private:
    void check();
    std::function<bool()> available_;
    QTimer timer_;
};

}  // namespace platform
