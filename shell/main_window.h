// wnlWindows: the 320 x 600 panel with its pages, the bottom bar, the main menu, the tray icon,
// docking and hiding, and the hourly chime. The decisions live in DockController and the
// calpage classes; this window carries them out.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "calendar/datetime.h"
#include "calendar/holidays.h"
#include "online/links.h"
#include "shell/dock_controller.h"
#include "shell/main_window_layout.h"
#include "shell/shell_options.h"
#include "ui/pictures.h"
#include "ui/window_drag.h"

class QAction;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QLabel;

namespace appcontext {
struct AppContext;
}
namespace ui {
class AnimationBox;
class BalloonTip;
class PictureButton;
class WordsLabel;
}  // namespace ui
namespace calpage {
class CalendarPage;
}
namespace quickdesk {
class DeskPage;
}
namespace reminders {
class ReminderAlarm;
class ReminderPage;
}  // namespace reminders
namespace store {
class SettingsPage;
class SyncCredentials;
}  // namespace store
namespace notes {
class NotePoster;
class NotePage;
}  // namespace notes
namespace online {
class OnlineController;
class WebGuidePage;
}  // namespace online
namespace almanac {
class AlmanacWindow;
}

namespace platform {
class Launcher;
class TrayWatch;
}  // namespace platform

namespace shell {

class ToolsPanel;
class AboutWindow;
class SyncController;

class MainWindow : public QWidget, private DockView {
    Q_OBJECT
public:
    explicit MainWindow(appcontext::AppContext& context, ShellOptions options = {});
    ~MainWindow() override;

    // The bold caption in `base`, the application's font; its words to draw ahead.
    static QFont captionFont(QFont base);
    static ui::WordsKey captionWords(qreal pixelRatio);

    // The page in slot `page`, made now if it was not yet.
    [[nodiscard]] QWidget* pageContainer(int page);
    void selectPage(int page);
    // The database was locked at start and is readable now: show the stored settings' colours
    // and look up today's reminder again.
    void applyStoredSettings();
    [[nodiscard]] int currentPage() const;

    // Opens (or reuses) the almanac window on `moment`, clamped into the almanac's range.
    void openAlmanac(cal::DateTime moment);
    void openAbout();
    // "数据管理": opens (or brings forward) the data management window.
    void openDataManagement();
    // "退出": closes the other windows in their order and destroys this one.
    void exitProgram();

    // Arms zhentime for the next full hour.
    void scheduleChime();
    // zhentime fired: shows the chime for the hour that has just begun.
    void onChimeTimer();

    DockController& dock() { return *dock_; }
    [[nodiscard]] calpage::CalendarPage* calendarPage() const { return calendar_; }
    // Pages are made when first opened or asked for; these make them too.
    [[nodiscard]] ToolsPanel* tools() {
        ensurePage(kDeskPage);
        return tools_;
    }
    [[nodiscard]] quickdesk::DeskPage* deskBox() {
        ensurePage(kDeskPage);
        return desk_;
    }
    [[nodiscard]] reminders::ReminderPage* reminderPage() {
        ensurePage(kReminderPage);
        return reminders_;
    }
    [[nodiscard]] store::SettingsPage* settingsPage() {
        ensurePage(kSettingsPage);
        return settings_;
    }
    [[nodiscard]] notes::NotePage* notePage() {
        ensurePage(kNotesPage);
        return notes_;
    }
    // The reminder timers and the posted notes run from start, page or no page; made when
    // first asked for.
    reminders::ReminderAlarm& reminderAlarm();
    notes::NotePoster& notePoster();
    [[nodiscard]] online::WebGuidePage* webPage() {
        ensurePage(kWebPage);
        return web_;
    }
    // Whether the page in slot `page` has been made.
    [[nodiscard]] bool pageMade(int page) const {
        return page >= 0 && page < kPageCount && built_[size_t(page)];
    }
    [[nodiscard]] online::OnlineController* online() const { return online_; }
    [[nodiscard]] SyncController* sync() const { return sync_; }
    [[nodiscard]] QMenu* mainMenu() const { return mainMenu_; }
    [[nodiscard]] QAction* hideAction() const { return hideAction_; }
    [[nodiscard]] QAction* menuAction(const QString& text) const;
    [[nodiscard]] ui::PictureButton* button(std::string_view name) const;
    [[nodiscard]] ui::BalloonTip* balloon() const { return balloon_; }
    [[nodiscard]] QSystemTrayIcon* tray() const { return tray_; }
    QTimer& timer(DockTimer t) { return dockTimers_[size_t(t)]; }
    QTimer& chimeTimer() { return zhentime_; }
    // Brings a put-off anniversary pop-up back.
    QTimer& anniversaryLaterTimer() { return anniversaryLater_; }
    [[nodiscard]] bool isTopmost() const { return topmost_; }
    // True for the top-edge panel on X11, which no window manager moves.
    [[nodiscard]] bool bypassesWindowManager() const { return bypassManager_; }
    // Where the menu button opens the main menu.
    [[nodiscard]] QPoint menuPopupPoint() const;
    // Tray icon events, public so they can be driven where there is no tray.
    void onTrayDoubleClick() { dock_->onTrayDoubleClick(); }
    // Another start of the program asked for the panel.
    void onSecondStart() { dock_->onSecondStart(); }
    // A link or tool that nothing could open (the application's ReportingLauncher says which).
    void showLauncherFailure(const QString& text);
    void onMenuButton();

signals:
    // Menu items and buttons whose windows belong to other subsystems.
    void helpRequested();
    void dataManagementRequested();
    void updateCheckRequested();
    void tvRequested();
    void homeRequested();
    // The main window is about to go: the program ends.
    void exiting();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void changeEvent(QEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    // Reads the anniversaries again for the grid marks and the today panel; with `alert`,
    // the day's (and those within their days ahead) pop up.
    void refreshAnniversaries(bool alert);
    // DockView
    [[nodiscard]] QRect frame() const override { return geometry(); }
    void setFrame(const QRect& frame) override;
    [[nodiscard]] bool isShown() const override { return isVisible(); }
    void showWindow() override { show(); }
    void hideWindow() override { hide(); }
    void activate() override;
    void setTopmost(bool on) override;
    void startTimer(DockTimer timer, int ms) override;
    void stopTimer(DockTimer timer) override;
    void showBalloon(QPoint at, const QString& text) override;
    void setHideItemCaption(const QString& caption) override;
    [[nodiscard]] QSize screenSize() const override;
    [[nodiscard]] QPoint cursor() const override;

    void buildBottomBar();
    void keepBarLastInTabOrder();
    void buildMenu();
    void buildPages();
    // Makes the page for slot `page` and wires it; ensurePage puts it in its slot once.
    QWidget* makePage(int page);
    QWidget* ensurePage(int page);
    QWidget* placeholderPage(int page);
    void wirePages();
    void wireOnline();
    // The CalDAV sync: its timer on the online workers, the settings page's account dialog,
    // and the pages whose changes it sends and whose lists it refreshes.
    void wireSync();
    // A sync brought changes: the reminder timer, the grid marks and the data window reload.
    void reloadSyncedData();
    // tv_Button, myhomeButton: disabled while their page is handed to the browser.
    void openLinkFromButton(std::string_view name, online::LinkTarget target);
    void buildTray();
    void makeTrayIcon();
    // Starts what the first paint does not need: the reminder timers, the notes to post and
    // the tray watch.
    void afterFirstPaint();
    void registerTooltips();

    appcontext::AppContext& context_;
    ShellOptions options_;
    std::unique_ptr<DockController> dock_;
    QStackedWidget* pageStack_ = nullptr;  // myList
    std::array<QWidget*, kPageCount> pages_{};
    std::array<bool, kPageCount> built_{};
    calpage::CalendarPage* calendar_ = nullptr;
    cal::HolidayCalendar holidays_;  // shipped table with data/holidays.json over it
    quickdesk::DeskPage* desk_ = nullptr;
    reminders::ReminderPage* reminders_ = nullptr;
    reminders::ReminderAlarm* alarm_ = nullptr;
    notes::NotePoster* poster_ = nullptr;
    store::SettingsPage* settings_ = nullptr;
    notes::NotePage* notes_ = nullptr;
    online::WebGuidePage* web_ = nullptr;
    online::OnlineController* online_ = nullptr;
    std::unique_ptr<store::SyncCredentials> credentials_;
    SyncController* sync_ = nullptr;
    ToolsPanel* tools_ = nullptr;
    std::map<std::string_view, ui::PictureButton*> buttons_;
    std::vector<QWidget*> barOrder_;  // the bottom bar, left to right
    QMenu* mainMenu_ = nullptr;       // cdan
    QAction* hideAction_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    platform::TrayWatch* trayWatch_ = nullptr;
    bool painted_ = false;
    bool lateStarted_ = false;
    // When afterFirstPaint runs at the latest, for a panel that starts hidden.
    static constexpr int kLatePagesMs = 2000;
    ui::BalloonTip* balloon_ = nullptr;
    ui::WordsLabel* caption_ = nullptr;
    std::array<QTimer, 4> dockTimers_;
    QTimer zhentime_;
    QTimer anniversaryLater_;
    QPointer<AboutWindow> about_;
    bool topmost_ = false;
    bool bypassManager_ = false;
    bool dying_ = false;
    bool exiting_ = false;
    ui::WindowDrag drag_;
};

}  // namespace shell
