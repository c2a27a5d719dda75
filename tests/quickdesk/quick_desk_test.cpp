/*
 * Drives QuickDesk and its DeskPage against the store that pagetest::PageTest sets up, with
 * FakeIcons answering icon and can-start questions. A first load scans the given desktop folders
 * for application launchers and stores each target together with its icon. Later loads read only
 * the stored rows, and a forced load appends launchers not yet stored. After every scan, add,
 * refusal and failure, the tests check that stored rows and the stored icon list still match
 * position by position, that named pipes never block a scan, and that desk changes made while a
 * scan pumps events are refused. The page tests cover dots, buttons, messages and their contrast,
 * and what starting an item runs or opens.
 */
#include "quickdesk/quick_desk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "quickdesk/widgets/desk_page.h"
#include "store/widgets/data_manager.h"
#include "tests/pages/page_fixture.h"
#include "ui/contrast.h"
#include "ui/picture_button.h"

namespace quickdesk {
namespace {

// A colour per target, so a test can tell which icon stands at which position.
QColor colourOf(const QString& target) {
    // The hue is the target's hash modulo 360, so within one run the same target always gets the
    // same colour from FakeIcons and from the checks.
    return QColor::fromHsv(int(qHash(target) % 360), 200, 200);
}

class FakeIcons final : public IconSource {
public:
    // Each target asked about is logged in asked, so a test can prove that a load read no icons. A
    // target containing noicon, or the icon key broken, gives a null image. Any other target gets
    // a 40 by 40 square in its colour.
    QImage iconFor(const QString& iconKey, const QString& target) const override {
        asked << target;
        if (target.contains(QStringLiteral("noicon")) || iconKey == QStringLiteral("broken"))
            return {};
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(colourOf(target));
        return img;
    }
    // Programs named "nostart" are missing: nothing would start them.
    bool canStart(const QString& target) const override {
        return !target.contains(QStringLiteral("nostart"));
    }
    // mutable so the const iconFor can still log.
    mutable QStringList asked;
};

// Opens every FIFO given for writing once a reader waits on it, after a grace time: a scan
// that wrongly blocks on one then fails its test instead of hanging the whole run.
class FifoWatchdog {
public:
    // The thread holds mutex_ throughout, and wait_for releases it only while waiting, so finish()
    // can get in to set done_.
    explicit FifoWatchdog(std::vector<std::string> fifos) : fifos_(std::move(fifos)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // For the first ten seconds the thread only waits. If finish() sets done_ in that
            // time, the thread returns without opening any pipe.
            if (stop_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
            while (!done_) {
                for (const std::string& f : fifos_) {
                    // With O_NONBLOCK, opening the write end fails at once when nobody is reading.
                    // So the open succeeds, and fired_ is set, only when some reader is blocked on
                    // that pipe, and closing it releases that reader at end of file.
                    const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        fired_ = true;
                        ::close(fd);
                    }
                }
                // Tries again every 20 ms until finish(), so a reader that arrives later is
                // released too.
                stop_.wait_for(lock, std::chrono::milliseconds(20), [this] { return done_; });
            }
        });
    }
    // Whether a reader had to be released.
    bool finish() {
        {
            // done_ is set under the mutex before notify_all, so the wait predicate cannot miss
            // it. join then makes sure fired_ is final when it is returned.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        stop_.notify_all();
        thread_.join();
        return fired_;
    }
    ~FifoWatchdog() {
        // If a failed assertion skips the finish() call, the destructor still stops and joins the
        // thread.
        if (thread_.joinable()) finish();
    }

private:
    std::vector<std::string> fifos_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool done_ = false;
    // Written by the thread and read by the test after join.
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

class QuickDeskTest : public pagetest::PageTest {
protected:
    // The two folders under the fixture root that tests hand to QuickDesk as desktops to scan.
    QString userDesk() const { return QString::fromStdString(root() + "/home/Desktop"); }
    QString sharedDesk() const { return QString::fromStdString(root() + "/shared"); }

    // Writes an application launcher whose Name is the file's base name. extra is appended as
    // further lines of the same group.
    void launcher(const QString& folder, const QString& name, const QString& exec,
                  const QString& extra = {}) {
        pagetest::writeFile(
            folder + "/" + name + ".desktop",
            ("[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra)
                .toUtf8());
    }

    // Three launchers on the user's desktop, two on the shared one (one a duplicate).
    void fiveLaunchers() {
        launcher(userDesk(), "编辑器", "/usr/bin/editor %F");
        launcher(userDesk(), "浏览器", "browser %u");
        launcher(userDesk(), "计算器", "/usr/bin/calc");
        // "browser %U" reduces to the same target, browser, as the user's "browser %u", and that
        // is what makes this launcher the duplicate.
        launcher(sharedDesk(), "另一个浏览器", "browser %U");
        launcher(sharedDesk(), "终端", "\"/opt/my term/term\" --login");
    }

    // The stored rows and icons agree, position by position.
    void expectAligned(const QStringList& targets) {
        // Rows are read back through a new store handle and icons from the stored settings, not
        // from QuickDesk's own lists, so only what was written is checked.
        store::DeskItemLists rows = open().loadDeskItems();
        IconList stored;
        ASSERT_TRUE(IconList::fromBytes(storedSettings().deskpic, stored));
        // With no targets, the icon bytes must decode to an empty list, and the rows are not
        // compared.
        if (targets.isEmpty()) {
            EXPECT_TRUE(stored.isEmpty());
            return;
        }
        ASSERT_EQ(int(rows.files.size()), targets.size());
        ASSERT_EQ(stored.size(), targets.size());
        for (int i = 0; i < targets.size(); ++i) {
            EXPECT_EQ(QString::fromStdString(rows.files[size_t(i)]), targets[i]);
            // Pixel (16, 16) is the centre of the 32 by 32 stored icon, which FakeIcons filled
            // with the target's colour.
            EXPECT_EQ(stored.image(i).pixel(16, 16), colourOf(targets[i]).rgba()) << i;
        }
    }

    FakeIcons icons_;
};

TEST_F(QuickDeskTest, FirstVisitScansBothDesktopsWithoutDuplicates) {
    fiveLaunchers();
    // The folders are scanned in the order given, so every launcher in the user's folder comes
    // before any shared one.
    QuickDesk desk(context_, icons_, {userDesk(), sharedDesk()});
    // With no desk rows and an opcount of 0, this load(false) scans. Afterwards opcount is 1 both
    // in memory and in the store.
    ASSERT_TRUE(desk.load(false));
    // User's desktop first (by file name), then the shared one; the second browser is skipped.
    const QStringList targets = {"browser", "/usr/bin/editor", "/usr/bin/calc",
                                 "\"/opt/my term/term\" --login"};
    // Sorting by file name puts 浏览器 (U+6D4F) before 编辑器 (U+7F16) and 计算器 (U+8BA1), which is why
    // browser leads.
    EXPECT_EQ(desk.files(), targets);
    EXPECT_EQ(desk.names(), (QStringList{"浏览器", "编辑器", "计算器", "终端"}));
    EXPECT_EQ(desk.icons().size(), 4);
    EXPECT_EQ(context_.settings.opcount, 1);
    EXPECT_EQ(storedSettings().opcount, 1);
    expectAligned(targets);
}

TEST_F(QuickDeskTest, LaterVisitsShowWhatIsStoredAndARescanAppendsNewOnes) {
    fiveLaunchers();
    {
        QuickDesk desk(context_, icons_, {userDesk(), sharedDesk()});
        ASSERT_TRUE(desk.load(false));
    }
    launcher(userDesk(), "0新程序", "/usr/bin/newcomer");
    QuickDesk desk(context_, icons_, {userDesk(), sharedDesk()});
    icons_.asked.clear();
    // opcount is now 1, so this load(false) shows only the four stored rows and does not see the
    // new launcher.
    ASSERT_TRUE(desk.load(false));
    EXPECT_EQ(desk.itemCount(), 4);
    EXPECT_TRUE(icons_.asked.isEmpty());  // no file was read for an icon
    // load(true) scans again. Targets already stored are skipped, so only the newcomer is added.
    ASSERT_TRUE(desk.load(true));
    ASSERT_EQ(desk.itemCount(), 5);
    EXPECT_EQ(desk.files().last(), "/usr/bin/newcomer");  // appended, though first by name
    expectAligned(desk.files());
    // A launcher that went away is not removed by a scan.
    QFile::remove(userDesk() + "/计算器.desktop");
    ASSERT_TRUE(desk.load(true));
    // The stored calculator row stays, so the count remains five.
    EXPECT_EQ(desk.itemCount(), 5);
}

TEST_F(QuickDeskTest, LaunchersWithoutTargetTypeOrIconAreSkipped) {
    // Each of the first five is dropped for a different reason: an empty target, no icon, a broken
    // icon key, the Link type, or a .txt file name that is not a launcher even though its content
    // is one.
    launcher(userDesk(), "a没有命令", "%U");
    launcher(userDesk(), "b没有图标", "/usr/bin/noicon");
    launcher(userDesk(), "c坏图标", "/usr/bin/c", "Icon=broken\n");
    pagetest::writeFile(userDesk() + "/d链接.desktop",
                        "[Desktop Entry]\nType=Link\nURL=https://example.org\n");
    pagetest::writeFile(userDesk() + "/e.txt",
                        "[Desktop Entry]\nType=Application\nExec=/usr/bin/e\n");
    launcher(userDesk(), "f好的", "/usr/bin/good");
    // A desktop folder that does not exist is passed as well and must not make the load fail.
    QuickDesk desk(context_, icons_, {userDesk(), QString::fromStdString(root() + "/missing")});
    ASSERT_TRUE(desk.load(false));
    EXPECT_EQ(desk.files(), QStringList{"/usr/bin/good"});
    expectAligned({"/usr/bin/good"});
}

TEST_F(QuickDeskTest, ARowTheDatabaseRefusesLeavesNoIconBehind) {
    // The trigger makes the insert for b坏 fail. The scan must then drop that launcher's icon too,
    // or c's icon would sit at the wrong position.
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON desktable WHEN NEW.deskname='b坏' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    launcher(userDesk(), "a好", "/usr/bin/a");
    launcher(userDesk(), "b坏", "/usr/bin/b");
    launcher(userDesk(), "c好", "/usr/bin/c");
    QuickDesk desk(context_, icons_, {userDesk()});
    ASSERT_TRUE(desk.load(false));
    EXPECT_EQ(desk.files(), (QStringList{"/usr/bin/a", "/usr/bin/c"}));
    expectAligned({"/usr/bin/a", "/usr/bin/c"});
}

TEST_F(QuickDeskTest, LaunchersWhoseTargetCannotStartAreSkipped) {
    // FakeIcons::canStart refuses any target containing nostart, so this launcher is skipped even
    // though it has a target and an icon.
    launcher(userDesk(), "a缺程序", "/usr/bin/nostart --x");
    launcher(userDesk(), "b好的", "/usr/bin/good");
    QuickDesk desk(context_, icons_, {userDesk()});
    ASSERT_TRUE(desk.load(false));
    EXPECT_EQ(desk.files(), QStringList{"/usr/bin/good"});
    expectAligned({"/usr/bin/good"});
}

// Named pipes where the scan reads: as a launcher, as a link to one, as a launcher's icon.
// None may be opened (it would wait for a writer forever, on the interface thread).
TEST_F(QuickDeskTest, NamedPipesAreNeverRead) {
    const std::string pipes = root() + "/pipes";
    QDir().mkpath(QString::fromStdString(pipes));
    QDir().mkpath(userDesk());
    const std::vector<std::string> fifos = {pipes + "/target", pipes + "/icon",
                                            userDesk().toStdString() + "/b管道.desktop"};
    // Three pipes: one is the target of a symlinked launcher, one is used as an icon path, and one
    // is itself a launcher file.
    for (const std::string& f : fifos) ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0) << f;
    // a链接.desktop is a symlink, so a check on the link itself would not reveal that a pipe lies
    // behind it.
    ASSERT_EQ(::symlink(fifos[0].c_str(), (userDesk().toStdString() + "/a链接.desktop").c_str()),
              0);
    launcher(userDesk(), "c图标是管道", "/usr/bin/c", QString::fromStdString("Icon=" + fifos[1]));
    launcher(userDesk(), "d好的", "/usr/bin/good");

    // The watchdog starts before the load. A scan that blocks opening a pipe is released after ten
    // seconds and then fails through finish() instead of hanging.
    FifoWatchdog watchdog(fifos);
    const SystemIconSource system;
    // The system icon source is given the pipe path as an icon key directly and must return a null
    // image.
    EXPECT_TRUE(system.iconFor(QString::fromStdString(fifos[1]), {}).isNull());
    QuickDesk desk(context_, icons_, {userDesk()});
    ASSERT_TRUE(desk.load(false));
    EXPECT_FALSE(watchdog.finish()) << "a read waited on a named pipe";
    // c stays even though its icon key is a pipe, because FakeIcons, not the system source,
    // supplies the desk's icons here. Only the two pipe launchers are dropped.
    EXPECT_EQ(desk.files(), (QStringList{"/usr/bin/c", "/usr/bin/good"}));
    expectAligned(desk.files());
}

// While the scan pumps window events, the other ways to change the desk are refused, and
// every stored row keeps its own icon.
TEST_F(QuickDeskTest, DeskChangesDuringAScanAreRefused) {
    fiveLaunchers();
    const QString tool = QString::fromStdString(root() + "/bin/tool");
    pagetest::writeFile(tool, "#!/bin/sh\n", true);
    struct Case {
        const char* name;
        std::function<QString(QuickDesk&, appcontext::AppContext&)> act;  // the refusal text
    };
    const Case cases[] = {
        {"add", [&](QuickDesk& d, appcontext::AppContext&) { return d.addProgram(tool).message; }},
        {"delete in data management",
         [](QuickDesk&, appcontext::AppContext& c) {
             // This delete goes through DataManager on the same context, not through QuickDesk,
             // and is still refused during the scan.
             return QString::fromStdString(store::DataManager(c).deleteDeskItem(0, 1).status);
         }},
        {"clear in data management",
         [](QuickDesk&, appcontext::AppContext& c) {
             return QString::fromStdString(
                 store::DataManager(c).clear(store::DataTab::Desk).status);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty desk with an opcount of 0, so load(false) scans again.
        exec("DELETE FROM desktable");
        exec("UPDATE systable SET deskpic=NULL, opcount=0");
        context_.settings.deskpic.clear();
        context_.settings.opcount = 0;
        QuickDesk desk(context_, icons_, {userDesk(), sharedDesk()});
        int pumps = 0;
        QStringList refusals;
        // load's second argument is called each time the scan pumps window events, and the test
        // acts on its third call.
        ASSERT_TRUE(desk.load(false, [&] {
            // One launcher taken, more to come: the scan is half way.
            if (++pumps == 3) {
                EXPECT_TRUE(desk.scanning());
                refusals << c.act(desk, context_);
                EXPECT_FALSE(desk.load(true));  // nor a scan inside the scan
            }
        }));
        // scanning() is false once load returns, and that is what lets the add at the end of the
        // case succeed.
        EXPECT_FALSE(desk.scanning());
        // Each case must be refused exactly once, with the same text whether it came from
        // QuickDesk or from DataManager.
        EXPECT_EQ(refusals, QStringList{"正在加载快捷桌面，请稍后再试"});
        const QStringList targets = {"browser", "/usr/bin/editor", "/usr/bin/calc",
                                     "\"/opt/my term/term\" --login"};
        EXPECT_EQ(desk.files(), targets);
        // The refused delete or clear left no trace: all four rows and their icons are still in
        // place and aligned.
        expectAligned(targets);
        // After the scan the same actions work again.
        EXPECT_TRUE(desk.addProgram(tool).added);
        expectAligned(targets + QStringList{tool});
    }
}

TEST_F(QuickDeskTest, AddingProgramsAndLaunchers) {
    const QString tool = QString::fromStdString(root() + "/bin/my-tool.exe");
    pagetest::writeFile(tool, "#!/bin/sh\n", true);
    QuickDesk desk(context_, icons_, {});
    ASSERT_TRUE(desk.load(false));

    // An empty path stands for a cancelled dialog, and nothing is stored.
    EXPECT_TRUE(desk.addProgram({}).cancelled);
    AddOutcome first = desk.addProgram(tool);
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.message, "加入快捷图标成功");
    // The item's name drops the .exe suffix.
    EXPECT_EQ(desk.names(), QStringList{"my-tool"});

    AddOutcome again = desk.addProgram(tool);
    EXPECT_FALSE(again.added);
    // The exists message gives the .exe back to the name.
    EXPECT_EQ(again.message, "my-tool.exe已存在");

    // A launcher chosen in the dialog stores its target, named after the target's file.
    const QString chosen = QString::fromStdString(root() + "/elsewhere/文本.desktop");
    pagetest::writeFile(chosen,
                        "[Desktop Entry]\nType=Application\nExec=/usr/local/bin/gedit %U\n");
    // A chosen launcher stores its Exec value without the field code, and the item is named after
    // the target's file, gedit, not after the launcher's file.
    AddOutcome launcherAdded = desk.addProgram(chosen);
    EXPECT_TRUE(launcherAdded.added);
    EXPECT_EQ(desk.files().last(), "/usr/local/bin/gedit");
    EXPECT_EQ(desk.names().last(), "gedit");

    // FakeIcons returns no image for noicon, so this add fails.
    AddOutcome noIcon = desk.addProgram("/usr/bin/noicon");
    EXPECT_FALSE(noIcon.added);
    EXPECT_EQ(noIcon.message, "加入快捷图标失败");

    // A program that is not there would not start from the item either.
    AddOutcome missing = desk.addProgram("/usr/bin/nostart");
    EXPECT_FALSE(missing.added);
    EXPECT_EQ(missing.message, "找不到要启动的程序或文件");
    // Of all the attempts, only tool and the gedit target were stored, in that order.
    expectAligned({tool, "/usr/local/bin/gedit"});
}

// Desktops show a launcher by its own name, not by its file's: "xeyes" is "X Eyes".
TEST_F(QuickDeskTest, LaunchersAreNamedAsTheDesktopNamesThem) {
    struct Case {
        const char* file;
        const char* names;  // the Name keys of the launcher
        const char* shown;
    };
    const Case cases[] = {
        {"xeyes", "Name=X Eyes\n", "X Eyes"},
        {"display-im6", "Name=ImageMagick (color depth=q16)\nName[zh]=图像显示\n", "图像显示"},
        {"org.gnome.Calculator",
         "Name[zh_CN]=计算器\nName=Calculator\nName[zh]=計算機\nName[de]=Rechner\n", "计算器"},
        {"plain", "", "plain"},
    };
    // desk is built before the launchers are written, and load(true) scans whatever is stored.
    QuickDesk desk(context_, icons_, {userDesk()});
    QStringList expected;
    for (const Case& c : cases) {
        pagetest::writeFile(
            userDesk() + "/" + QString::fromUtf8(c.file) + ".desktop",
            QStringLiteral("[Desktop Entry]\nType=Application\n%1Exec=/usr/bin/%2\n")
                .arg(QString::fromUtf8(c.names), QString::fromUtf8(c.file))
                .toUtf8());
    }
    ASSERT_TRUE(desk.load(true));
    QStringList shown = desk.names();
    // Names are compared after sorting, because the scan follows file names and not the shown
    // names.
    shown.sort();
    for (const Case& c : cases) expected << QString::fromUtf8(c.shown);
    expected.sort();
    EXPECT_EQ(shown, expected);

    // Added again through the dialog: the launcher's name says it is there already, with no
    // ".exe" that does not exist.
    AddOutcome again = desk.addProgram(userDesk() + "/xeyes.desktop");
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.message, "X Eyes已存在");
    // plain has no Name key, so its shown name is the target's file name.
    EXPECT_EQ(desk.addProgram("/usr/bin/plain").message, "plain已存在");
}

// The name loses ".exe" and the message gives it back, so both read the file name alike.
TEST_F(QuickDeskTest, TheExistsMessageRestoresOnlyTheExeTheNameLost) {
    const struct {
        const char* target;
        const char* message;
    } cases[] = {
        {"/usr/bin/setup.exe", "setup.exe已存在"},
        {"/usr/bin/Setup.EXE", "Setup.EXE已存在"},
        {"/usr/bin/plain", "plain已存在"},
    };
    QuickDesk desk(context_, icons_, {});
    ASSERT_TRUE(desk.load(false));
    // The suffix is matched regardless of case and given back as it was spelled, so Setup.EXE
    // stays upper case. Each target is added once, then added again to get the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(desk.addProgram(QString::fromUtf8(c.target)).added);
        EXPECT_EQ(desk.addProgram(QString::fromUtf8(c.target)).message,
                  QString::fromUtf8(c.message));
    }
}

TEST_F(QuickDeskTest, AFailedIconSaveTakesTheNewRowBackToo) {
    QuickDesk desk(context_, icons_, {});
    ASSERT_TRUE(desk.load(false));
    ASSERT_TRUE(desk.addProgram("/usr/bin/first").added);
    // From here on, every write of deskpic to systable is refused.
    exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF deskpic ON systable BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    // When the icon save fails, the row just inserted for second is taken back, so the files and
    // stored rows still hold only first.
    AddOutcome out = desk.addProgram("/usr/bin/second");
    EXPECT_FALSE(out.added);
    EXPECT_EQ(out.message, "更新图标失败");
    EXPECT_EQ(desk.files(), QStringList{"/usr/bin/first"});
    expectAligned({"/usr/bin/first"});
}

// The page itself, as the user sees it.
class DeskPageTest : public QuickDeskTest {
protected:
    // The programs are named p00, p01 and so on, padded to two digits, so with 41 items the last
    // is p40.
    void addItems(int n) {
        QuickDesk desk(context_, icons_, {});
        ASSERT_TRUE(desk.load(false));
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(
                desk.addProgram(QStringLiteral("/usr/bin/p%1").arg(i, 2, 10, QLatin1Char('0')))
                    .added);
    }
    // Dots are counted from 1 here, as pages are.
    QPoint dotCentre(DeskPage& page, int dot) {
        return page.objectRect(page.dots()[size_t(dot - 1)]).center();
    }
};

TEST_F(DeskPageTest, FortyOneItemsMakeThreeDotsAndHoveringTheThirdShowsItsOneIcon) {
    addItems(41);
    DeskPage page(context_, {}, icons_);
    page.showDesk();
    // 41 items make three pages, and the first page shows 20 icons.
    ASSERT_EQ(page.dots().size(), 3u);
    EXPECT_EQ(page.iconView()->count(), 20);
    // The same positions that pageChrome gives for three dots.
    EXPECT_EQ(page.position(page.dots()[2]), QPoint(186, 395));
    EXPECT_EQ(page.addButton()->pos(), QPoint(206, 395));
    EXPECT_EQ(page.refreshButton()->pos(), QPoint(230, 395));

    // Moving the mouse over a dot, with no click, is enough to switch pages.
    QMouseEvent move(QEvent::MouseMove, dotCentre(page, 3), page.mapToGlobal(dotCentre(page, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &move);
    EXPECT_EQ(page.model().currentPage(), 3);
    ASSERT_EQ(page.iconView()->count(), 1);
    // Page 3 holds entry 40 alone, named p40.
    EXPECT_EQ(page.iconView()->item(0)->text(), "p40");

    // Starting the selected item on page 3 runs the 41st program.
    QStringList ran;
    page.setProgramRunner([&](const QString& program, const QStringList&) {
        ran << program;
        return true;
    });
    page.iconView()->setCurrentRow(0);
    // Row 0 on page 3 is entry 40, so its target /usr/bin/p40 is the one tried.
    page.startSelected();
    // /usr/bin/p40 does not exist, so there is nothing to run, and the page says so.
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_GE(page.messageObject(), 0);
    EXPECT_EQ(page.text(page.messageObject()), "找不到要启动的程序或文件");
}

TEST_F(DeskPageTest, AnEmptyDesktopHasNoDotsAndTheButtonsInTheMiddle) {
    DeskPage page(context_, {}, icons_);
    page.showDesk();
    EXPECT_TRUE(page.dots().empty());
    EXPECT_EQ(page.iconView()->count(), 0);
    // With no dots, the add button sits at the middle of the 316-pixel list and refresh 24 pixels
    // to its right.
    EXPECT_EQ(page.addButton()->pos(), QPoint(158, 395));
    EXPECT_EQ(page.refreshButton()->pos(), QPoint(182, 395));
    EXPECT_EQ(page.addButton()->toolTip(), "添加程序到快捷桌面");
    EXPECT_EQ(page.refreshButton()->toolTip(), "如果您已安装了新的程序点此刷新桌面");
}

// "….已存在" stood red on the strip's border line. Now it stands on an even patch of the
// strip (no line runs through it) and differs from every pixel behind it by 4.5:1.
TEST_F(DeskPageTest, TheMessageStandsClearOfTheStripsBorderAndCanBeRead) {
    const QString tool = QString::fromStdString(root() + "/bin/my-tool");
    pagetest::writeFile(tool, "#!/bin/sh\n", true);
    DeskPage page(context_, {}, icons_);
    page.showDesk();
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    page.setFileChooser([&](QWidget*) { return tool; });
    // The second click adds the same file again, which gives the exists message checked below.
    page.addButton()->click();
    page.addButton()->click();
    ASSERT_EQ(page.text(page.messageObject()), "my-tool已存在");
    const QColor colour = page.colour(page.messageObject());
    // One pixel beyond the message's rectangle on every side is checked as well.
    const QRect r = page.objectRect(page.messageObject()).adjusted(-1, -1, 1, 1);
    // The message is removed before the grab, so the picture shows only what lies behind it.
    page.remove(page.messageObject());
    const QImage behind = page.grab().toImage();
    ASSERT_TRUE(behind.rect().contains(r));
    double darkest = 1, lightest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor under = behind.pixelColor(x, y);
            ASSERT_GE(ui::contrastRatio(colour, under), ui::kReadableContrast)
                << "at " << x << "," << y << " behind it " << under.name().toStdString();
            darkest = std::min(darkest, ui::relativeLuminance(under));
            lightest = std::max(lightest, ui::relativeLuminance(under));
        }
    // The lightest pixel behind the text must be within 1.15 times the luminance ratio of the
    // darkest, so the patch is close to even. A line running through it would exceed that.
    EXPECT_LT((lightest + 0.05) / (darkest + 0.05), 1.15) << "a line runs behind the message";
}

TEST_F(DeskPageTest, TheAddButtonStoresAProgramAndShowsItsMessageBriefly) {
    const QString tool = QString::fromStdString(root() + "/bin/画图");
    pagetest::writeFile(tool, "#!/bin/sh\n", true);
    DeskPage page(context_, {}, icons_);
    page.showDesk();
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    page.setFileChooser([&](QWidget*) { return tool; });
    page.addButton()->click();
    ASSERT_EQ(page.iconView()->count(), 1);
    EXPECT_EQ(page.iconView()->item(0)->text(), "画图");
    ASSERT_GE(page.messageObject(), 0);
    EXPECT_EQ(page.text(page.messageObject()), "加入快捷图标成功");
    EXPECT_EQ(page.position(page.messageObject()), QPoint(130, 423));
    // The success message is scheduled to be removed after 1000 ms.
    EXPECT_EQ(page.pendingRemovalDelay(page.messageObject()), 1000);

    page.addButton()->click();
    EXPECT_EQ(page.text(page.messageObject()), "画图已存在");  // no ".exe" on this system
    EXPECT_EQ(page.iconView()->count(), 1);

    // Double-clicking the item runs the program; the menu opens its folder.
    QStringList ran;
    page.setProgramRunner([&](const QString& program, const QStringList&) {
        ran << program;
        return true;
    });
    page.iconView()->setCurrentRow(0);
    // Emitting the signal directly does the work of a double click.
    emit page.iconView()->itemDoubleClicked(page.iconView()->item(0));
    EXPECT_EQ(ran, QStringList{tool});
    // The second menu action opens the program's folder through the fixture's launcher_, which
    // records it in opened.
    page.contextMenu()->actions()[1]->trigger();
    EXPECT_EQ(launcher_.opened, QStringList{QString::fromStdString(root() + "/bin")});
    EXPECT_EQ(page.contextMenu()->actions()[0]->text(), "运行本程序");
    EXPECT_EQ(page.contextMenu()->actions()[1]->text(), "打开文件位置");
}

TEST_F(DeskPageTest, ADocumentOpensWithTheDefaultApplication) {
    const QString doc = QString::fromStdString(root() + "/docs/report.txt");
    pagetest::writeFile(doc, "text");
    DeskPage page(context_, {}, icons_);
    page.showDesk();
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    page.setFileChooser([&](QWidget*) { return doc; });
    // report.txt is not a program, so the first menu action gives it to the default application
    // instead of running it.
    page.addProgram();
    page.iconView()->setCurrentRow(0);
    page.contextMenu()->actions()[0]->trigger();
    EXPECT_EQ(launcher_.opened, QStringList{doc});
}

TEST_F(DeskPageTest, RefreshFindsANewLauncher) {
    fiveLaunchers();
    DeskPage page(context_, {userDesk(), sharedDesk()}, icons_);
    page.showDesk();
    EXPECT_EQ(page.iconView()->count(), 4);
    EXPECT_FALSE(page.isLoading());
    launcher(sharedDesk(), "新", "/usr/bin/new");
    // A second showDesk reads only the stored rows, so the new launcher is not seen yet.
    page.showDesk();
    EXPECT_EQ(page.iconView()->count(), 4);
    // The refresh button forces a scan that appends the new launcher as the fifth item.
    page.refreshButton()->click();
    EXPECT_EQ(page.iconView()->count(), 5);
    EXPECT_EQ(page.iconView()->item(4)->text(), "新");
    // The button is enabled again once its scan has finished.
    EXPECT_TRUE(page.refreshButton()->isEnabled());
}

}  // namespace
}  // namespace quickdesk
