// The connection check on this computer, and the reason a failed exchange's red line gives.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "check/connection_check.h"
#include "check/connection_choices.h"
#include "link/link_error.h"

namespace ork::check {

// This system's port probe: sysfs and /proc on Linux, the device list on Windows.
std::unique_ptr<PortProbe> SystemPortProbe();

// The check of this computer's library and ports for the connection chosen.
CheckReport CheckThisSystem(const ChosenConnection& chosen);

// The connections to choose among on this computer, `current` among them.
std::vector<ConnectionChoice> ConnectionChoicesOfThisSystem(const std::string& current);

// Why an exchange ended with `error`, in words an operator can act on: for a device not
// found, not counted or not opened, the check's verdict when it names a cause; otherwise (or
// when the check finds all in order by now) what the port itself knows.
std::string FailureReason(link::LinkError error, const link::DevicePort& port, const std::function<CheckReport()>& check);

// The origins of a connection, as the check's line names them.
inline constexpr const char* kFromCommandLine = "из командной строки";
inline constexpr const char* kFromSettings = "из ork.ini";
inline constexpr const char* kByDefault = "по умолчанию";

}  // namespace ork::check
