// Stand-ins for the clock, the screen, the launcher and the power switch, so window tests
// let time pass, move the mouse and press the shutdown button without touching the system.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include "appcontext/app_context.h"
#include "calendar/datetime.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/launcher.h"
#include "platform/desktop/power.h"
#include "platform/desktop/screen.h"
#include "platform/program_location.h"
#include "shell/shell_options.h"
#include "store/data_store.h"
#include "ui/pictures.h"

namespace fakes {

struct Clock final : platform::Clock {
    cal::DateTime t = cal::makeDateTime(2013, 10, 14, 8, 0, 0);
    [[nodiscard]] cal::DateTime now() const override { return t; }
    void set(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        t = cal::makeDateTime(y, mo, d, h, mi, s);
    }
    void advance(int seconds) { t = cal::addSeconds(t, seconds); }
};

struct Screen final : platform::Screen {
    QSize screen{1280, 800};
    QPoint mouse{640, 400};
    [[nodiscard]] QSize size() const override { return screen; }
    [[nodiscard]] QPoint cursor() const override { return mouse; }
};

struct Launcher final : platform::Launcher {
    QStringList opened;
    QList<platform::Tool> tools;
    bool works = true;  // false: as on a system with no browser, file manager or tools
    bool open(const QString& target) override {
        opened << target;
        return works;
    }
    bool startTool(platform::Tool tool) override {
        tools << tool;
        return works;
    }
};

struct Power final : platform::Power {
    QList<platform::ShutdownKind> requests;
    bool perform(platform::ShutdownKind kind) override {
        requests << kind;
        return true;
    }
};

// A context with fake services and default settings (tray mode), over a database and a
// desktop folder of its own in a temporary folder.
struct Context {
    Clock clock;
    Screen screen;
    Launcher launcher;
    Power power;
    QTemporaryDir dir;
    appcontext::AppContext ctx;
    Context() {
        ctx.services = {&clock, &screen, &launcher, &power};
        platform::Environment env;
        env.home = root() + "/home";
        env.xdgConfigHome = root() + "/home/.config";
        env.xdgDataHome = root() + "/home/.local/share";
        QDir().mkpath(QString::fromStdString(env.xdgConfigHome));
        QDir().mkpath(QString::fromStdString(root() + "/program"));
        QDir().mkpath(deskFolder());
        // A portable copy, so its data stay in the temporary folder beside it.
        QFile(QString::fromStdString(root() + "/program/" + platform::kPortableMarker))
            .open(QIODevice::WriteOnly);
        EXPECT_TRUE(ctx.paths.fillPaths(root() + "/program/qorvel-wnl", env));
        store::DataStore db(ctx.paths);
        EXPECT_TRUE(db.openDatabase());
        EXPECT_TRUE(db.createTables());
        ctx.settings.ymcolour = 0x00FFFF;
        ctx.settings.daycolour = 0xFFFFFF;
        ctx.settings.weekdaycolour = 0x80A080;
        ctx.settings.timecolour = 0xECECEC;
        ctx.settings.nlrqcolour = 0x0000FF;
        ctx.settings.sizhucolour = 0x00FF00;
        ctx.settings.taisuicolour = 0xFF00FF;
        ctx.settings.richongcolour = 0x0000FF;
        ctx.settings.jiericolour = 0xFFFFFF;
        ctx.settings.startwz = 1;
    }
    [[nodiscard]] std::string root() const { return dir.path().toStdString(); }
    [[nodiscard]] QString deskFolder() const { return dir.path() + "/home/Desktop"; }
    // The window's options: the test's own desktop folder and no online timers; a service
    // that is started anyway finds only a closed port of this machine.
    [[nodiscard]] shell::ShellOptions options() const {
        shell::ShellOptions o;
        o.deskFolders = QStringList{deskFolder()};
        o.online.hosts = loopbackHosts("http://127.0.0.1:9");
        o.startOnline = false;
        return o;
    }
    static online::OnlineHosts loopbackHosts(const std::string& base) {
        return {.weatherForecast = base + "/v1/forecast",
                .weatherGeocoding = base + "/v1/search",
                .ipLocation = base + "/json/",
                .weatherPage = base,
                .update = base,
                .guide = base + "/guide/",
                .holidays = base + "/holidays.json"};
    }
};

// Where artifacts such as screenshots go: the build tree.
inline QString artifactDir() { return QStringLiteral(QORVEL_ARTIFACT_DIR); }

}  // namespace fakes
