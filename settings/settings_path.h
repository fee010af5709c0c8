#pragma once

#include <string>

namespace ork::settings {

// Where "ork.ini" lives: on Windows in the Windows directory, where earlier versions kept
// it, or, where this user may not write there, in the user's VirtualStore copy of it
// (%LOCALAPPDATA%\VirtualStore\Windows\ork.ini), where the system keeps such copies; elsewhere in the user's configuration folder, $XDG_CONFIG_HOME/ork/ork.ini or
// ~/.config/ork/ork.ini (the home from the system when HOME is unset), whose folder is made
// when missing; empty when the user has no home folder at all.
std::string SettingsPath();

}  // namespace ork::settings
