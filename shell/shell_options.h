// What the program's start can choose for the main window besides the context: where the
// quick desktop looks for shortcuts, and the online services. The running program takes the
// defaults; tests point them at folders and servers of their own.
#pragma once

#include <QStringList>
#include <optional>

#include "online/online_scheduler.h"

namespace quickdesk {
class IconSource;
}

namespace shell {

struct ShellOptions {
    // The desktop folders to scan, the user's first; the system's when unset.
    std::optional<QStringList> deskFolders;
    // Draws the shortcuts' icons; the system's when null. Must outlive the main window.
    const quickdesk::IconSource* deskIcons = nullptr;
    // Hosts, limits and network of the online services; the shipped hosts by default.
    online::OnlineServices online;
    // false: the chain of online timers is not armed (a window built for one test of its own).
    bool startOnline = true;
};

}  // namespace shell
