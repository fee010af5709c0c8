// The computer's local date and time, as the read-out stamps a report.
#pragma once

#include "gauge/read_out_report.h"

namespace ork::form {

gauge::LocalTime LocalNow();

}  // namespace ork::form
