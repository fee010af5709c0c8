#pragma once

#include <QFont>

namespace ork::app {

// The window's font: "MS Sans Serif" with 10-pixel characters where it exists, otherwise the
// nearest sans-serif face at that size whose captions fit their controls.
QFont WindowFont();

}  // namespace ork::app
