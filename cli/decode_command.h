#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace ork::cli {

// `ork-cli decode IMAGE [--file N] [--description T] [--operator T] [--device T] [--date T]
//  [--ledger] [--encoding utf-8|cp1251]`: the read-out of a memory image without a gauge.
// Returns the exit status: 0 done, 2 bad arguments or input (one line on `err`, nothing on
// `out`).
int RunDecode(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
