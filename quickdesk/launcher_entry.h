// A desktop launcher (".desktop" file of type Application) read the way the quick desktop
// needs it: its command line without field codes is the target, its Icon key the icon.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quickdesk {

inline constexpr std::string_view kLauncherSuffix = ".desktop";

struct LauncherEntry {
    std::string type;  // the Type key; only "Application" launchers become items
    std::string exec;  // the Exec key with the string escapes resolved
    std::string icon;  // the Icon key: a path or a theme name, "" when missing
    std::string name;  // Name[zh_CN], else Name[zh], else Name; "" when none is given
    bool hidden = false;

    [[nodiscard]] bool isApplication() const { return type == "Application" && !hidden; }
};

// Reads the keys of the [Desktop Entry] group; localised keys other than the Chinese names
// ("Icon[zh_CN]", "Name[de]") and other groups are ignored. An empty entry comes back for text that
// has no such group.
LauncherEntry parseLauncher(std::string_view text);

// Splits an Exec value into its arguments by the desktop-entry quoting rules ("…" with
// \" \` \$ \\ escapes inside). False for an unterminated quote.
bool splitExec(std::string_view exec, std::vector<std::string>& args);

// The command line an Exec value runs with its field codes (%f, %U, %i, …) removed and
// "%%" turned into "%"; arguments that were only a field code disappear. "" when nothing
// is left or the value cannot be split.
std::string targetOfExec(std::string_view exec);

// Joins arguments into one Exec-style command line, quoting those that need it.
std::string joinExec(const std::vector<std::string>& args);

// The item name of a launcher file with no Name key: its file name without ".desktop".
std::string launcherName(std::string_view fileName);

}  // namespace quickdesk
