// The check's test read: file 0 asked for once through a port, nothing erased and nothing
// kept, to learn whether the gauge answers at all.
#pragma once

#include "check/connection_check.h"
#include "link/device_port.h"

namespace ork::check {

// Reads file 0 through `port` (with the v4.2 leading zero when `leadingZero`) and says what
// came of it; the port's own words say why a read failed.
ReadOutcome ReadFileZero(link::DevicePort& port, bool leadingZero);

}  // namespace ork::check
