#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace ork::cli {

// `ork-cli history list | show N | dump N -o IMAGE | export N --csv FILE | prune --keep N`:
// the reads kept in the archive (ARCHIVE: the folder, for tests; the user's data folder by
// default). Returns the exit status: 0 done, 1 a file could not be written, 2 bad arguments.
int RunHistory(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace ork::cli
