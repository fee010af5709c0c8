#pragma once

#include <string>

#include "output/print_report.h"

namespace ork::output {

inline constexpr int kPdfResolution = 600;
// The margins of the PDF page around its printable area, in points, as a printer has them.
inline constexpr double kPdfMarginPoints = 10;

// Prints the report into a PDF file of A4 pages at 600 dpi, as a printer would get it. The
// file appears only when complete, and not at all when no file of the range holds data
// (outcome.pages is 0). Throws std::runtime_error when it cannot be written.
PrintOutcome PrintReportToPdf(const std::string& path, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs);

}  // namespace ork::output
