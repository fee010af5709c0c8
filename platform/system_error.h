// The system's own words for one of its error numbers, in the language the system speaks to
// its user (Windows: the message table; elsewhere the C library's text), as UTF-8.
#pragma once

#include <string>

namespace ork::platform {

std::string SystemErrorText(unsigned long error);

}  // namespace ork::platform
