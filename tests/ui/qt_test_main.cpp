// GoogleTest main for window tests: one QApplication for the whole run, on the offscreen
// platform unless the environment chose another.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::prepareApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
