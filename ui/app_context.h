// The program-wide records in one object: the application owns it and passes it down to
// every window, so no window reaches for global state. Tests build one with fake services.
#pragma once

#include <array>

#include "calendar/datetime.h"
#include "calpage/month_grid.h"
#include "store/app_paths.h"
#include "store/settings_record.h"
#include "ui/window_registry.h"

namespace desktop {
class Clock;
class Screen;
class Launcher;
class Power;
}  // namespace desktop

namespace ui {

// The services the windows use in place of the system's own; owned by whoever builds the
// context (the application or a test), never by the context.
struct Services {
    desktop::Clock* clock = nullptr;
    desktop::Screen* screen = nullptr;
    desktop::Launcher* launcher = nullptr;
    desktop::Power* power = nullptr;
};

// Numbers of the calendar page's floating objects, -1 = not created. Entries 0 and 1 are the
// weather's, 2-13 the today panel's.
using PageObjects = std::array<int, 14>;

// Shown when a quick-desktop change is refused because the scan is running.
inline constexpr const char* kDeskScanRunningText = "正在加载快捷桌面，请稍后再试";

struct AppContext {
    store::AppPaths paths;
    store::SettingsRecord settings;
    Services services;

    calpage::TodayDate today;  // today's date as the calendar page last saw it
    int panelDay = 0;          // the day of month and hour the today panel last showed
    int panelHour = 0;
    PageObjects pageObjects = emptyPageObjects();
    cal::DateTime almanacMoment{};  // the moment the almanac window shows
    WindowRegistry windows;         // the other top-level windows, by tag
    // The quick-desktop scan lets window events run between launchers; while it does, the
    // desk rows and icon list are in its hands and every other change to them is refused.
    bool deskScanRunning = false;
    // The stored settings could not be read yet (another process locks the database): the
    // ones in `settings` are defaults and must not be written over the stored row.
    bool settingsPending = false;

    static constexpr PageObjects emptyPageObjects() {
        PageObjects p{};
        p.fill(-1);
        return p;
    }
};

}  // namespace ui
