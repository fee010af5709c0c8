#pragma once

#include <QPagedPaintDevice>
#include <string>

#include "gauge/comparison_report.h"
#include "gauge/read_out.h"
#include "output/print_report.h"
#include "output/protocol_document.h"

namespace ork::output {

inline constexpr int kPdfResolution = 600;
// The margins of the PDF page around its printable area, in points, as a printer has them.
inline constexpr double kPdfMarginPoints = 10;

// Sets up a page as every printout of ork has it, a PDF or a printer's: 600 dpi, and margins
// of 10 points or the printer's own least margins where they are wider (a printer's page
// layout keeps its margins inside its printable area). The report's places, which are in the
// device's pixels, then fall on the same places of the page.
void SetUpReportPage(QPagedPaintDevice& device);

// Prints the report into a PDF file of A4 pages at 600 dpi, as a printer would get it. The
// file appears only when complete, and not at all when no file of the range holds data
// (outcome.pages is 0). With `charts`, the report is followed by a page of pictures for each
// of that read's files with results. Throws std::runtime_error when it cannot be written.
PrintOutcome PrintReportToPdf(const std::string& path, const gauge::LineList& view, const gauge::ReportLedger& ledger,
                              const PrintInputs& inputs, const gauge::ReadOut* charts = nullptr);

// A comparison's protocol pages into a PDF likewise; returns the pages (none: no file written).
int PrintComparisonToPdf(const std::string& path, const gauge::ReadComparison& comparison, const PrintInputs& inputs);

// A protocol's pages into a PDF likewise, titled by its heading; returns the pages.
int PrintProtocolToPdf(const std::string& path, const ProtocolDocument& document);

}  // namespace ork::output
