// qorvel-wnl: the desktop calendar assistant.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/desktop/clock.h"
#include "shell/application.h"
#include "ui/pictures.h"
#include "version.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("qorvel-wnl " QORVEL_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(
                "usage: qorvel-wnl [--version] [--help]\n"
                "Qorvel万年历, the desktop calendar assistant. A second start brings the\n"
                "running copy's panel forward.\n",
                stdout);
            return 0;
        }
    }
    shell::prepareEnvironment();
    // fontconfig reads its configuration and caches (some 7 ms) while Qt connects to the
    // display; the first text the window measures would otherwise wait for it.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    fonts.join();
    shell::prepareApplication();
    // On a second processor while the application sets itself up and builds its window; the
    // words in the fonts just set.
    const ui::PicturesAhead pictures(shell::firstWindowPieces(platform::SystemClock().now()));
    shell::Application program;
    switch (program.start()) {
        case shell::StartResult::Started:
            return app.exec();
        // A second copy, or a program that finds no folder to keep its data in, ends quietly.
        case shell::StartResult::AlreadyRunning:
        case shell::StartResult::NoPaths:
            return 0;
        // Anything else would look like "already running" forever; say what is wrong.
        case shell::StartResult::LockUnusable:
        case shell::StartResult::DatabaseUnusable:
            break;
    }
    std::fprintf(stderr, "qorvel-wnl: %s\n", program.failureText().c_str());
    return 1;
}
