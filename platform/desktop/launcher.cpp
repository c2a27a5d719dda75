// Opening targets with the desktop's default application and finding the tool-row programs.
#include "platform/desktop/launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

QList<Command> toolCandidates(Tool tool, const QString& homeDir) {
    switch (tool) {
        case Tool::TextEditor:
            // The file manager entries are the only ones given an argument, the home folder, so
            // whichever one is found opens there.
            return {{"gnome-text-editor", {}},
                    {"gedit", {}},
                    {"kwrite", {}},
                    {"kate", {}},
                    {"mousepad", {}},
                    {"pluma", {}},
                    {"xed", {}},
                    {"featherpad", {}},
                    {"leafpad", {}}};
        case Tool::Calculator:
            return {{"gnome-calculator", {}},
                    {"kcalc", {}},
                    {"galculator", {}},
                    {"mate-calc", {}},
                    {"qalculate-gtk", {}},
                    {"speedcrunch", {}},
                    {"xcalc", {}}};
        case Tool::FileManager:
            // xdg-open comes first, so the desktop's own handler for a folder is preferred over
            // the named managers.
            return {{"xdg-open", {homeDir}}, {"nautilus", {homeDir}}, {"dolphin", {homeDir}},
                    {"thunar", {homeDir}},   {"nemo", {homeDir}},     {"pcmanfm", {homeDir}},
                    {"caja", {homeDir}}};
        case Tool::SystemSettings:
            return {{"gnome-control-center", {}},   {"systemsettings", {}},
                    {"xfce4-settings-manager", {}}, {"mate-control-center", {}},
                    {"cinnamon-settings", {}},      {"lxqt-config", {}}};
    }
    // Reached only for a value outside the enum; the empty list makes resolveTool return false.
    return {};
}

// The lookup is a parameter, so a caller can supply one other than the system search; an empty
// result means the program is not installed.
bool resolveTool(Tool tool, const QString& homeDir,
                 const std::function<QString(const QString&)>& findExecutable, Command& out) {
    for (const Command& c : toolCandidates(tool, homeDir)) {
        const QString path = findExecutable(c.program);
        if (!path.isEmpty()) {
            // The full path replaces the bare name while the arguments are kept; on false, out is
            // left untouched.
            out = {path, c.arguments};
            return true;
        }
    }
    return false;
}

bool DesktopLauncher::open(const QString& target) {
    if (target.isEmpty()) return false;
    // An existing local path becomes a file: URL. Anything else is parsed as an address, so
    // "/no/such/file" gets an empty scheme and is refused below.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    // Only web addresses and local files: anything else (a script scheme, a guessed
    // program name) is not ours to hand to the desktop.
    const QString scheme = url.scheme();
    if (scheme != "http" && scheme != "https" && scheme != "file" && scheme != "mailto")
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopLauncher::startTool(Tool tool) {
    Command c;
    if (!resolveTool(
            tool, QDir::homePath(),
            [](const QString& name) { return QStandardPaths::findExecutable(name); }, c))
        return false;
    // False when the process could not be started; the tool's later exit is not followed.
    return QProcess::startDetached(c.program, c.arguments);
}

}  // namespace platform
