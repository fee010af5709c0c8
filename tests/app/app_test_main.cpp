// The window's tests run in one QApplication, on Qt's offscreen platform unless a display is
// asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName("ork");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
