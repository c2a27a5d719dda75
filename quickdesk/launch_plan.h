// How an item's stored target is started: a folder or a document opens with the user's
// default application, a program or a command line runs detached.
#pragma once

#include <QString>
#include <QStringList>

namespace quickdesk {

// A stored target read once, for every question asked of it: an existing file or folder
// named by its absolute path, else a command line.
struct StoredTarget {
    QString file;         // the existing file or folder, absolute; "" for a command line
    QStringList command;  // the program as written, then its arguments; empty when unsplittable
};

StoredTarget readTarget(const QString& target);

// The program file a target runs: the file itself, else the command's program, searched on
// PATH when it is a bare name (a relative path would depend on the working folder). "" when
// there is none.
QString programOf(const StoredTarget& t);
QString programOfTarget(const QString& target);

// The file name the target's program is written with: the file's, else the command's first
// word's; the whole target when it cannot be read as either. It names the item the add action
// stores, whether or not the program is there.
QString writtenFileName(const QString& target);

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
