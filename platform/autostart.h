// The start-with-the-desktop entry: an XDG autostart ".desktop" file named after the
// program, standing in for the shortcut in the Startup folder.
#pragma once

#include <string>

#include "platform/environment.h"

namespace platform {

inline constexpr const char* kStartupEntryName = "Qorvel万年历.desktop";

// "$XDG_CONFIG_HOME/autostart" (an absolute value only), else "$HOME/.config/autostart"; "" when
// neither is known.
std::string autostartDir(const Environment& env);
// The entry's full path; "" when no autostart folder is known.
std::string startupShortcutPath(const Environment& env);

bool startupShortcutExists(const Environment& env);

// The entry's text for `targetPath`; "" for a path with control characters or none.
std::string startupEntryText(const std::string& targetPath);

// Writes the entry that starts `targetPath` when it is missing or says anything else (left
// by an older copy of the program); an entry that already says exactly this is left as it is.
// Missing folders on the way (the configuration folder, its autostart folder) are created; nothing
// happens when the home folder itself does not exist. True when the entry exists afterwards. A
// target with control characters is refused: it could not be written into the entry without
// changing the entry's meaning.
bool ensureStartupShortcut(const std::string& targetPath, const Environment& env);

// Deletes the entry when it exists; true when no entry is left.
bool removeStartupShortcut(const Environment& env);

// The Exec= value that runs `path` with no arguments, quoted and escaped by the rules of
// the desktop-entry format; "" for a path with control characters.
std::string desktopExecValue(const std::string& path);

}  // namespace platform
