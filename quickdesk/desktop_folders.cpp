// The folders the quick desktop scans for launchers.
#include "quickdesk/desktop_folders.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace quickdesk {

QString userDesktopFolder(const platform::Environment& env) {
    const QString home = QString::fromStdString(env.home);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {QStringLiteral("DESKTOP")});
        // Waits at most 2 s. A tool that crashes, exits non-zero or hangs falls through to
        // "$HOME/Desktop".
        if (p.waitForFinished(2000) && p.exitStatus() == QProcess::NormalExit &&
            p.exitCode() == 0) {
            QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
            // The tool answers the home folder itself when no desktop folder is configured.
            if (QDir::isAbsolutePath(dir) && QDir::cleanPath(dir) != QDir::cleanPath(home))
                return dir;
        } else {
            // A tool still running after the wait is killed and given 500 ms to end before `p`
            // goes out of scope.
            p.kill();
            p.waitForFinished(500);
        }
    }
    // Without a home folder there is no fallback either, so desktopFolders() returns an empty
    // list.
    if (home.isEmpty()) return {};
    return QDir(home).filePath(QStringLiteral("Desktop"));
}

QStringList desktopFolders(const platform::Environment& env) {
    QStringList folders;
    const QString user = userDesktopFolder(env);
    if (!user.isEmpty()) folders << user;
    return folders;
}

}  // namespace quickdesk
