// The window's tests run in one QApplication, on Qt's offscreen platform unless a display is
// asked for.
#include "tests/app/window_test_main.h"

int main(int argc, char** argv) { return ork::app::RunWindowTests(argc, argv, "offscreen", false); }
