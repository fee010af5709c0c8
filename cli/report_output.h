#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "gauge/line_list.h"
#include "gauge/report_ledger.h"

namespace ork::cli {

enum class Encoding { Utf8, Cp1251 };

// Encoding names as given on the command line: "utf-8" or "cp1251".
Encoding ParseEncoding(std::string_view name);

// The report for stdout: one line per view line, UTF-8 with LF; or for cp1251 exactly the
// bytes of the results file (Windows-1251, CR LF, up to the first empty line).
std::string FormatReport(const gauge::LineList& view, Encoding encoding);

// Pushes what was written to `out` on to where it goes (standard output: through the C
// library's buffer to the system). Empty when it all arrived; otherwise why not, in words.
// A full disk or a closed pipe shows here, not at the write.
std::string FlushFailure(std::ostream& out);
// A command that said on stderr why its output is lost marks the stream, so that it is said
// once.
void MarkFailureSaid(std::ostream& out);
bool FailureSaid(std::ostream& out);

// The ledger as compact JSON, on one line.
std::string LedgerToJson(const gauge::ReportLedger& ledger);

}  // namespace ork::cli
