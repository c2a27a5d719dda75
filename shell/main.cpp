// qorvel-wnl: the desktop calendar assistant.
#include <QApplication>

#include "shell/application.h"

int main(int argc, char** argv) {
    shell::prepareEnvironment();
    QApplication app(argc, argv);
    shell::prepareApplication();
    shell::Application program;
    // A second copy, or a program that finds no folder to keep its data in, ends quietly.
    if (program.start() != shell::StartResult::Started) return 0;
    return app.exec();
}
