// What a COM port's failed open says of the port, by the system's error number: it is not
// there, another program has it, or it fails for a reason of its own, which the check then
// names in the system's words. Pure, so that every class is tested on any system.
#pragma once

#include <string>

#include "check/system_facts.h"

namespace ork::check {

// Windows' numbers for the failures that say where the port stands.
inline constexpr unsigned long kErrorFileNotFound = 2;
inline constexpr unsigned long kErrorPathNotFound = 3;
inline constexpr unsigned long kErrorAccessDenied = 5;
inline constexpr unsigned long kErrorSharingViolation = 32;

// Sets `port` after an open that failed with `error`; `systemText` is the system's text of it.
void TakeComOpenFailure(SerialPortFacts& port, unsigned long error, const std::string& systemText);

}  // namespace ork::check
