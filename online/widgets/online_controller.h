// The online services inside the desktop program: the main window's chain of online timers,
// the workers and the shared notice, the weather objects, the update and notice windows, the
// web guide and the browser links. online::OnlineScheduler decides; this carries it out on
// the interface thread, where every worker result arrives as a queued call.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <atomic>
#include <memory>

#include "online/links.h"
#include "online/online_scheduler.h"

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
}  // namespace ui

namespace online {

class NoticeWindow;
class UpdateWindow;
class WeatherView;
class WebGuidePage;

class OnlineController : public QObject, private online::OnlineHost {
    Q_OBJECT
public:
    // `wnlBox` is the calendar page's box, `guide` the web-guide page; both outlive this.
    OnlineController(appcontext::AppContext& context, ui::AnimationBox* wnlBox, WebGuidePage* guide,
                     online::OnlineServices services, QObject* parent = nullptr);
    // Stops the chain, cancels running requests and waits a little for them; a worker that
    // is still running then is abandoned and its result dropped.
    ~OnlineController() override;

    // Main-window creation: arms tianQiUpdateTime, checkUploadTime and holidaysFetch.
    void start();

    // "检查升级": opens the update window, or brings an open one forward.
    void openUpdateWindow();
    // myWebButton (the page is already switched): load the guide unless it is shown.
    void webGuideClicked();
    // The guide page, made when it is first opened.
    void setGuide(WebGuidePage* guide);
    // A fixed link target in the default browser; false when it has no page (its control
    // is hidden then) or the browser could not be started.
    bool openLink(online::LinkTarget target);
    // An address that came from a server or a page: opened only when it is a web address.
    bool openServerLink(const QString& address);

    QTimer& timer(online::OnlineTimer t) { return timers_[size_t(t)]; }
    // A timer of the chain fires (public so tests need not wait for the real period).
    void fire(online::OnlineTimer t);
    [[nodiscard]] WeatherView* weather() const { return weather_; }
    online::Workers& workers() { return *workers_; }
    online::SharedNotice& notice() { return *notice_; }
    [[nodiscard]] NoticeWindow* noticeWindow() const;
    [[nodiscard]] UpdateWindow* updateWindow() const;
    [[nodiscard]] const online::OnlineServices& services() const { return *services_; }

signals:
    // A new copy of the published holiday arrangements is in the data folder.
    void holidaysChanged();

private:
    // OnlineHost
    void armTimer(online::OnlineTimer timer, int periodMs) override;
    bool noticeWindowExists() override;
    void openNoticeWindow() override;
    void weatherStarted() override;
    void weatherFinished(const online::WeatherResult& result) override;
    void showStartTip() override;
    void holidaysUpdated() override { emit holidaysChanged(); }

    void loadGuide(const QString& address);
    online::NetAccess network(const std::atomic<bool>* cancel) const;
    // Starts following the system's network state, once, before work that may go online.
    void watchSystemNetwork();

    appcontext::AppContext& context_;
    std::shared_ptr<const online::OnlineServices> services_;
    std::shared_ptr<online::SharedNotice> notice_ = std::make_shared<online::SharedNotice>();
    std::array<QTimer, 7> timers_;
    WeatherView* weather_ = nullptr;
    QPointer<WebGuidePage> guide_;
    // What the system says about the network, for the workers; null when the services bring
    // their own network (tests).
    std::shared_ptr<std::atomic<int>> reachability_;
    bool watching_ = false;
    // Declared last: the scheduler goes first, then the workers are stopped.
    std::unique_ptr<online::Workers> workers_;
    std::unique_ptr<online::OnlineScheduler> scheduler_;
};

}  // namespace online
