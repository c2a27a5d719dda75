// The pages under test: a program folder with a real database in a temporary folder, a
// context with a settable clock and fake desktop services, as the application would build it.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/screen.h"
#include "store/data_store.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

namespace pagetest {

class FakeClock final : public platform::Clock {
public:
    [[nodiscard]] cal::DateTime now() const override { return now_; }
    void set(cal::DateTime t) { now_ = t; }
    void advanceSeconds(int64_t s) { now_ = cal::addSeconds(now_, s); }

private:
    cal::DateTime now_ = cal::makeDateTime(2024, 5, 12, 9, 30, 0);  // a Sunday
};

class FakeScreen final : public platform::Screen {
public:
    [[nodiscard]] QSize size() const override { return {1920, 1080}; }
    [[nodiscard]] QPoint cursor() const override { return {0, 0}; }
};

class FakeLauncher final : public platform::Launcher {
public:
    bool open(const QString& target) override {
        opened << target;
        return true;
    }
    bool startTool(platform::Tool) override { return true; }
    QStringList opened;
};

class PageTest : public ::testing::Test {
protected:
    PageTest();

    // A store over the test's database, as a handler opens one.
    [[nodiscard]] store::DataStore open() const;
    // Runs SQL straight on the database (to set up a failure or read a column back).
    void exec(const std::string& sql) const;
    [[nodiscard]] int64_t scalar(const std::string& sql) const;
    // Runs `change` in another process with its own connection, as a terminal sync would.
    void inAnotherProcess(const std::function<bool(store::DataStore&)>& change) const;
    // Reads the settings row back as the next start would.
    [[nodiscard]] store::SettingsRecord storedSettings() const;

    [[nodiscard]] std::string root() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    FakeClock clock_;
    FakeScreen screen_;
    FakeLauncher launcher_;
    appcontext::AppContext context_;
};

// Writes `bytes` to `path`, creating the folder; `executable` sets the execute bits.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false);

}  // namespace pagetest
