// The window's tests on a real X display with a window manager (tools/with-desktop): frames,
// pixel density, focus and real key presses, which Qt's offscreen platform does not have.
#include "tests/app/window_test_main.h"

int main(int argc, char** argv) { return ork::app::RunWindowTests(argc, argv, "xcb", true); }
