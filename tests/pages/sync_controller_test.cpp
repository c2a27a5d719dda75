// The desktop program's sync timer with a pass of the test's own on a real worker: nothing
// without an account, the password asked for once per run where there is no keyring, one
// pass at a time, and the reload signal only when a pass brought something.
#include "shell/sync_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <vector>

#include "online/workers.h"
#include "tests/pages/page_fixture.h"
#include "tests/syncapp/fake_keyring.h"

namespace shell {
namespace {

using namespace std::chrono_literals;
using platform::keyring::Result;

// The passes the controller started, in order, each with the password it was given. A pass
// can be held until the test lets it end.
struct FakeServer {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> passwords;
    bool hold = false;
    int running = 0;
    int mostAtOnce = 0;
    caldav::Report answer;

    caldav::Report pass(const std::string& password) {
        std::unique_lock lock(mutex);
        passwords.push_back(password);
        mostAtOnce = std::max(mostAtOnce, ++running);
        cv.wait(lock, [this] { return !hold; });
        --running;
        return answer;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        cv.notify_all();
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return passwords.size();
    }
};

class SyncTimer : public pagetest::PageTest {
protected:
    SyncTimer() {
        server->answer.outcome = caldav::Outcome::Ok;
        controller.setSyncFunction(
            [server = server](const store::AppPaths&, const caldav::Account&,
                              const std::string& password,
                              const caldav::Options&) { return server->pass(password); });
        controller.setClock([this] { return now; });
        controller.setAsker([this](const QString& question) -> std::optional<std::string> {
            questions << question;
            return typed;
        });
    }
    ~SyncTimer() override {
        server->release();
        workers.shutdown(online::Workers::kExitWait);
    }
    void writeAccount() {
        ASSERT_TRUE(caldav::writeAccount(caldav::accountFilePath(context_.paths.environment()),
                                         {"https://dav.example.net/", "anna", ""}));
    }
    // Waits until `n` passes have ended and their results are back on this thread.
    bool passesDone(std::size_t n) {
        return QTest::qWaitFor(
            [&] { return server->count() >= n && !controller.schedule().running(); }, 5000);
    }

    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    synctest::FakeKeyring keyring;
    store::SyncCredentials credentials{keyring.hooks()};
    online::Workers workers{[](std::function<void()> call) {
        QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
    }};
    SyncController controller{context_.paths, workers, credentials};
    std::chrono::milliseconds now = 1000s;
    QStringList questions;
    std::optional<std::string> typed = "hunter2";
};

TEST_F(SyncTimer, WithoutAnAccountNothingRuns) {
    controller.start();
    controller.localChange();
    controller.syncNow();
    QTest::qWait(50);
    EXPECT_EQ(server->count(), 0u);
    EXPECT_FALSE(controller.timer().isActive());
    EXPECT_EQ(controller.statusText(), "未设置同步账户");
}

TEST_F(SyncTimer, AnUnreadableAccountFileIsSaidNotTakenForNoAccount) {
    // A folder where sync.ini should be: the setup is broken, and the status says so.
    const std::string ini = caldav::accountFilePath(context_.paths.environment());
    ASSERT_TRUE(std::filesystem::create_directories(ini));
    controller.start();
    controller.syncNow();
    QTest::qWait(50);
    EXPECT_EQ(server->count(), 0u);
    EXPECT_FALSE(controller.timer().isActive());
    EXPECT_EQ(controller.statusText(), QString::fromStdString("无法读取同步账户文件 " + ini));
}

TEST_F(SyncTimer, PlainHttpToAnotherMachineIsNeverContacted) {
    ASSERT_TRUE(caldav::writeAccount(caldav::accountFilePath(context_.paths.environment()),
                                     {"http://dav.example.net/", "anna", ""}));
    keyring.entries[{"http://dav.example.net/", "anna"}] = "hunter2";
    controller.start();
    controller.syncNow();
    QTest::qWait(50);
    EXPECT_EQ(server->count(), 0u);
    EXPECT_EQ(keyring.reads, 0);  // not even the password is looked up
    EXPECT_TRUE(controller.statusText().contains("明文 http 只允许本机地址"))
        << controller.statusText().toStdString();
}

TEST_F(SyncTimer, StartSyncsWithTheKeyringPasswordAndReloadsOnlyWhatChanged) {
    writeAccount();
    keyring.entries[{"https://dav.example.net/", "anna"}] = "hunter2";
    QSignalSpy reloads(&controller, &SyncController::dataChanged);
    server->answer.received = 2;
    controller.start();
    ASSERT_TRUE(passesDone(1));
    EXPECT_EQ(server->passwords, std::vector<std::string>{"hunter2"});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(reloads.count(), 1);
    EXPECT_TRUE(controller.statusText().contains("接收 2 项"))
        << controller.statusText().toStdString();
    // The next periodic pass is armed, a quarter of an hour away.
    EXPECT_TRUE(controller.timer().isActive());
    // (a coarse timer: Qt may move it by up to 5 %)
    EXPECT_NEAR(controller.timer().remainingTime(), 15 * 60 * 1000, 45 * 1000);

    server->answer.received = 0;
    controller.syncNow();
    ASSERT_TRUE(passesDone(2));
    EXPECT_EQ(reloads.count(), 1);  // nothing came in: nothing to reload
}

TEST_F(SyncTimer, WithoutAKeyringThePasswordIsAskedOncePerRun) {
    writeAccount();
    keyring.answer = Result::Unavailable;
    controller.start();
    ASSERT_TRUE(passesDone(1));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("没有找到密钥环")) << questions[0].toStdString();
    controller.syncNow();
    ASSERT_TRUE(passesDone(2));
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(server->passwords, (std::vector<std::string>{"hunter2", "hunter2"}));
}

TEST_F(SyncTimer, DecliningStopsTimedPassesUntilTheUserAsks) {
    writeAccount();
    keyring.answer = Result::Unavailable;
    typed.reset();
    controller.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return questions.size() == 1; }, 5000));
    EXPECT_EQ(controller.statusText(), "未同步：没有密码");
    controller.localChange();
    now += 10s;
    QTest::qWait(50);
    ASSERT_TRUE(controller.schedule().due(now));
    controller.timerFired();  // the debounced pass is due, but nobody is asked
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(server->count(), 0u);

    typed = "hunter2";
    controller.syncNow();
    ASSERT_TRUE(passesDone(1));
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(SyncTimer, ClicksWhileThePasswordIsAskedDoNotAskTwice) {
    writeAccount();
    keyring.answer = Result::Unavailable;
    // The user presses 立即同步 and saves a reminder while the question is open.
    controller.setAsker([this](const QString& question) -> std::optional<std::string> {
        questions << question;
        if (questions.size() > 1) return std::nullopt;  // a second question: the fault
        controller.syncNow();
        controller.localChange();
        QTest::qWait(100);
        return "hunter2";
    });
    controller.start();
    ASSERT_TRUE(passesDone(1));
    QTest::qWait(100);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(server->count(), 1u);
    EXPECT_EQ(server->mostAtOnce, 1);
}

TEST_F(SyncTimer, OnePassAtATimeAndAChangeDuringItGetsItsOwn) {
    writeAccount();
    keyring.entries[{"https://dav.example.net/", "anna"}] = "hunter2";
    server->hold = true;
    controller.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->count() == 1; }, 5000));
    controller.syncNow();
    controller.localChange();
    QTest::qWait(50);
    EXPECT_EQ(server->count(), 1u);
    server->release();
    ASSERT_TRUE(passesDone(2));
    EXPECT_EQ(server->mostAtOnce, 1);
}

TEST_F(SyncTimer, ARefusedLoginForgetsThePasswordTypedThisRun) {
    writeAccount();
    keyring.answer = Result::Unavailable;
    server->answer.outcome = caldav::Outcome::LoginRefused;
    controller.start();
    ASSERT_TRUE(passesDone(1));
    EXPECT_EQ(controller.statusText().toStdString(),
              caldav::outcomeText(caldav::Outcome::LoginRefused));
    server->answer.outcome = caldav::Outcome::Ok;
    controller.syncNow();
    ASSERT_TRUE(passesDone(2));
    EXPECT_EQ(questions.size(), 2);
}

}  // namespace
}  // namespace shell
