// The window's tests run in one QApplication, on Qt's offscreen platform unless a display is
// asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/application_setup.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ork::app::KeepLayoutPixels();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    ork::app::InstallRussianTranslations(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
