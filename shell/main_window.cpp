// The main window: the page slot, the page buttons, the menu and tray, and the wiring of pages.
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QWindow>

#include "almanac/window/almanac_window.h"
#include "appcontext/app_context.h"
#include "calpage/widgets/calendar_page.h"
#include "holidays/holidays_file.h"
#include "notes/widgets/note_page.h"
#include "online/links.h"
#include "online/widgets/online_controller.h"
#include "online/widgets/web_guide_page.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/tray_watch.h"
#include "quickdesk/widgets/desk_page.h"
#include "reminders/anniversary_alerts.h"
#include "reminders/anniversary_day.h"
#include "reminders/reminder_scheduler.h"
#include "reminders/widgets/reminder_page.h"
#include "reminders/widgets/reminder_popup.h"
#include "shell/about_window.h"
#include "shell/chime.h"
#include "shell/reporting_launcher.h"
#include "shell/sync_controller.h"
#include "shell/tools_panel.h"
#include "shell/window_stacking.h"
#include "store/data_store.h"
#include "store/stored_text.h"
#include "store/widgets/data_management_window.h"
#include "store/widgets/settings_page.h"
#include "syncapp/widgets/system_keyring.h"
#include "ui/animation_box.h"
#include "ui/balloon_tip.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_keys.h"
#include "ui/words_label.h"

namespace shell {

MainWindow::MainWindow(appcontext::AppContext& context, ShellOptions options)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      context_(context),
      options_(std::move(options)) {
    setObjectName(QStringLiteral("wnlWindows"));
    setWindowTitle(QString::fromUtf8(kMainCaption));
    setWindowIcon(ui::picture("tray", {64, 64}));
    resize(kWindowWidth, kWindowHeight);
    const QString platform = QGuiApplication::platformName();
    const StartPosition mode = dockModeOn(context_.settings.startPosition(), platform);
    // Set before the window first exists: X11 reads it only when the window is mapped.
    bypassManager_ = shell::bypassesWindowManager(mode, platform);
    if (bypassManager_) setWindowFlag(Qt::X11BypassWindowManagerHint);
    dock_ = std::make_unique<DockController>(static_cast<DockView&>(*this), mode);

    for (size_t i = 0; i < dockTimers_.size(); ++i) {
        connect(&dockTimers_[i], &QTimer::timeout, this,
                [this, i] { dock_->onTimer(DockTimer(i)); });
    }
    zhentime_.setTimerType(Qt::PreciseTimer);
    zhentime_.setSingleShot(true);
    connect(&zhentime_, &QTimer::timeout, this, &MainWindow::onChimeTimer);

    caption_ = new ui::WordsLabel(this);
    ui::place(caption_, kMainLayout, "caption");
    caption_->setFont(captionFont(font()));
    caption_->setColour(QColor(0xf6, 0xf3, 0xea));
    caption_->setText(QString::fromUtf8(kMainCaption));

    auto* close = new ui::PictureButton(this);
    ui::place(close, kMainLayout, "closeWnlwinButton");
    close->setPictures(ui::statePictures("close", close->size()));
    buttons_["closeWnlwinButton"] = close;
    connect(close, &QAbstractButton::clicked, this, [this] { dock_->onCloseButton(); });

    balloon_ = new ui::BalloonTip(this);
    // The windows opened from the panel stand above it; modal questions above all of ours.
    new WindowStacking(this);
    buildMenu();
    buildPages();
    buildBottomBar();
    wireOnline();
    wireSync();
    wirePages();
    registerTooltips();
    buildTray();
    selectPage(kCalendarPage);
    // The reader never waits (a FIFO or a device there is refused at once) and reads at most
    // a few hundred KB, so the window shows without delay whatever the file is.
    for (const std::string& problem : holidays::loadInto(holidays_, context_.paths.dataDir()))
        qWarning("%s; using the shipped table", problem.c_str());
    anniversaryLater_.setSingleShot(true);
    connect(&anniversaryLater_, &QTimer::timeout, this, [this] { refreshAnniversaries(true); });
    refreshAnniversaries(true);
    scheduleChime();
    // The reminder timers and the notes to post start after the first paint, or after a
    // moment when the panel starts hidden and nothing is painted.
    QTimer::singleShot(kLatePagesMs, this, &MainWindow::afterFirstPaint);
    if (options_.startOnline) {
        online_->start();
        sync_->start();
    }
}

MainWindow::~MainWindow() {
    dying_ = true;
    // The sync timer goes before the workers it starts passes on.
    delete sync_;
    sync_ = nullptr;
    // The online workers stop first: nothing they hand back may reach a window that is going.
    delete online_;
    online_ = nullptr;
    for (QTimer& t : dockTimers_) t.stop();
    zhentime_.stop();
    anniversaryLater_.stop();
    QStringList order;
    for (std::string_view tag : kExitOrder) order << QString::fromUtf8(tag);
    context_.windows.destroyInOrder(order);
    delete about_.data();
}

QFont MainWindow::captionFont(QFont base) {
    base.setPixelSize(13);
    base.setBold(true);
    return base;
}

ui::WordsKey MainWindow::captionWords(qreal pixelRatio) {
    return ui::wordsKey(QString::fromUtf8(kMainCaption), captionFont(QApplication::font()),
                        ui::placementOf(kMainLayout, "caption").size(),
                        int(Qt::AlignLeft | Qt::AlignVCenter), pixelRatio);
}

void MainWindow::buildMenu() {
    mainMenu_ = new QMenu(QStringLiteral("cdan"), this);
    mainMenu_->setObjectName(QStringLiteral("cdan"));
    hideAction_ = mainMenu_->addAction(kHideItemCaption, this, [this] { dock_->onHideMenuItem(); });
    hideAction_->setVisible(dock_->mode() == StartPosition::Tray);
    QAction* firstSeparator = mainMenu_->addSeparator();
    firstSeparator->setVisible(dock_->mode() == StartPosition::Tray);
    mainMenu_->addAction(QStringLiteral("关于Qorvel万年历"), this, &MainWindow::openAbout);
    mainMenu_->addSeparator();
    mainMenu_->addAction(QStringLiteral("使用帮助"), this, &MainWindow::helpRequested);
    mainMenu_->addSeparator();
    mainMenu_->addAction(QStringLiteral("数据管理"), this, &MainWindow::dataManagementRequested);
    mainMenu_->addAction(QStringLiteral("检查升级"), this, &MainWindow::updateCheckRequested);
    mainMenu_->addSeparator();
    mainMenu_->addAction(QStringLiteral("退出"), this, &MainWindow::exitProgram);
}

QAction* MainWindow::menuAction(const QString& text) const {
    for (QAction* a : mainMenu_->actions())
        if (a->text() == text) return a;
    return nullptr;
}

void MainWindow::buildPages() {
    pageStack_ = new QStackedWidget(this);
    ui::place(pageStack_, kMainLayout, "myList");
    // Only the calendar is drawn at start; every other page stands empty until it is first
    // opened or asked for.
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* page =
            i == kCalendarPage ? (calendar_ = new calpage::CalendarPage(context_)) : new QWidget;
        page->setFixedSize(ui::kPageSize);
        pages_[size_t(i)] = page;
        pageStack_->addWidget(page);
    }
    built_[size_t(kCalendarPage)] = true;
}

QWidget* MainWindow::makePage(int page) {
    switch (page) {
        case kDeskPage: {
            static const quickdesk::SystemIconSource systemIcons;
            const quickdesk::IconSource& icons =
                options_.deskIcons ? *options_.deskIcons : systemIcons;
            desk_ = options_.deskFolders
                        ? new quickdesk::DeskPage(context_, *options_.deskFolders, icons)
                        : new quickdesk::DeskPage(context_);
            // The tools' prompts are objects of the desk page itself, so nothing the page
            // draws can hide them.
            tools_ = new ToolsPanel(context_, desk_, desk_);
            return desk_;
        }
        case kReminderPage:
            reminders_ = new reminders::ReminderPage(context_, &reminderAlarm());
            connect(reminders_, &reminders::ReminderPage::anniversariesChanged, this,
                    [this] { refreshAnniversaries(false); });
            connect(reminders_, &reminders::ReminderPage::remindersChanged, sync_,
                    &SyncController::localChange);
            connect(reminders_, &reminders::ReminderPage::anniversariesChanged, sync_,
                    &SyncController::localChange);
            return reminders_;
        case kSettingsPage:
            settings_ = new store::SettingsPage(context_);
            connect(settings_, &store::SettingsPage::todayColoursChanged, calendar_,
                    &calpage::CalendarPage::applySettingsColours);
            connect(settings_, &store::SettingsPage::noteAppearanceChanged, this,
                    [this] { notePoster().refreshNoteWindow(); });
            connect(settings_, &store::SettingsPage::finished, this,
                    [this] { selectPage(kCalendarPage); });
            settings_->setSyncCredentials(credentials_.get());
            connect(settings_, &store::SettingsPage::syncRequested, sync_,
                    &SyncController::syncNow);
            connect(settings_, &store::SettingsPage::syncAccountChanged, sync_,
                    &SyncController::accountChanged);
            settings_->setSyncStatus(sync_->statusText());
            connect(sync_, &SyncController::statusChanged, settings_,
                    &store::SettingsPage::setSyncStatus);
            return settings_;
        case kNotesPage:
            return notes_ = new notes::NotePage(context_, &notePoster());
        case kWebPage:
            web_ = new online::WebGuidePage(
                QString::fromStdString(online::guideHome(options_.online.hosts)));
            online_->setGuide(web_);
            return web_;
        default:
            return placeholderPage(page);
    }
}

QWidget* MainWindow::ensurePage(int page) {
    if (page < 0 || page >= kPageCount) return nullptr;
    const auto i = size_t(page);
    if (built_[i]) return pages_[i];
    built_[i] = true;
    QWidget* made = makePage(page);
    made->setFixedSize(ui::kPageSize);
    QWidget* stand = pages_[i];
    QWidget* current = pageStack_->currentWidget();
    pageStack_->insertWidget(page, made);
    pageStack_->removeWidget(stand);
    pageStack_->setCurrentWidget(current == stand ? made : current);
    delete stand;
    pages_[i] = made;
    registerTooltips();
    keepBarLastInTabOrder();
    return made;
}

QWidget* MainWindow::placeholderPage(int page) {
    auto* box = new ui::AnimationBox;
    box->setBackground(ui::pageBackground());
    ui::AnimObject title = ui::textTemplate();
    title.text = QString::fromUtf8(kPageTitles[size_t(page)]);
    title.font.setPixelSize(16);
    title.font.setBold(true);
    title.colour = QColor(0xe8, 0xf1, 0xfb);
    box->create(title, QPoint(16, 12));
    return box;
}

void MainWindow::applyStoredSettings() {
    calendar_->applySettingsColours();
    // The lock that kept the settings from being read kept today's reminder from it too.
    reminderAlarm().scheduleNextReminder();
}

void MainWindow::wirePages() {
    connect(calendar_, &calpage::CalendarPage::dayClicked, this, &MainWindow::openAlmanac);
    connect(calendar_, &calpage::CalendarPage::dayChanged, this,
            [this] { refreshAnniversaries(true); });
    // The page buttons switch the page (making it on the first click); these handlers fill
    // the page they show.
    connect(button("desk_Button"), &QAbstractButton::clicked, this,
            [this] { deskBox()->showDesk(); });
    connect(button("SetSysButton"), &QAbstractButton::clicked, this,
            [this] { settingsPage()->showPage(); });
    connect(this, &MainWindow::dataManagementRequested, this, &MainWindow::openDataManagement);
}

void MainWindow::wireOnline() {
    online_ =
        new online::OnlineController(context_, calendar_->box(), nullptr, options_.online, this);
    connect(this, &MainWindow::helpRequested, online_,
            [this] { online_->openLink(online::LinkTarget::Help); });
    connect(online_, &online::OnlineController::holidaysChanged, this, [this] {
        holidays_ = cal::HolidayCalendar();
        for (const std::string& problem : holidays::loadInto(holidays_, context_.paths.dataDir()))
            qWarning("%s; using the shipped table", problem.c_str());
        refreshAnniversaries(false);
    });
    connect(this, &MainWindow::updateCheckRequested, online_,
            &online::OnlineController::openUpdateWindow);
    connect(this, &MainWindow::tvRequested, this,
            [this] { openLinkFromButton("tv_Button", online::LinkTarget::Television); });
    connect(this, &MainWindow::homeRequested, this,
            [this] { openLinkFromButton("myhomeButton", online::LinkTarget::ForumHome); });
    // A link without a real page behind it is hidden rather than opening nothing.
    if (QAction* help = menuAction(QStringLiteral("使用帮助")))
        help->setVisible(online::linkAddress(online::LinkTarget::Help).has_value());
    button("myhomeButton")
        ->setVisible(online::linkAddress(online::LinkTarget::ForumHome).has_value());
    button("tv_Button")
        ->setVisible(online::linkAddress(online::LinkTarget::Television).has_value());
    // The page button has switched the page already; this loads the guide into it.
    connect(button("myWebButton"), &QAbstractButton::clicked, online_,
            &online::OnlineController::webGuideClicked);
}

void MainWindow::wireSync() {
    credentials_ = std::make_unique<store::SyncCredentials>(store::systemKeyring());
    sync_ = new SyncController(context_.paths, online_->workers(), *credentials_, this);
    // The settings and reminder pages are wired to the sync when they are made.
    connect(sync_, &SyncController::dataChanged, this, &MainWindow::reloadSyncedData);
}

void MainWindow::reloadSyncedData() {
    reminderAlarm().scheduleNextReminder();
    refreshAnniversaries(false);
    if (auto* dm = qobject_cast<store::DataManagementWindow*>(
            context_.windows.first(QStringLiteral("dataBaseWindows"))))
        dm->reload();
}

void MainWindow::showLauncherFailure(const QString& text) { balloon_->showAt(cursor(), text); }

void MainWindow::openLinkFromButton(std::string_view name, online::LinkTarget target) {
    ui::PictureButton* b = button(name);
    b->setEnabled(false);
    online_->openLink(target);
    b->setEnabled(true);
}

void MainWindow::refreshAnniversaries(bool alert) {
    const reminders::AnniversaryDay day(context_.paths);
    calendar_->setMarks({&holidays_, day.marks()});
    if (!alert) return;
    std::optional<reminders::AnniversaryNotice> notice = day.notice(context_.today);
    if (!notice) return;
    auto* popup = new reminders::ReminderPopup(notice->shown, screenSize());
    popup->setObjectName(QStringLiteral("anniversaryWindows"));
    popup->setTitle(QString::fromUtf8(reminders::kAnniversaryPopupTitle));
    connect(
        popup, &reminders::ReminderPopup::confirmed, this,
        [this, keys = std::move(notice->keys)] { reminders::acknowledge(context_.paths, keys); });
    // Put off: the same pop-up comes back after the chosen delay (unless acknowledged since).
    connect(popup, &reminders::ReminderPopup::deferred, this,
            [this](int choice) { anniversaryLater_.start(reminders::deferDelayMs(choice)); });
    context_.windows.add(QStringLiteral("anniversaryWindows"), popup);
    popup->show();
}

void MainWindow::openDataManagement() {
    auto* dm = qobject_cast<store::DataManagementWindow*>(
        context_.windows.first(QStringLiteral("dataBaseWindows")));
    if (!dm) {
        dm = new store::DataManagementWindow(context_);
        context_.windows.add(QStringLiteral("dataBaseWindows"), dm);
        // A deleted desktop item: show the desk again with what is left.
        connect(dm, &store::DataManagementWindow::deskChanged, this, [this] {
            selectPage(kDeskPage);
            deskBox()->showDesk();
        });
        // Deleted or imported reminders and anniversaries: the grid marks and the reminder
        // timer follow, and the sync sends the change.
        connect(dm, &store::DataManagementWindow::calendarDataChanged, this, [this] {
            reminderAlarm().scheduleNextReminder();
            refreshAnniversaries(false);
            if (sync_) sync_->localChange();
        });
    }
    dm->show();
    dm->raise();
    dm->activateWindow();
}

QWidget* MainWindow::pageContainer(int page) { return ensurePage(page); }

void MainWindow::selectPage(int page) {
    ensurePage(page);
    for (const PageButton& b : kPageButtons)
        if (auto it = buttons_.find(b.name); it != buttons_.end())
            it->second->setEnabled(b.page != page);
    pageStack_->setCurrentIndex(page);
    update();
}

int MainWindow::currentPage() const { return pageStack_->currentIndex(); }

void MainWindow::buildBottomBar() {
    std::map<std::string_view, QWidget*> made;
    auto make = [&](std::string_view name, const QString& picture) {
        auto* b = new ui::PictureButton(this);
        ui::place(b, kMainLayout, name);
        b->setPictures(ui::statePictures(picture, b->size()));
        buttons_[name] = b;
        made[name] = b;
        return b;
    };
    auto* menu = make("CaiDanButton", "button_menu");
    menu->setText(QStringLiteral("菜单"));
    QFont f = menu->font();
    f.setPixelSize(12);
    menu->setFont(f);
    connect(menu, &QAbstractButton::clicked, this, &MainWindow::onMenuButton);
    for (const PageButton& pb : kPageButtons) {
        auto* b = make(pb.name, QString::fromUtf8(pb.picture));
        const int page = pb.page;
        connect(b, &QAbstractButton::clicked, this, [this, page] { selectPage(page); });
    }
    connect(make("tv_Button", "page_tv"), &QAbstractButton::clicked, this,
            &MainWindow::tvRequested);
    connect(make("myhomeButton", "page_home"), &QAbstractButton::clicked, this,
            &MainWindow::homeRequested);
    // Tab crosses the bar left to right, in the layout table's order, not in the order made.
    for (const ui::Placement& p : kMainLayout)
        if (made.contains(p.name)) barOrder_.push_back(made.at(p.name));
    for (size_t i = 1; i < barOrder_.size(); ++i) setTabOrder(barOrder_[i - 1], barOrder_[i]);
}

void MainWindow::keepBarLastInTabOrder() {
    // A page made later joined the focus chain at its end; the bar goes back behind it.
    QWidget* last = this;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) last = w;
    for (QWidget* b : barOrder_) {
        if (b == last) continue;
        setTabOrder(last, b);
        last = b;
    }
}

ui::PictureButton* MainWindow::button(std::string_view name) const {
    if (auto it = buttons_.find(name); it != buttons_.end()) return it->second;
    return findChild<ui::PictureButton*>(QString::fromUtf8(name));
}

void MainWindow::registerTooltips() {
    for (const Tooltip& t : kTooltips)
        if (QWidget* w = findChild<QWidget*>(QString::fromUtf8(t.control)))
            w->setToolTip(QString::fromUtf8(t.text));
}

void MainWindow::buildTray() {
    // Without a notification area (a bare X server, the offscreen platform) every tray action
    // stays in the main menu, so there is nothing to warn about; a tray that starts later
    // still gets the icon. The first look waits for the first paint: asking whether there is a
    // tray may start a D-Bus session.
    trayWatch_ = new platform::TrayWatch(&QSystemTrayIcon::isSystemTrayAvailable, this);
    connect(trayWatch_, &platform::TrayWatch::appeared, this, &MainWindow::makeTrayIcon);
}

void MainWindow::makeTrayIcon() {
    if (tray_) return;
    tray_ = new QSystemTrayIcon(QIcon(ui::picture("tray", {64, 64})), this);
    tray_->setToolTip(QString::fromUtf8(kTrayTip));
    tray_->setContextMenu(mainMenu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick) onTrayDoubleClick();
    });
    tray_->show();
}

QPoint MainWindow::menuPopupPoint() const {
    return menuButtonPopupPoint(geometry(), screenSize().height());
}

void MainWindow::onMenuButton() { mainMenu_->popup(menuPopupPoint()); }

void MainWindow::openAlmanac(cal::DateTime moment) {
    auto* w = qobject_cast<almanac::AlmanacWindow*>(
        context_.windows.first(QStringLiteral("gaownlWindows")));
    if (!w) {
        w = new almanac::AlmanacWindow(context_, geometry(), screenSize());
        w->setHolidays(&holidays_);
        context_.windows.add(QStringLiteral("gaownlWindows"), w);
    }
    // To the front without staying on top.
    w->show();
    w->raise();
    w->activateWindow();
    w->setMoment(almanac::clampAlmanacMoment(moment));
    w->composeMoment();
}

void MainWindow::openAbout() {
    if (about_) about_->close();
    about_ = new AboutWindow;
    const QSize s = screenSize();
    about_->move((s.width() - about_->width()) / 2, (s.height() - about_->height()) / 2);
    about_->show();
    about_->activateWindow();
}

void MainWindow::exitProgram() {
    if (exiting_) return;
    exiting_ = true;
    emit exiting();
    deleteLater();
}

void MainWindow::scheduleChime() {
    if (dying_) return;
    zhentime_.start(secondsToNextHour(context_.services.clock->now()) * 1000);
}

void MainWindow::onChimeTimer() {
    zhentime_.stop();
    int hour = 0;
    if (!chimeHourAt(context_.services.clock->now(), hour)) {
        scheduleChime();
        return;
    }
    auto* w = new ChimeWindow(hour, screenSize());
    context_.windows.add(QStringLiteral("zhengWindows"), w);
    connect(w, &QObject::destroyed, this, [this] { scheduleChime(); });
    w->show();
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, ui::picture("window_frame", {kWindowWidth, kWindowHeight}));
    if (!painted_) {
        painted_ = true;
        // What the first paint does not need starts once the panel is on the screen.
        QTimer::singleShot(0, this, &MainWindow::afterFirstPaint);
    }
}

void MainWindow::afterFirstPaint() {
    if (dying_ || lateStarted_) return;
    lateStarted_ = true;
    reminderAlarm();
    notePoster();
    trayWatch_->start();
}

reminders::ReminderAlarm& MainWindow::reminderAlarm() {
    if (!alarm_) {
        alarm_ = new reminders::ReminderAlarm(context_, this);
        connect(alarm_, &reminders::ReminderAlarm::remindersChanged, sync_,
                &SyncController::localChange);
        // Today's reminder is looked up at once.
        alarm_->scheduleNextReminder();
    }
    return *alarm_;
}

notes::NotePoster& MainWindow::notePoster() {
    if (!poster_) poster_ = new notes::NotePoster(context_, this);
    return *poster_;
}

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (dying_) return;
    dock_->onFirstShown();
    dock_->onShown();
}

void MainWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!dying_ && !exiting_) dock_->onHidden();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (!dying_) dock_->onPositionChanged();
}

void MainWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !dying_) dock_->onActivated();
    QWidget::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // A close from the window manager hides the panel as its own close button does; only
    // "退出" ends the program.
    if (!exiting_) {
        e->ignore();
        dock_->onCloseButton();
        return;
    }
    QWidget::closeEvent(e);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // Escape hides the panel as its close button does; only "退出" ends the program. Taken as
    // a key that no control wanted, not as a window shortcut: the panel's shortcut would also
    // fire while one of its drop-downs or owned windows has the keyboard, and hide the panel
    // under them.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        dock_->onCloseButton();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MainWindow::mousePressEvent(QMouseEvent* e) {
    // No window manager gives an unmanaged window the keyboard, or raises it, on a click.
    if (bypassManager_) {
        raise();
        if (!isActiveWindow()) activateWindow();
    }
    drag_.press(*this, *e);
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) {
    // Dragged by any point except in tray mode, where the window belongs to the corner.
    if (dock_->mode() != StartPosition::Tray) drag_.move(*this, *e);
}

void MainWindow::setFrame(const QRect& frame) { setGeometry(frame); }

void MainWindow::activate() {
    raise();
    activateWindow();
}

void MainWindow::setTopmost(bool on) {
    topmost_ = on;
    // Changed on the native window: changing the widget's flags would hide and re-create it.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowStaysOnTopHint, on);
    // An unmanaged window is stacked by nobody else: it stays above by raising itself.
    if (bypassManager_ && on) raise();
}

void MainWindow::startTimer(DockTimer timer, int ms) { dockTimers_[size_t(timer)].start(ms); }

void MainWindow::stopTimer(DockTimer timer) { dockTimers_[size_t(timer)].stop(); }

void MainWindow::showBalloon(QPoint at, const QString& text) { balloon_->showAt(at, text); }

void MainWindow::setHideItemCaption(const QString& caption) { hideAction_->setText(caption); }

QSize MainWindow::screenSize() const { return context_.services.screen->size(); }

QPoint MainWindow::cursor() const { return context_.services.screen->cursor(); }

}  // namespace shell
