// The chain of online timers of the main window: which worker each timer starts and which
// timers each worker's result arms. The main window owns one, forwards its timers and the
// weather label's click to it, and shows what comes back through OnlineHost.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "calendar/datetime.h"
#include "online/announcement.h"
#include "online/holidays_update.h"
#include "online/hosts.h"
#include "online/http.h"
#include "online/notice.h"
#include "online/weather.h"
#include "online/workers.h"

namespace online {

enum class OnlineTimer {
    checkUploadTime,
    checkxiaoTime,
    xiaoKongzhiTimeofUpdate,
    xiaoKongzhiTimeofXiao,
    tianQiUpdateTime,
    StartTiShiTime,
    holidaysFetch,
};

inline constexpr int kWeatherFirstMs = 3000;
inline constexpr int kCheckFirstMs = 30000;
// The published holiday arrangements: well after the window shows, then looked at again a
// few times a day; the fetch itself happens at most once a day.
inline constexpr int kHolidaysFirstMs = 20000;
inline constexpr int kHolidaysAgainMs = 6 * 3600 * 1000;

// The main window's side. Every call comes on the interface thread.
class OnlineHost {
public:
    virtual ~OnlineHost() = default;
    // Sets a one-shot timer's period; 0 stops it.
    virtual void armTimer(OnlineTimer timer, int periodMs) = 0;
    virtual bool noticeWindowExists() = 0;
    // Opens the notice window (not modal); it reads and later clears the shared notice.
    virtual void openNoticeWindow() = 0;
    // A refresh started: the loading indicator.
    virtual void weatherStarted() = 0;
    // A refresh ended: store and save a located city, show the pictures and the text.
    virtual void weatherFinished(const WeatherResult& result) = 0;
    // The one-time start tip.
    virtual void showStartTip() = 0;
    // A new copy of the published holiday arrangements was stored: reload the table.
    virtual void holidaysUpdated() {}
};

// What the workers need. Everything is copied into each worker, so the functions must be
// safe to call from any thread and must not reach into the windows.
struct OnlineServices {
    // The compiled-in defaults; the program applies the user's online.ini (loadHosts).
    OnlineHosts hosts = defaultHosts();
    FetchLimits limits;
    // What the system says about the network, asked before any probe; may be empty.
    SystemReachability systemReachability;
    std::string version = currentVersion();
    // The network a worker uses, given its cancel flag; the real one when empty.
    std::function<NetAccess(const std::atomic<bool>* cancel)> network;
    // Opens a store of the worker's own for the seen announcements; null when it fails.
    std::function<std::unique_ptr<SeenMessages>()> openSeenMessages;
    // The data folder ("…/data/") that keeps the fetched holiday copy; empty: no fetch.
    std::string holidaysDataDir;
};

class OnlineScheduler {
public:
    OnlineScheduler(OnlineHost& host, Workers& workers, std::shared_ptr<SharedNotice> notice,
                    OnlineServices services);
    OnlineScheduler(const OnlineScheduler&) = delete;
    OnlineScheduler& operator=(const OnlineScheduler&) = delete;

    // Main-window creation: the first weather refresh and, when an update server is
    // configured, the first update check.
    void start();
    // A timer of the chain fired; `now` is the local time, `weatherCity` the stored city.
    void timerFired(OnlineTimer timer, cal::DateTime now, const std::string& weatherCity);
    // A click on the weather label refreshes at once, whatever the timer state.
    void weatherLabelClicked(cal::DateTime now, const std::string& weatherCity);

    [[nodiscard]] bool startTipShown() const { return startTipShown_; }

private:
    void startWeather(cal::DateTime now, const std::string& city);
    void startHolidays(cal::DateTime now);
    void startSilentCheck();
    void startAnnouncementFetch(cal::DateTime now);
    void onNoticeTimer(OnlineTimer timer);
    void arm(OnlineTimer timer, int periodMs);
    // Wraps a result handler so that it does nothing once the scheduler is gone. Built on
    // the worker thread from copies only: a worker never reads the scheduler itself.
    template <typename Result>
    static std::function<void()> backOnUi(std::weak_ptr<bool> alive, OnlineScheduler* self,
                                          void (OnlineScheduler::*apply)(const Result&),
                                          Result result);

    void applySilentCheck(const SilentCheckResult& r);
    void applyAnnouncement(const AnnouncementResult& r);
    void applyWeather(const WeatherResult& r);
    void applyHolidays(const HolidaysUpdate& r);

    OnlineHost& host_;
    Workers& workers_;
    std::shared_ptr<SharedNotice> notice_;
    std::shared_ptr<const OnlineServices> services_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The cities' places, looked up once for the program's run.
    std::shared_ptr<CoordinateCache> coordinates_ = std::make_shared<CoordinateCache>();
    bool startTipShown_ = false;
};

}  // namespace online
