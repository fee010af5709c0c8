#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "link/connection.h"

namespace ork::cli {

// ork-cli print (IMAGE [--file N] | --demo | --port CONN ...) --pdf FILE [--table] [--rows N]
//               [--description T] [--operator T] [--device T] [--date T]
// The printed report of that read, as a PDF of A4 pages at 600 dpi.
int RunPrint(std::span<const std::string> args, std::ostream& out, std::ostream& err, const link::PortOptions& ports);

// ork-cli history print N --pdf FILE [--table] [--rows N]: the printed report of a kept read,
// with the header texts it was made with.
int RunHistoryPrint(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
