// The results table's options on the command line: --separator C and --decimal-point C.
#pragma once

#include "cli/arguments.h"
#include "output/results_csv.h"

namespace ork::cli {

inline constexpr OptionSpec kSeparatorOption{"--separator", true};
inline constexpr OptionSpec kDecimalPointOption{"--decimal-point", true};

// The format the options choose: one character each ("tab" for a tab); the defaults are a
// Russian spreadsheet's (semicolons, decimal commas). The two must differ.
output::CsvFormat CsvFormatFrom(const ParsedArguments& parsed);

}  // namespace ork::cli
