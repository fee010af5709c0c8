// `ork-cli norms`: each object's thickness norms, kept beside the read archive, and the norms
// a command applies to a read.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "cli/arguments.h"
#include "gauge/norms.h"

namespace ork::cli {

// ork-cli norms list | show OBJECT | set OBJECT (--file N [--element T] [--nominal MM]
//                     [--reject MM] | --in-service YEAR) | clear OBJECT [--file N]
int RunNorms(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The norms of the object a read's description names, unless --no-norms; a norms folder that
// holds files that are not norms is said on `err`.
std::optional<gauge::ObjectNorms> NormsFor(const ParsedArguments& parsed, std::string_view description, std::ostream& err);

inline constexpr OptionSpec kNoNormsOption{"--no-norms", false};

}  // namespace ork::cli
