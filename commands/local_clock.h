// The computer's local date and time, to the second: what the hosts of the read commands (the
// window's form, ork-cli) stamp a read with.
#pragma once

#include "gauge/read_out_report.h"

namespace ork::commands {

gauge::LocalTime LocalTimeNow();

}  // namespace ork::commands
