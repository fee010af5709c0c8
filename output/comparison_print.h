// A comparison of two kept reads printed: a protocol page for each file compared, headed and
// signed as the report's pages are (the object, the gauge; the date, the operator, the page
// number, numbered on): the reads named, the file's summary, the picture of both reads with
// the rejection line, and its points A, B, loss and rate in columns, going on to further
// pages of the same file where they do not fit. Results under the rejection thickness are
// marked " *" (paper may be black and white).
#pragma once

#include <optional>

#include "gauge/comparison_report.h"
#include "output/file_chart.h"
#include "output/print_canvas.h"
#include "output/print_report.h"

namespace ork::output {

// The picture of a compared file: the newer read's results, the older's thickness behind them
// ("A 01.06.2025", "B 01.06.2026"), the norms; nothing when either read lacks the file.
std::optional<FileChart> ComparisonChartOf(const gauge::ReadComparison& comparison, int file);

// What heads and signs the pages: the object, the newer read's operator and date.
PrintInputs ComparisonPrintInputs(const gauge::ReadComparison& comparison);

// Draws onto an open job, whose first page is begun already; returns the pages drawn (none
// when no file was compared).
int PrintComparisonPages(PrintCanvas& canvas, const gauge::ReadComparison& comparison, const PrintInputs& inputs);

}  // namespace ork::output
