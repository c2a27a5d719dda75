// How an item's stored target is started: a folder or a document opens with the user's
// default application, a program or a command line runs detached.
#pragma once

#include <QString>
#include <QStringList>

namespace quickdesk {

struct LaunchPlan {
    enum Kind { Nothing, OpenWithDefault, RunProgram } kind = Nothing;
    QString path;     // OpenWithDefault: what is opened
    QString program;  // RunProgram
    QStringList arguments;

    friend bool operator==(const LaunchPlan&, const LaunchPlan&) = default;
};

LaunchPlan planLaunch(const QString& target);

// The folder that holds the target's file or program ("打开文件位置"); "" when unknown.
QString folderOfTarget(const QString& target);

}  // namespace quickdesk
