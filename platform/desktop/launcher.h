// Opening things the way the desktop does: a file, folder or address with the user's default
// application, and the few system tools of the tool row mapped to programs found on this system.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

enum class Tool { TextEditor, Calculator, FileManager, SystemSettings };

// A program and its arguments, started detached.
struct Command {
    QString program;
    QStringList arguments;
    friend bool operator==(const Command&, const Command&) = default;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // A URL ("https://…") or a local path; false when nothing could open it.
    virtual bool open(const QString& target) = 0;
    // Starts the tool; false (and nothing happens) when no known program for it is installed.
    virtual bool startTool(Tool tool) = 0;
};

// The candidates for a tool, most usual first (the first one installed is used).
QList<Command> toolCandidates(Tool tool, const QString& homeDir);

// The first candidate that `findExecutable` locates (returning its full path), if any.
bool resolveTool(Tool tool, const QString& homeDir,
                 const std::function<QString(const QString&)>& findExecutable, Command& out);

class DesktopLauncher final : public Launcher {
public:
    bool open(const QString& target) override;
    bool startTool(Tool tool) override;
};

}  // namespace platform
