// The start sequence: one copy only, settings from the database, the start-up entry kept in
// step with the setting.
#include "shell/application.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmapCache>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "platform/autostart.h"
#include "platform/instance_lock.h"
#include "platform/program_location.h"
#include "shell/main_window.h"
#include "shell/tools_panel.h"
#include "store/data_store.h"
#include "tests/shell/fakes.h"
#include "ui/balloon_tip.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"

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
        QFile(dir.path() + "/app/" + platform::kPortableMarker).open(QIODevice::WriteOnly);
    }
    // The real program, copied into the app folder so that its lock and data live here.
    [[nodiscard]] QString installProgram() const {
        QString copy = QString::fromStdString(program);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(QStringLiteral(QORVEL_PROGRAM), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);
        return copy;
    }
    // The environment that points the program at these folders, with no display.
    [[nodiscard]] QProcessEnvironment processEnvironment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("HOME", QString::fromStdString(env.home));
        e.insert("XDG_CONFIG_HOME", QString::fromStdString(env.xdgConfigHome));
        e.insert("XDG_DATA_HOME", dir.path() + "/data-home");
        return e;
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

appcontext::Services fakeServices(fakes::Context& f) { return f.ctx.services; }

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

TEST(ApplicationStart, ASecondStartBringsTheHiddenPanelBack) {
    Folders folders;
    fakes::Context f;
    f.ctx.settings.startwz = 3;
    shell::Application first(fakeServices(f), f.options());
    folders.fill(first);
    ASSERT_EQ(first.start(), shell::StartResult::Started);
    shell::MainWindow* w = first.mainWindow();
    w->dock().onCloseButton();
    ASSERT_FALSE(w->isVisible());

    shell::Application second(fakeServices(f), f.options());
    folders.fill(second);
    EXPECT_EQ(second.start(), shell::StartResult::AlreadyRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->isVisible(); }, 5000));
}

// The pages reach the system's launcher through the application's, which reports to the
// window what nothing could open.
TEST(ApplicationStart, ALinkNothingCanOpenIsToldByTheMainWindow) {
    Folders folders;
    fakes::Context f;
    f.launcher.works = false;
    shell::Application app(fakeServices(f), f.options());
    folders.fill(app);
    ASSERT_EQ(app.start(), shell::StartResult::Started);
    ASSERT_NE(app.context().services.launcher, &f.launcher);
    shell::MainWindow* w = app.mainWindow();
    const int before = w->balloon()->timesShown();
    w->tools()->button("notepadButton")->click();
    EXPECT_EQ(f.launcher.tools, (QList<platform::Tool>{platform::Tool::TextEditor}));
    EXPECT_EQ(w->balloon()->timesShown(), before + 1);
    EXPECT_EQ(w->balloon()->message().toStdString(), "没有找到记事本（文本编辑器），请先安装一个");
}

// The pictures and words rendered ahead at start are the ones the main window takes before its
// first paint: one left over was rendered for nothing, and a changed size, font or text in the
// window would leave it rendering again on the spot.
TEST(ApplicationStart, ThePicturesRenderedAheadAreTakenByTheFirstPaint) {
    Folders folders;
    fakes::Context f;
    QPixmapCache::clear();
    const ui::PicturesAhead ahead(shell::firstWindowPieces(f.clock.now()));
    shell::Application app(fakeServices(f), f.options());
    folders.fill(app);
    ASSERT_EQ(app.start(), shell::StartResult::Started);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.mainWindow()));
    app.mainWindow()->repaint();
    std::vector<std::string> left;
    for (const ui::AheadKey& key : ahead.left()) {
        if (const auto* k = std::get_if<ui::PictureKey>(&key))
            left.push_back(k->name.toStdString() + " " + std::to_string(k->size.width()) + "x" +
                           std::to_string(k->size.height()));
        else
            left.push_back("words " + std::get<ui::WordsKey>(key).text.toStdString());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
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

// An entry written by an older copy elsewhere starts the program that runs now once it has
// started; the entry of this very copy is left as it is.
TEST(ApplicationStart, AnEntryLeftByAnOlderCopyIsUpdated) {
    Folders folders;
    folders.writeIsStart(1);
    ASSERT_TRUE(platform::ensureStartupShortcut("/opt/elsewhere/qorvel-wnl", folders.env));
    fakes::Context f;
    shell::Application app(fakeServices(f), f.options());
    folders.fill(app);
    ASSERT_EQ(app.start(), shell::StartResult::Started);
    QFile entry(QString::fromStdString(platform::startupShortcutPath(folders.env)));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_EQ(entry.readAll().toStdString(),
              platform::startupEntryText(app.context().paths.programPath()));
}

// login.txt that cannot be the lock is told apart from a second copy, and nothing behind a
// link to it is emptied.
TEST(ApplicationStart, AnUnusableLockFileIsReportedNotTakenForASecondCopy) {
    struct Case {
        const char* name;
        void (*make)(const QString& login, const QString& other);
        const char* reason;
    };
    const Case cases[] = {
        {"directory", [](const QString& login, const QString&) { QDir().mkpath(login); },
         "Is a directory"},
        {"link to another file",
         [](const QString& login, const QString& other) { QFile::link(other, login); },
         "symbolic link"},
    };
    for (const Case& c : cases) {
        Folders folders;
        fakes::Context f;
        shell::Application app(fakeServices(f), f.options());
        folders.fill(app);
        const QString login = QString::fromStdString(app.context().paths.loginTxtPath());
        const QString other = folders.dir.path() + "/precious.txt";
        QFile keep(other);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
        keep.close();
        c.make(login, other);
        EXPECT_EQ(app.start(), shell::StartResult::LockUnusable) << c.name;
        EXPECT_EQ(app.mainWindow(), nullptr) << c.name;
        EXPECT_NE(app.failureText().find(login.toStdString()), std::string::npos) << c.name;
        EXPECT_NE(app.failureText().find(c.reason), std::string::npos)
            << c.name << ": " << app.failureText();
        ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
        EXPECT_EQ(keep.readAll(), "keep me") << c.name;
        keep.close();
    }
}

// Another process (a backup, the sqlite3 shell) holds the database: the window comes up on
// defaults kept in memory, and the stored settings arrive once the lock is gone.
TEST(ApplicationStart, ADatabaseLockedElsewhereDelaysOnlyTheSettings) {
    Folders folders;
    folders.writeIsStart(0);
    store::AppPaths paths;
    ASSERT_TRUE(paths.fillPaths(folders.program, folders.env));
    {
        store::DataStore db(paths);
        ASSERT_TRUE(db.openDatabase());
        store::SettingsRecord s = db.loadSettings(false);
        s.weathercity = "合肥";
        ASSERT_EQ(db.updateSettings(s), 1);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(paths.databasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    fakes::Context f;
    shell::Application app(fakeServices(f), f.options());
    folders.fill(app);
    ASSERT_EQ(app.start(), shell::StartResult::Started);
    ASSERT_NE(app.mainWindow(), nullptr);
    EXPECT_TRUE(app.mainWindow()->isVisible());
    EXPECT_TRUE(app.settingsPending());
    EXPECT_EQ(app.context().settings.weathercity, "");

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.settingsPending(); }, 10000));
    EXPECT_EQ(app.context().settings.weathercity, "合肥");
    store::DataStore db(paths);
    ASSERT_TRUE(db.openDatabase());
    EXPECT_EQ(db.countSettingsRows(), 1);  // no row of defaults was added meanwhile
}

// The real program, copied into a folder of its own: the second copy exits with status 0
// while the first keeps running.
TEST(ProgramProcess, SecondCopyExitsWithStatusZero) {
    Folders folders;
    const QString program = folders.installProgram();
    const QProcessEnvironment env = folders.processEnvironment();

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

// A lock file the program cannot use ends it with a line on stderr and status 1, never the
// silent status 0 of a second copy.
TEST(ProgramProcess, AnUnusableLockFileIsNamedOnStderr) {
    Folders folders;
    const QString program = folders.installProgram();
    ASSERT_TRUE(QDir().mkpath(folders.dir.path() + "/app/login.txt"));
    QProcess run;
    run.setProcessEnvironment(folders.processEnvironment());
    run.start(program, {});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(err.contains(folders.dir.path() + "/app/login.txt")) << err.toStdString();
    EXPECT_TRUE(err.contains("Is a directory")) << err.toStdString();
}

// The test program ran prepareApplication() like the real one, on whatever locale the
// machine has (C on CI).
TEST(ChineseThroughout, QtsOwnButtonsDialogsAndMonthNamesAreChinese) {
    EXPECT_TRUE(shell::useChinese());  // the translations are installed and load
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));

    QColorDialog colours;
    auto* buttons = colours.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

    QCalendarWidget month;
    month.setSelectedDate(QDate(2026, 12, 14));
    auto* monthButton = month.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(monthButton, nullptr);
    EXPECT_EQ(monthButton->text(), QStringLiteral("十二月"));
    EXPECT_EQ(month.locale().dayName(7, QLocale::ShortFormat), QStringLiteral("周日"));
}

// "骨" differs between the Simplified Chinese and Japanese forms of the same family.
QImage drawn(const QFont& font, const QString& text) {
    QFont f = font;
    f.setPixelSize(48);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

TEST(ChineseThroughout, HanCharactersTakeTheirSimplifiedChineseForms) {
    const QString bone = QStringLiteral("骨");
    const QImage sc = drawn(QFont(QStringLiteral("Noto Sans CJK SC")), bone);
    const QImage jp = drawn(QFont(QStringLiteral("Noto Sans CJK JP")), bone);
    ASSERT_NE(sc, jp);  // both faces are installed and tell the forms apart
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont boldSc(QStringLiteral("Noto Sans CJK SC"));
    boldSc.setBold(true);
    EXPECT_EQ(drawn(QApplication::font(), bone), sc);
    EXPECT_EQ(drawn(bold, bone), drawn(boldSc, bone));
    // A label draws with the application's font, so it takes the same form.
    QLabel label;
    EXPECT_EQ(drawn(label.font(), bone), sc);
    // Latin text and digits keep the desktop's own font, the first of the list.
    const QString digits = QStringLiteral("2026 Ab");
    EXPECT_EQ(drawn(QApplication::font(), digits),
              drawn(QFont(QApplication::font().families().front()), digits));
}

}  // namespace
