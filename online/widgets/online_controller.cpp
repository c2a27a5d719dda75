#include "online/widgets/online_controller.h"

#include <QFile>
#include <QMetaObject>
#include <QTimer>

#include "appcontext/app_context.h"
#include "online/online_store.h"
#include "online/widgets/notice_window.h"
#include "online/widgets/update_window.h"
#include "online/widgets/weather_view.h"
#include "online/widgets/web_guide_page.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/reachability.h"
#include "platform/desktop/screen.h"

namespace online {

namespace {

const QString kNoticeTag = QStringLiteral("xiaoxiWindows");
const QString kUpdateTag = QStringLiteral("uploadWindows");

// Built on the worker from copies: a worker never reads the controller.
online::NetAccess networkOf(const online::OnlineServices& s, const std::atomic<bool>* cancel) {
    return s.network ? s.network(cancel) : online::liveNet(s.limits, cancel, s.systemReachability);
}

// The system's word on reachability, kept where workers can read it: the information
// object lives on this thread, so its answer is copied on every change. -1 unknown, 0 no
// network, 1 a network.
online::SystemReachability readerOf(std::shared_ptr<std::atomic<int>> state) {
    return [state = std::move(state)]() -> std::optional<bool> {
        const int s = state->load();
        if (s < 0) return std::nullopt;
        return s == 1;
    };
}

// In the desktop program this loads the network module, which holds QtNetwork; without the
// module nothing is watched and the network interfaces answer, as without a backend.
void watchReachability(QObject* owner, const std::shared_ptr<std::atomic<int>>& state) {
    platform::reachabilityLibrary().watch(owner, [state](std::optional<bool> up) {
        state->store(!up ? -1 : *up ? 1 : 0);
    });
}

// The built-in guide page, read from the program's resources.
QByteArray builtInGuide() {
    QFile f(QStringLiteral(":/online/guide.html"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

OnlineController::OnlineController(appcontext::AppContext& context, ui::AnimationBox* wnlBox,
                                   WebGuidePage* guide, online::OnlineServices services,
                                   QObject* parent)
    : QObject(parent), context_(context), guide_(guide) {
    // The backend (GLib, NetworkManager over D-Bus) loads before the first worker that may
    // ask, not with the window; until then the network interfaces answer.
    if (!services.network && !services.systemReachability) {
        reachability_ = std::make_shared<std::atomic<int>>(-1);
        services.systemReachability = readerOf(reachability_);
    }
    if (!services.openSeenMessages) {
        const store::AppPaths paths = context_.paths;
        services.openSeenMessages = [paths] { return online::openSeenMessages(paths); };
    }
    services_ = std::make_shared<const online::OnlineServices>(std::move(services));
    // A worker's result becomes a queued call on the interface thread; one still queued when
    // this object goes is dropped with it.
    workers_ = std::make_unique<online::Workers>([this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    });
    scheduler_ = std::make_unique<online::OnlineScheduler>(static_cast<online::OnlineHost&>(*this),
                                                           *workers_, notice_, *services_);

    for (size_t i = 0; i < timers_.size(); ++i) {
        timers_[i].setSingleShot(true);
        connect(&timers_[i], &QTimer::timeout, this, [this, i] { fire(online::OnlineTimer(i)); });
    }
    weather_ = new WeatherView(context_, wnlBox);
    connect(weather_, &WeatherView::refreshRequested, this, [this] {
        watchSystemNetwork();
        scheduler_->weatherLabelClicked(context_.services.clock->now(),
                                        context_.settings.weathercity);
    });
    connect(weather_, &WeatherView::nationalWeatherRequested, this,
            [this] { openLink(online::LinkTarget::NationalWeather); });
    setGuide(guide);
}

void OnlineController::setGuide(WebGuidePage* guide) {
    guide_ = guide;
    if (guide_) {
        connect(guide_, &WebGuidePage::navigateRequested, this, &OnlineController::loadGuide);
        connect(guide_, &WebGuidePage::linkActivated, this, &OnlineController::openServerLink);
    }
}

OnlineController::~OnlineController() {
    for (QTimer& t : timers_) t.stop();
    scheduler_.reset();
    workers_->shutdown(online::Workers::kExitWait);
}

void OnlineController::start() { scheduler_->start(); }

void OnlineController::watchSystemNetwork() {
    if (!reachability_ || watching_) return;
    watching_ = true;
    watchReachability(this, reachability_);
}

void OnlineController::fire(online::OnlineTimer t) {
    watchSystemNetwork();
    scheduler_->timerFired(t, context_.services.clock->now(), context_.settings.weathercity);
}

void OnlineController::armTimer(online::OnlineTimer t, int periodMs) {
    QTimer& timer = timers_[size_t(t)];
    if (periodMs <= 0)
        timer.stop();
    else
        timer.start(periodMs);
}

NoticeWindow* OnlineController::noticeWindow() const {
    return qobject_cast<NoticeWindow*>(context_.windows.first(kNoticeTag));
}

UpdateWindow* OnlineController::updateWindow() const {
    return qobject_cast<UpdateWindow*>(context_.windows.first(kUpdateTag));
}

bool OnlineController::noticeWindowExists() { return noticeWindow() != nullptr; }

void OnlineController::openNoticeWindow() {
    auto* w = new NoticeWindow(notice_, context_.services.screen->size());
    context_.windows.add(kNoticeTag, w);
    connect(w, &NoticeWindow::linkActivated, this, &OnlineController::openServerLink);
    w->show();
}

void OnlineController::weatherStarted() { weather_->showLoading(); }

void OnlineController::weatherFinished(const online::WeatherResult& result) {
    if (result.locatedCity)
        online::saveLocatedCity(context_.paths, context_.settings, *result.locatedCity);
    weather_->showResult(result);
}

void OnlineController::showStartTip() { weather_->showStartTip(); }

void OnlineController::openUpdateWindow() {
    if (UpdateWindow* open = updateWindow()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto services = services_;
    // The window may outlive this controller by a moment at exit; then it checks nothing.
    QPointer<OnlineController> self(this);
    auto* w = new UpdateWindow(
        online::updateConfigured(services->hosts),
        [self, services](std::function<void(const online::WindowCheckStep&)> report) {
            if (!self) return;
            self->watchSystemNetwork();
            self->workers_->startWorker(
                [services, report = std::move(report)](online::WorkerContext& ctx) {
                    const online::NetAccess net = networkOf(*services, ctx.cancelFlag());
                    online::windowUpdateCheck(net, services->hosts, services->version,
                                              [&ctx, &report](const online::WindowCheckStep& step) {
                                                  ctx.post([report, step] { report(step); });
                                              });
                });
        });
    context_.windows.add(kUpdateTag, w);
    connect(w, &UpdateWindow::linkActivated, this, &OnlineController::openServerLink);
    const QSize screen = context_.services.screen->size();
    w->move((screen.width() - w->width()) / 2, (screen.height() - w->height()) / 2);
    w->show();
    w->raise();
}

void OnlineController::webGuideClicked() {
    if (!guide_ || guide_->isGuideShown()) return;
    if (services_->hosts.guide.empty()) {
        // The page built in needs no network.
        guide_->applyClick(
            online::onWebGuideClick(true, guide_->address().toStdString(), guide_->boxHeight()));
        return;
    }
    // The connectivity test may take seconds: it runs on a worker, never on this thread.
    watchSystemNetwork();
    auto services = services_;
    QPointer<WebGuidePage> guide = guide_;
    workers_->startWorker([services, guide](online::WorkerContext& ctx) {
        const bool online = networkOf(*services, ctx.cancelFlag()).online(services->hosts.guide);
        ctx.post([guide, online] {
            if (guide && !guide->isGuideShown())
                guide->applyClick(online::onWebGuideClick(online, guide->address().toStdString(),
                                                          guide->boxHeight()));
        });
    });
}

void OnlineController::loadGuide(const QString& address) {
    QPointer<WebGuidePage> guide = guide_;
    if (address.toStdString() == online::kBuiltInGuide) {
        // Loaded on the next turn of the event loop, as a fetched page would be.
        QTimer::singleShot(0, this, [guide, address] {
            if (guide) guide->documentLoaded(address, builtInGuide(), true);
        });
        return;
    }
    watchSystemNetwork();
    auto services = services_;
    workers_->startWorker(
        [services, guide, url = address.toStdString()](online::WorkerContext& ctx) {
            const online::FetchResult page = networkOf(*services, ctx.cancelFlag()).fetch(url);
            // The document is the address the request ended at: a redirect is another page.
            const std::string at = page.effectiveUrl.empty() ? url : page.effectiveUrl;
            ctx.post([guide, at, page] {
                if (guide)
                    guide->documentLoaded(QString::fromStdString(at),
                                          QByteArray::fromStdString(page.body), page.ok());
            });
        });
}

bool OnlineController::openLink(online::LinkTarget target) {
    const std::optional<std::string> address = online::linkAddress(target);
    if (!address) return false;
    return context_.services.launcher->open(QString::fromStdString(*address));
}

bool OnlineController::openServerLink(const QString& address) {
    const std::optional<std::string> link = online::openableLink(address.toStdString());
    if (!link) return false;
    return context_.services.launcher->open(QString::fromStdString(*link));
}

}  // namespace online
