// The results table's options on the command line: --separator C and --decimal-point C; and
// the writer --xlsx needs.
#pragma once

#include "cli/arguments.h"
#include "output/results_csv.h"
#include "output/workbooks.h"

namespace ork::cli {

inline constexpr OptionSpec kSeparatorOption{"--separator", true};
inline constexpr OptionSpec kDecimalPointOption{"--decimal-point", true};

// The format the options choose: one character each ("tab" for a tab); the defaults are a
// Russian spreadsheet's (semicolons, decimal commas). The two must differ.
output::CsvFormat CsvFormatFrom(const ParsedArguments& parsed);

// The program's writer of workbooks; a usage error where this build has none.
output::Workbooks& WorkbookWriter();

}  // namespace ork::cli
