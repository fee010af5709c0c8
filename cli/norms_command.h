// `ork-cli norms`: each object's thickness norms, kept beside the read archive, and the norms
// a command applies to a read.
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "archive/norms_store.h"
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

// What the norms' commands share with the scheme's: the object named as the one argument after
// the command's word (`count` arguments in all), a day option as ДД.ММ.ГГГГ, the store in use
// and an object's norms as found there, with what was passed over said on `err`.
std::string ObjectArgument(const ParsedArguments& parsed, std::size_t count);
gauge::NormsDay DayOption(const ParsedArguments& parsed, std::string_view option);
archive::NormsStore NormsStoreInUse();
std::optional<gauge::ObjectNorms> Looked(archive::FoundNorms found, std::ostream& err, std::string_view who);
// Whether any object kept has a scheme of points (a table of every read names the points
// then), unless --no-norms.
bool AnySchemeKept(const ParsedArguments& parsed);

}  // namespace ork::cli
