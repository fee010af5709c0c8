#pragma once

#include "gauge/read_out_report.h"

namespace ork::cli {

// The computer's local date and time, to the second.
gauge::LocalTime LocalTimeNow();

}  // namespace ork::cli
