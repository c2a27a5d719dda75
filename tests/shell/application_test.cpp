// The start sequence: one copy only, settings from the database, the start-up entry kept in
// step with the setting.
#include "shell/application.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/autostart.h"
#include "platform/instance_lock.h"
#include "shell/main_window.h"
#include "store/data_store.h"
#include "tests/shell/fakes.h"

namespace {

struct Folders {
    QTemporaryDir dir;
    platform::Environment env;
    std::string program;
    Folders() {
        env.home = dir.path().toStdString() + "/home";
        env.xdgConfigHome = dir.path().toStdString() + "/config";
        QDir().mkpath(QString::fromStdString(env.xdgConfigHome));
        QDir().mkpath(dir.path() + "/app");
        program = dir.path().toStdString() + "/app/qorvel-wnl";
        QFile(QString::fromStdString(program)).open(QIODevice::WriteOnly);
    }
    void fill(shell::Application& app) const {
        ASSERT_TRUE(app.context().paths.fillPaths(program, env));
    }
    void writeIsStart(int16_t isstart) const {
        store::AppPaths paths;
        ASSERT_TRUE(paths.fillPaths(program, env));
        store::DataStore db(paths);
        ASSERT_TRUE(db.openDatabase());
        ASSERT_TRUE(db.createTables());
        store::SettingsRecord s = db.loadSettings(false);
        s.isstart = isstart;
        ASSERT_EQ(db.updateSettings(s), 1);
    }
};

ui::Services fakeServices(fakes::Context& f) { return f.ctx.services; }

TEST(ApplicationStart, ASecondCopyEndsBeforeAnyWindow) {
    Folders folders;
    fakes::Context f;
    shell::Application first(fakeServices(f), f.options());
    folders.fill(first);
    ASSERT_EQ(first.start(), shell::StartResult::Started);
    ASSERT_NE(first.mainWindow(), nullptr);
    EXPECT_TRUE(first.mainWindow()->isVisible());

    shell::Application second(fakeServices(f), f.options());
    folders.fill(second);
    EXPECT_EQ(second.start(), shell::StartResult::AlreadyRunning);
    EXPECT_EQ(second.mainWindow(), nullptr);
    EXPECT_TRUE(first.mainWindow()->isVisible());
}

TEST(ApplicationStart, TheStartupEntryFollowsTheSetting) {
    for (const int16_t isstart : {int16_t{1}, int16_t{0}}) {
        Folders folders;
        folders.writeIsStart(isstart);
        if (isstart == 0) {
            ASSERT_TRUE(platform::ensureStartupShortcut("/opt/x", folders.env));
        }
        fakes::Context f;
        shell::Application app(fakeServices(f), f.options());
        folders.fill(app);
        ASSERT_EQ(app.start(), shell::StartResult::Started);
        EXPECT_EQ(app.context().settings.isstart, isstart);
        EXPECT_EQ(platform::startupShortcutExists(folders.env), isstart == 1) << isstart;
    }
}

TEST(ApplicationStart, ExistingEntryIsLeftUntouched) {
    Folders folders;
    folders.writeIsStart(1);
    ASSERT_TRUE(platform::ensureStartupShortcut("/opt/elsewhere/qorvel-wnl", folders.env));
    QFile entry(QString::fromStdString(platform::startupShortcutPath(folders.env)));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray before = entry.readAll();
    entry.close();
    fakes::Context f;
    shell::Application app(fakeServices(f), f.options());
    folders.fill(app);
    ASSERT_EQ(app.start(), shell::StartResult::Started);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll(), before);
}

// The real program, copied into a folder of its own: the second copy exits with status 0
// while the first keeps running.
TEST(ProgramProcess, SecondCopyExitsWithStatusZero) {
    Folders folders;
    const QString program = folders.dir.path() + "/app/qorvel-wnl";
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QORVEL_PROGRAM), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(folders.env.home));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folders.env.xdgConfigHome));
    env.insert("XDG_DATA_HOME", folders.dir.path() + "/data-home");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first copy holds its lock.
    const std::string lockPath = folders.dir.path().toStdString() + "/app/login.txt";
    // Read from /proc/locks, so the test never competes for the lock itself.
    auto lockHeld = [&] {
        struct stat st {};
        if (::stat(lockPath.c_str(), &st) != 0) return false;
        QFile locks("/proc/locks");
        if (!locks.open(QIODevice::ReadOnly)) return false;
        const QByteArray inode = ":" + QByteArray::number(qulonglong(st.st_ino)) + " ";
        for (const QByteArray& line : locks.readAll().split('\n'))
            if (line.contains("FLOCK") && line.contains(inode)) return true;
        return false;
    };
    bool held = false;
    for (int i = 0; i < 400 && !held; ++i) {
        held = lockHeld();
        if (!held) first.waitForFinished(50);
    }
    ASSERT_TRUE(held);

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

}  // namespace
