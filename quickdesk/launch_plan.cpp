// How a desk item's stored target is started.
#include "quickdesk/launch_plan.h"

#include <QFileInfo>

#include "quickdesk/icon_source.h"
#include "quickdesk/launcher_entry.h"

namespace quickdesk {

LaunchPlan planLaunch(const QString& target) {
    LaunchPlan plan;
    if (target.isEmpty()) return plan;
    const QFileInfo whole(target);
    if (whole.isAbsolute() && whole.exists()) {
        if (whole.isFile() && whole.isExecutable()) {
            plan.kind = LaunchPlan::RunProgram;
            plan.program = whole.absoluteFilePath();
        } else {
            plan.kind = LaunchPlan::OpenWithDefault;
            plan.path = whole.absoluteFilePath();
        }
        return plan;
    }
    std::vector<std::string> args;
    const QString program = programOfTarget(target);
    if (program.isEmpty() || !splitExec(target.toStdString(), args) || args.empty()) return plan;
    plan.kind = LaunchPlan::RunProgram;
    plan.program = program;
    for (size_t i = 1; i < args.size(); ++i) plan.arguments << QString::fromStdString(args[i]);
    return plan;
}

QString folderOfTarget(const QString& target) {
    const QString program = programOfTarget(target);
    if (program.isEmpty()) return {};
    return QFileInfo(program).absolutePath();
}

}  // namespace quickdesk
