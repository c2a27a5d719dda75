// The folders the quick desktop scans for launchers: the user's desktop first, then a shared
// one. Linux has no common public desktop, so the list holds the user's desktop only.
#pragma once

#include <QStringList>

#include "platform/environment.h"

namespace quickdesk {

// `xdg-user-dir DESKTOP` when that tool answers with a folder, else "$HOME/Desktop".
QString userDesktopFolder(const platform::Environment& env);

QStringList desktopFolders(const platform::Environment& env);

}  // namespace quickdesk
