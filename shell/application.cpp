#include "shell/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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

void prepareApplication() {
    ui::initResources();
    QFont::insertSubstitutions(
        QStringLiteral("宋体"),
        {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
         QStringLiteral("Source Han Serif SC"), QStringLiteral("AR PL UMing CN"),
         QStringLiteral("serif")});
    QApplication::setApplicationName(QStringLiteral("qorvel-wnl"));
    // No display name: Qt would append it to every window title, and each title already
    // names the program.
    useChinese();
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
    db.openDatabase();
    const QString socketPath = desktop::showRequestSocketPath(context_.paths.loginTxtPath());
    if (!lock_.tryAcquire(context_.paths.loginTxtPath())) {
        // A user starting the program again wants to see it, above all when it is hidden.
        desktop::requestShow(socketPath);
        return StartResult::AlreadyRunning;
    }
    db.createTables();
    context_.settings = db.loadSettings();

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
    // Without the socket (a path too long for one) a second start only ends quietly.
    if (showRequests_.listen(socketPath))
        QObject::connect(&showRequests_, &desktop::ShowRequestServer::showRequested, window_,
                         &MainWindow::onSecondStart);
    window_->show();
    return StartResult::Started;
}

}  // namespace shell
