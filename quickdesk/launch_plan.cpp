// How a desk item's stored target is started, and which program it runs.
#include "quickdesk/launch_plan.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "quickdesk/launcher_entry.h"

namespace quickdesk {

StoredTarget readTarget(const QString& target) {
    StoredTarget t;
    if (target.isEmpty()) return t;
    // A path with spaces names a file as it stands; only what is no file is a command line.
    const QFileInfo whole(target);
    // An existing absolute path is taken whole, so "/opt/My App/run" stays one file instead of
    // splitting at the space.
    if (whole.isAbsolute() && whole.exists()) {
        t.file = whole.absoluteFilePath();
        return t;
    }
    std::vector<std::string> args;
    // An unterminated quote leaves both fields empty, so programOf() gives "" and planLaunch()
    // gives Nothing.
    if (!splitExec(target.toStdString(), args)) return t;
    for (const std::string& a : args) t.command << QString::fromStdString(a);
    return t;
}

QString programOf(const StoredTarget& t) {
    if (!t.file.isEmpty()) return t.file;
    if (t.command.isEmpty()) return {};
    const QString& program = t.command.front();
    const QFileInfo fi(program);
    // An absolute program must exist. A relative path with a slash ("bin/tool") is refused. A bare
    // name is searched on PATH and gives "" when not found there.
    if (fi.isAbsolute()) return fi.exists() ? fi.absoluteFilePath() : QString();
    if (program.contains(QLatin1Char('/'))) return {};
    return QStandardPaths::findExecutable(program);
}

QString programOfTarget(const QString& target) { return programOf(readTarget(target)); }

QString writtenFileName(const QString& target) {
    const StoredTarget t = readTarget(target);
    const QString written = !t.file.isEmpty()      ? t.file
                            : !t.command.isEmpty() ? t.command.front()
                                                   : target;
    // lastIndexOf gives -1 when there is no slash, so mid(0) keeps the whole word. For example,
    // "/usr/bin/gimp --new" gives "gimp".
    return written.mid(written.lastIndexOf(QLatin1Char('/')) + 1);
}

LaunchPlan planLaunch(const QString& target) {
    LaunchPlan plan;
    const StoredTarget t = readTarget(target);
    if (!t.file.isEmpty()) {
        const QFileInfo file(t.file);
        // A folder, or a file without execute permission, is opened with the default application
        // rather than run.
        if (file.isFile() && file.isExecutable()) {
            plan.kind = LaunchPlan::RunProgram;
            plan.program = t.file;
        } else {
            plan.kind = LaunchPlan::OpenWithDefault;
            plan.path = t.file;
        }
        return plan;
    }
    const QString program = programOf(t);
    if (program.isEmpty()) return plan;
    plan.kind = LaunchPlan::RunProgram;
    plan.program = program;
    // Everything after the program word, as splitExec() separated it.
    plan.arguments = t.command.mid(1);
    return plan;
}

QString folderOfTarget(const QString& target) {
    const QString program = programOfTarget(target);
    if (program.isEmpty()) return {};
    return QFileInfo(program).absolutePath();
}

}  // namespace quickdesk
