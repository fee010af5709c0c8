// A program's arguments as UTF-8. Windows hands a program's char arguments over in the ANSI
// code page, where a Cyrillic operator's name would not arrive whole; its wide ones are.
#pragma once

#include <string>
#include <vector>

namespace ork::platform {

// The arguments after the program's name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace ork::platform
