#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "link/connection.h"

namespace ork::cli {

// ork-cli check [--port CONN | --demo] [--read [--no-v42]] [--trace]
// The connection check, a line a step; with --read also one read of file 0 (nothing is
// erased). Exit status 0 when all is in order (with --read: when the gauge answered), 1
// otherwise, 2 for bad arguments.
int RunCheck(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

}  // namespace ork::cli
