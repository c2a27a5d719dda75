// qorvel-wnl: the desktop calendar assistant.
#include <QApplication>
#include <cstdio>

#include "shell/application.h"

int main(int argc, char** argv) {
    shell::prepareEnvironment();
    QApplication app(argc, argv);
    shell::prepareApplication();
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
