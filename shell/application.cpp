#include "shell/application.h"

#include <QApplication>
#include <QFont>

#include "platform/autostart.h"
#include "shell/main_window.h"
#include "store/data_store.h"
#include "ui/pictures.h"

namespace shell {

void prepareEnvironment() {
    // Docking and the corner pop-up need absolute window positions and the global cursor,
    // which a Wayland session gives only to X clients.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void prepareApplication() {
    ui::initResources();
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
         QStringLiteral("Source Han Serif SC"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("serif")});
    QApplication::setApplicationName(QStringLiteral("qorvel-wnl"));
    QApplication::setApplicationDisplayName(QStringLiteral("Qorvel万年历"));
    // The panel hides into the corner; closing every window must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::Application() { context_.services = {&clock_, &screen_, &launcher_, &power_}; }

Application::Application(const ui::Services& services, ShellOptions options) : Application() {
    options_ = std::move(options);
    if (services.clock) context_.services.clock = services.clock;
    if (services.screen) context_.services.screen = services.screen;
    if (services.launcher) context_.services.launcher = services.launcher;
    if (services.power) context_.services.power = services.power;
}

Application::~Application() { delete window_; }

StartResult Application::start() {
    if (context_.paths.loginTxtPath().empty() && !context_.paths.fillPaths())
        return StartResult::NoPaths;

    store::DataStore db(context_.paths);
    (void)db.openDatabase();
    if (!lock_.tryAcquire(context_.paths.loginTxtPath())) return StartResult::AlreadyRunning;
    (void)db.createTables();
    // The store does not look at the desktop; the shell tells it whether autostart is on.
    context_.settings =
        db.loadSettings(platform::startupShortcutExists(context_.paths.environment()));

    const platform::Environment& env = context_.paths.environment();
    if (context_.settings.isstart == 1)
        platform::ensureStartupShortcut(context_.paths.programPath(), env);
    else
        platform::removeStartupShortcut(env);

    window_ = new MainWindow(context_, options_);
    QObject::connect(window_, &QObject::destroyed, [this] {
        window_ = nullptr;
        QCoreApplication::quit();
    });
    window_->show();
    return StartResult::Started;
}

}  // namespace shell
