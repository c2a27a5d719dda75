// The program-wide records in one object: the application owns it and passes it down to
// every window, so no window reaches for global state. Tests build one with fake services.
#pragma once

#include "calendar/today_date.h"
#include "store/app_paths.h"
#include "store/settings_record.h"
#include "ui/window_registry.h"

namespace platform {
class Clock;
class Screen;
class Launcher;
class Power;
}  // namespace platform

namespace appcontext {

// The services the windows use in place of the system's own; owned by whoever builds the
// context (the application or a test), never by the context.
struct Services {
    platform::Clock* clock = nullptr;
    platform::Screen* screen = nullptr;
    platform::Launcher* launcher = nullptr;
    platform::Power* power = nullptr;
};

// Shown when a quick-desktop change is refused because the scan is running.
inline constexpr const char* kDeskScanRunningText = "正在加载快捷桌面，请稍后再试";

struct AppContext {
    store::AppPaths paths;
    store::SettingsRecord settings;
    Services services;

    cal::TodayDate today;        // today's date as the calendar page last saw it
    ui::WindowRegistry windows;  // the other top-level windows, by tag
    // The quick-desktop scan lets window events run between launchers; while it does, the
    // desk rows and icon list are in its hands and every other change to them is refused.
    bool deskScanRunning = false;
    // The stored settings could not be read yet (another process locks the database): the
    // ones in `settings` are defaults and must not be written over the stored row.
    bool settingsPending = false;
};

}  // namespace appcontext
