// What the window's program sets up around its QApplication: the layout's pixels at any
// pixel density, and Qt's own texts (dialog buttons, the file and print dialogs) in Russian.
#pragma once

class QApplication;

namespace ork::app {

// Before the QApplication is made: Qt would otherwise scale the window and its fonts with
// the screen's pixel density, while the layout's positions and sizes are screen pixels.
void KeepLayoutPixels();

// Loads Qt's Russian translations where they are installed; returns whether they were.
bool InstallRussianTranslations(QApplication& application);

}  // namespace ork::app
