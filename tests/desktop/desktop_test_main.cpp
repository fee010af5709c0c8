// The window's tests on a real X display with a window manager (tools/with-desktop): frames,
// pixel density, focus and real key presses, which Qt's offscreen platform does not have.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/application_setup.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ork::app::KeepLayoutPixels();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    ork::app::InstallRussianTranslations(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
