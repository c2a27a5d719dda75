// The program's start: the database, the single-instance lock, the settings and the main window.
#include "shell/application.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>
#include <optional>

#include "calpage/widgets/calendar_page.h"
#include "calpage/widgets/calendar_page_layout.h"
#include "platform/autostart.h"
#include "shell/dock_controller.h"
#include "shell/main_window.h"
#include "store/data_store.h"
#include "ui/layout_table.h"
#include "ui/pictures.h"

namespace shell {

namespace {
// How often the settings are read again while another process locks the database.
constexpr int kSettingsRetryMs = 1000;
}  // namespace

void prepareEnvironment() {
    // Docking and the corner pop-up need absolute window positions and the global cursor,
    // which a Wayland session gives only to X clients.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool useChinese() {
    // The program reads the same on an English desktop: Qt's own buttons, dialogs and month
    // names in Chinese too (Debian ships them in qt6-translations-l10n).
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbaseChinese");
    if (app->findChild<QTranslator*>(name)) return true;
    auto* t = new QTranslator(app);
    t->setObjectName(name);
    if (!t->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    return true;
}

std::vector<ui::AheadKey> firstWindowPieces(cal::DateTime now) {
    std::vector<ui::AheadKey> out = {
        ui::PictureKey{QStringLiteral("tray"), {64, 64}},
        ui::PictureKey{QStringLiteral("page_background"), ui::kPageSize},
        ui::PictureKey{QStringLiteral("panel_frame"),
                       {calpage::kPanelPictureWidth, calpage::kPanelPictureHeight}}};
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    for (ui::WordsKey& k : calpage::CalendarPage::panelWordsAhead(now, ratio))
        out.emplace_back(std::move(k));
    // Taken by the first paint, after the map.
    out.emplace_back(ui::PictureKey{QStringLiteral("window_frame"), {kWindowWidth, kWindowHeight}});
    out.emplace_back(MainWindow::captionWords(ratio));
    for (ui::WordsKey& k : calpage::CalendarPage::titleWordsAhead(ratio))
        out.emplace_back(std::move(k));
    return out;
}

void prepareApplication() {
    ui::initResources();
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
         QStringLiteral("Source Han Serif SC"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("serif")});
    // Han characters take their Simplified Chinese forms on any desktop: left to fontconfig,
    // an English or C locale draws them from a Japanese face (and loads a second face of the
    // same family at start).
    // The desktop's font comes first, by the family it resolves to: a generic name such as
    // "Sans Serif" is not a family, and in a list it would be passed over for Latin text too.
    QFont text = QApplication::font();
    text.setFamilies({QFontInfo(text).family(), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")});
    QApplication::setFont(text);
    QApplication::setApplicationName(QStringLiteral("qorvel-wnl"));
    // No display name: Qt would append it to every window title, and each title already
    // names the program.
    useChinese();
    // The panel hides into the corner; closing every window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::Application() {
    context_.services = {&clock_, &screen_, &launcher_, &power_};
    useLauncher(launcher_);
    // The user's online.ini may move or turn off any online service.
    options_.online.hosts = online::loadHosts();
}

void Application::useLauncher(platform::Launcher& inner) {
    reporting_ = std::make_unique<ReportingLauncher>(inner);
    context_.services.launcher = reporting_.get();
}

Application::Application(const appcontext::Services& services, ShellOptions options)
    : Application() {
    options_ = std::move(options);
    if (services.clock) context_.services.clock = services.clock;
    if (services.screen) context_.services.screen = services.screen;
    if (services.launcher) useLauncher(*services.launcher);
    if (services.power) context_.services.power = services.power;
    fetchHolidays_ = false;
}

Application::~Application() { delete window_; }

StartResult Application::start() {
    if (context_.paths.loginTxtPath().empty() && !context_.paths.fillPaths())
        return StartResult::NoPaths;

    const QString socketPath = platform::showRequestSocketPath(context_.paths.loginTxtPath());
    switch (lock_.tryAcquire(context_.paths.loginTxtPath())) {
        case platform::LockResult::Acquired:
            break;
        case platform::LockResult::HeldElsewhere:
            // A user starting the program again wants to see it, above all when it is hidden.
            platform::requestShow(socketPath);
            return StartResult::AlreadyRunning;
        case platform::LockResult::Unusable:
            failure_ =
                "cannot use the lock file " + context_.paths.loginTxtPath() + ": " + lock_.error();
            return StartResult::LockUnusable;
    }
    {
        store::DataStore db(context_.paths);
        if (!db.openDatabase()) {
            failure_ =
                "cannot open the database " + context_.paths.databasePath() + ": " + db.lastError();
            return StartResult::DatabaseUnusable;
        }
    }
    if (loadStoredSettings()) {
        syncStartupEntry();
    } else {
        // Locked by another process: start on the defaults, kept in memory and never written
        // over the stored row, and read the real settings as soon as the lock is gone.
        context_.settings =
            store::defaultSettings(platform::startupShortcutExists(context_.paths.environment()));
        context_.settingsPending = true;
        settingsRetry_.setInterval(kSettingsRetryMs);
        QObject::connect(&settingsRetry_, &QTimer::timeout, [this] {
            if (!loadStoredSettings()) return;
            settingsRetry_.stop();
            context_.settingsPending = false;
            syncStartupEntry();
            if (window_) window_->applyStoredSettings();
        });
        settingsRetry_.start();
    }

    if (fetchHolidays_) options_.online.holidaysDataDir = context_.paths.dataDir();
    window_ = new MainWindow(context_, options_);
    QObject::connect(reporting_.get(), &ReportingLauncher::failed, window_,
                     &MainWindow::showLauncherFailure);
    QObject::connect(window_, &QObject::destroyed, [this] {
        window_ = nullptr;
        QCoreApplication::quit();
    });
    // Without the socket (a path too long for one) a second start only ends quietly.
    if (showRequests_.listen(socketPath))
        QObject::connect(&showRequests_, &platform::ShowRequestServer::showRequested, window_,
                         &MainWindow::onSecondStart);
    window_->show();
    return StartResult::Started;
}

bool Application::loadStoredSettings() {
    store::DataStore db(context_.paths);
    if (!db.openDatabase()) return false;
    if (!db.createTables()) {
        if (db.lastFailureWasBusy()) return false;
        // A damaged or read-only file: the program still runs, every store operation
        // failing on its own as it would for a missing file.
        std::fprintf(stderr, "qorvel-wnl: the database %s cannot be prepared: %s\n",
                     context_.paths.databasePath().c_str(), db.lastError().c_str());
    }
    // The store does not look at the desktop; the shell tells it whether autostart is on.
    const bool shortcut = platform::startupShortcutExists(context_.paths.environment());
    std::optional<store::SettingsRecord> stored = db.readSettingsRow(shortcut);
    if (!stored) {
        if (db.lastFailureWasBusy()) return false;
        stored = db.loadSettings(shortcut);
    }
    context_.settings = *std::move(stored);
    return true;
}

void Application::syncStartupEntry() {
    const platform::Environment& env = context_.paths.environment();
    if (context_.settings.startsWithSession())
        platform::ensureStartupShortcut(context_.paths.programPath(), env);
    else
        platform::removeStartupShortcut(env);
}

}  // namespace shell
