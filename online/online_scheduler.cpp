// The online timer chain. Workers never touch the timers or the windows: they post their
// result back, and the handlers here arm what the result asks for.
#include "online/online_scheduler.h"

#include "online/version_file.h"

namespace online {

// The services are moved into a shared const copy, so each worker can hold its own pointer to them
// while it runs.
OnlineScheduler::OnlineScheduler(OnlineHost& host, Workers& workers,
                                 std::shared_ptr<SharedNotice> notice, OnlineServices services)
    : host_(host),
      workers_(workers),
      notice_(std::move(notice)),
      services_(std::make_shared<const OnlineServices>(std::move(services))) {}

// Weather is always armed. The update check needs a configured update server, and the holidays
// fetch needs both a holidays host and a data directory.
void OnlineScheduler::start() {
    arm(OnlineTimer::tianQiUpdateTime, kWeatherFirstMs);
    // Without an update server there is nothing to check and no announcement to fetch.
    if (updateConfigured(services_->hosts)) arm(OnlineTimer::checkUploadTime, kCheckFirstMs);
    if (!services_->hosts.holidays.empty() && !services_->holidaysDataDir.empty())
        arm(OnlineTimer::holidaysFetch, kHolidaysFirstMs);
}

// A period of 0 stops the timer; timerFired relies on this to stop each timer before re-arming it.
void OnlineScheduler::arm(OnlineTimer timer, int periodMs) { host_.armTimer(timer, periodMs); }

void OnlineScheduler::timerFired(OnlineTimer timer, cal::DateTime now,
                                 const std::string& weatherCity) {
    // Every timer of the chain is one-shot: stop it first, re-arm from the result.
    arm(timer, 0);
    switch (timer) {
        case OnlineTimer::checkUploadTime:
            startSilentCheck();
            break;
        case OnlineTimer::checkxiaoTime:
            startAnnouncementFetch(now);
            break;
        case OnlineTimer::xiaoKongzhiTimeofUpdate:
        case OnlineTimer::xiaoKongzhiTimeofXiao:
            onNoticeTimer(timer);
            break;
        case OnlineTimer::tianQiUpdateTime:
            startWeather(now, weatherCity);
            break;
        case OnlineTimer::holidaysFetch:
            startHolidays(now);
            break;
        // startTipShown_ keeps the start tip to one showing, even when later weather results arm
        // this timer again.
        case OnlineTimer::StartTiShiTime:
            if (!startTipShown_) {
                startTipShown_ = true;
                host_.showStartTip();
            }
            break;
    }
}

// This starts a refresh without touching the timer; applyWeather re-arms tianQiUpdateTime from the
// result.
void OnlineScheduler::weatherLabelClicked(cal::DateTime now, const std::string& weatherCity) {
    startWeather(now, weatherCity);
}

// The same timer is re-armed, so an offer and an announcement each keep their own retry.
void OnlineScheduler::onNoticeTimer(OnlineTimer timer) {
    NoticeTimerAction action = online::onNoticeTimer(host_.noticeWindowExists());
    if (action.rearmMs > 0) arm(timer, action.rearmMs);
    if (action.open) host_.openNoticeWindow();
}

namespace {

// The network from `services` is used when one is set; otherwise the live network is built from
// the limits, the cancel flag and the reachability check.
NetAccess networkOf(const OnlineServices& services, const std::atomic<bool>* cancel) {
    return services.network ? services.network(cancel)
                            : liveNet(services.limits, cancel, services.systemReachability);
}

}  // namespace

// The posted closure owns the result and holds only a weak_ptr to alive_. When the scheduler is
// gone, lock() fails and the result is dropped, so `self` is never used.
template <typename Result>
std::function<void()> OnlineScheduler::backOnUi(std::weak_ptr<bool> alive, OnlineScheduler* self,
                                                void (OnlineScheduler::*apply)(const Result&),
                                                Result result) {
    return [alive = std::move(alive), self, apply, result = std::move(result)] {
        if (alive.lock()) (self->*apply)(result);
    };
}

// The worker captures its own shared pointers to the services and the notice, and
// silentUpdateCheck writes the offer into that notice.
void OnlineScheduler::startSilentCheck() {
    workers_.startWorker([alive = std::weak_ptr<bool>(alive_), self = this, services = services_,
                          notice = notice_](WorkerContext& ctx) {
        NetAccess net = networkOf(*services, ctx.cancelFlag());
        SilentCheckResult r = silentUpdateCheck(net, services->hosts, services->version, *notice);
        ctx.post(backOnUi(alive, self, &OnlineScheduler::applySilentCheck, std::move(r)));
    });
}

// The check is always re-armed from the decision, so a nextCheckMs of 0 leaves it stopped.
void OnlineScheduler::applySilentCheck(const SilentCheckResult& r) {
    arm(OnlineTimer::checkUploadTime, r.decision.nextCheckMs);
    if (r.decision.announcementMs > 0) arm(OnlineTimer::checkxiaoTime, r.decision.announcementMs);
    if (r.openNoticeMs > 0) arm(OnlineTimer::xiaoKongzhiTimeofUpdate, r.openNoticeMs);
}

// The hour is read from `now` before the worker starts, and only the hour goes to the worker.
void OnlineScheduler::startAnnouncementFetch(cal::DateTime now) {
    int hour = cal::civil(now).hour;
    workers_.startWorker([alive = std::weak_ptr<bool>(alive_), self = this, services = services_,
                          notice = notice_, hour](WorkerContext& ctx) {
        NetAccess net = networkOf(*services, ctx.cancelFlag());
        std::unique_ptr<SeenMessages> seen =
            services->openSeenMessages ? services->openSeenMessages() : nullptr;
        AnnouncementResult r = fetchAnnouncement(net, services->hosts, hour, *notice, seen.get());
        seen.reset();  // the worker's store closes before the result goes back
        ctx.post(backOnUi(alive, self, &OnlineScheduler::applyAnnouncement, r));
    });
}

// With both values at 0, neither timer is armed; checkxiaoTime then stays stopped, since
// timerFired stopped it.
void OnlineScheduler::applyAnnouncement(const AnnouncementResult& r) {
    if (r.retryMs > 0) arm(OnlineTimer::checkxiaoTime, r.retryMs);
    if (r.openNoticeMs > 0) arm(OnlineTimer::xiaoKongzhiTimeofXiao, r.openNoticeMs);
}

// The host is told before the worker starts, and applyWeather tells it when the result comes back.
void OnlineScheduler::startWeather(cal::DateTime now, const std::string& city) {
    host_.weatherStarted();
    // A copy of coordinates_ is captured, and refreshWeather gets its get() value.
    workers_.startWorker([alive = std::weak_ptr<bool>(alive_), self = this, services = services_,
                          coordinates = coordinates_, now, city](WorkerContext& ctx) {
        NetAccess net = networkOf(*services, ctx.cancelFlag());
        WeatherResult r = refreshWeather(net, services->hosts, city, now, coordinates.get());
        ctx.post(backOnUi(alive, self, &OnlineScheduler::applyWeather, std::move(r)));
    });
}

// weatherFinished is called for every result that comes back, before any timer is armed from it.
void OnlineScheduler::applyWeather(const WeatherResult& r) {
    host_.weatherFinished(r);
    if (r.nextRefreshMs > 0) arm(OnlineTimer::tianQiUpdateTime, r.nextRefreshMs);
    if (r.startTipMs > 0) arm(OnlineTimer::StartTiShiTime, r.startTipMs);
}

// Re-arming here, before the worker runs, keeps the chain going when the worker returns without
// posting.
void OnlineScheduler::startHolidays(cal::DateTime now) {
    // A running program asks again later; the day's record keeps it to one fetch a day,
    // across restarts too.
    arm(OnlineTimer::holidaysFetch, kHolidaysAgainMs);
    workers_.startWorker([alive = std::weak_ptr<bool>(alive_), self = this, services = services_,
                          now](WorkerContext& ctx) {
        const std::string& dataDir = services->holidaysDataDir;
        // When the fetch is not due, the worker ends without a result, so applyHolidays is not
        // called.
        if (!holidaysFetchDue(dataDir, now)) return;
        NetAccess net = networkOf(*services, ctx.cancelFlag());
        HolidaysUpdate r = updateHolidays(net, services->hosts, dataDir);
        // A cancelled fetch at exit is no attempt; the next start asks again.
        if (ctx.cancelled()) return;
        markHolidaysFetchAttempt(dataDir, now);
        ctx.post(backOnUi(alive, self, &OnlineScheduler::applyHolidays, std::move(r)));
    });
}

// Only a stored update tells the host; other outcomes change nothing on the window's side.
void OnlineScheduler::applyHolidays(const HolidaysUpdate& r) {
    if (r.outcome == HolidaysUpdate::Outcome::Stored) host_.holidaysUpdated();
}

}  // namespace online
