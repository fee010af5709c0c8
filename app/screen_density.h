// The pixel density the desktop announces (Xft.dpi on X11), which the program's own setting
// of 96 dpi for the main window's fonts hides from Qt: windows of our own follow it.
#pragma once

namespace ork::app {

// Dots an inch; 96 where the desktop says nothing (or on a platform that is not X11).
double DesktopDotsPerInch();

}  // namespace ork::app
