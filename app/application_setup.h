// What the window's program sets up around its QApplication: the layout's pixels at any
// pixel density, Qt's own texts (dialog buttons, the file and print dialogs) in Russian, and
// the program's icon.
#pragma once

class QApplication;

namespace ork::app {

// Before the QApplication is made: Qt would otherwise scale the window and its fonts with
// the screen's pixel density, while the layout's positions and sizes are screen pixels.
void KeepLayoutPixels();

// Loads Qt's Russian translations where they are installed; returns whether they were.
bool InstallRussianTranslations(QApplication& application);

// The program's icon for its windows (the window manager shows it in the frame and the task
// list): the installed icon theme's, else the one built into the program; and the desktop
// entry's name, by which a Wayland desktop finds it.
void SetProgramIcon(QApplication& application);

}  // namespace ork::app
