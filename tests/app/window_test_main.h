// main() of the window's test programs: one QApplication set up as the program sets it up,
// on the given Qt platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "app/application_setup.h"

namespace ork::app {

// `overrideAsked`: whether the platform replaces one that QT_QPA_PLATFORM asks for.
inline int RunWindowTests(int argc, char** argv, const char* platform, bool overrideAsked) {
    setenv("QT_QPA_PLATFORM", platform, overrideAsked ? 1 : 0);
    KeepLayoutPixels();
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    InstallRussianTranslations(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace ork::app
