#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "link/connection.h"

namespace ork::cli {

// ork-cli read [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace]
//              [--description T] [--operator T] [--device T] [--date T] [-o FILE]
int RunRead(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

// ork-cli erase (--file N | --all) [--port CONN | --demo] [--no-v42] [--trace] --yes
int RunErase(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

// ork-cli dump [--file N | --all] [--port CONN | --demo] [--no-v42] [--trace] -o IMAGE
int RunDump(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

}  // namespace ork::cli
