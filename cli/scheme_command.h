// `ork-cli scheme`: an object's scheme of points, kept with its norms in versions, and its
// drawing.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace ork::cli {

// ork-cli scheme show OBJECT [--at DAY] | import OBJECT FILE.csv [--from DAY]
//                | export OBJECT FILE.csv [--at DAY] | picture OBJECT IMAGE | clear OBJECT
int RunScheme(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
