// The program's start: the context, the single-instance lock, the database and settings, the
// start-up entry, and the main window.
#pragma once

#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/power.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/show_request.h"
#include "platform/instance_lock.h"
#include "shell/reporting_launcher.h"
#include "shell/shell_options.h"
#include "ui/pictures.h"

namespace shell {

class MainWindow;

// Things a Qt application sets once before any window: the resources, the stand-in for
// "宋体", and the platform plugin on Wayland.
void prepareEnvironment();
void prepareApplication();
// The large pictures the main window draws before its first paint, and the words in faces
// only they use (the today panel's for moment `now`, the bold titles), in the order the window
// takes them: rendered ahead (ui::PicturesAhead) while the application sets itself up. After
// prepareApplication, whose fonts the words are drawn in.
std::vector<ui::AheadKey> firstWindowPieces(cal::DateTime now);
// The Chinese locale for every widget and Qt's Chinese translations; false when the
// translations are not installed (the widgets' own texts are Chinese either way).
bool useChinese();

enum class StartResult {
    Started,           // the main window is open
    AlreadyRunning,    // another copy holds the lock: it was asked to show itself; end quietly
    NoPaths,           // no usable program or data folder
    LockUnusable,      // login.txt cannot serve as the lock; failureText() says why
    DatabaseUnusable,  // wnl.sdb cannot be opened; failureText() says why
};

class Application {
public:
    // The system's services; a test hands its own through `services`, and its own folders
    // and servers through `options`.
    Application();
    explicit Application(const appcontext::Services& services, ShellOptions options = {});
    ~Application();

    // Runs the start sequence for the paths already filled into context().paths (or fills
    // them for the running program when they are empty).
    StartResult start();

    appcontext::AppContext& context() { return context_; }
    [[nodiscard]] MainWindow* mainWindow() const { return window_; }
    // One line for stderr after a failed start: the file and the reason.
    [[nodiscard]] const std::string& failureText() const { return failure_; }
    // Whether the stored settings are still to be read (the database was locked at start).
    [[nodiscard]] bool settingsPending() const { return context_.settingsPending; }

private:
    // Pages reach `inner` through the reporting launcher.
    void useLauncher(platform::Launcher& inner);

    platform::SystemClock clock_;
    platform::QtScreen screen_;
    platform::DesktopLauncher launcher_;
    platform::SystemPower power_;
    // Every page opens links and tools through the context's launcher: this one tells the
    // main window what nothing could open.
    std::unique_ptr<ReportingLauncher> reporting_;
    appcontext::AppContext context_;
    ShellOptions options_;
    platform::InstanceLock lock_;
    platform::ShowRequestServer showRequests_;
    MainWindow* window_ = nullptr;  // deletes itself on "退出"
    // The program as started by the user keeps the published holidays of its data folder
    // fresh; a window built for a test fetches only what its options say.
    bool fetchHolidays_ = true;
    std::string failure_;
    // While another process locks the database the program runs on defaults held in memory
    // only; this reads the stored settings once the lock is gone.
    QTimer settingsRetry_;

    // Creates missing tables and reads the settings; false when the file was locked.
    bool loadStoredSettings();
    void syncStartupEntry();
};

}  // namespace shell
