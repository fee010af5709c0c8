// How a sheet of a workbook prints on A4: its columns over as few pages as keep every text
// at 8 pt or more, and its charts each whole on a page. Arithmetic only: the writer of
// workbooks sets what it finds.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace ork::output {

// A4 landscape with half-inch side margins: the width printed, in the spreadsheet's pixels
// (96 a inch) at full size.
inline constexpr double kLandscapeWidthPixels = (11.69 - 2 * 0.5) * 96;
// The sheet's text is 11 pt: printed at 73 % or more, none is under 8 pt.
inline constexpr int kLeastScale = 73;

// A column of `width` characters (widths of the digit "0") in pixels, as spreadsheets draw it.
double ColumnPixels(double width);

struct ColumnPages {
    int scale = 100;                   // percent
    std::vector<std::size_t> breaks;   // a new page begins at each of these columns
    std::size_t repeated = 0;          // the first columns, printed again on every page
};
// The print of columns `widths` (pixels at full size) on pages `pageWidth` wide: on one page
// where that keeps the scale at kLeastScale or more; else over the fewest pages at a scale of
// 100 % down to kLeastScale, each page within its width, the first `repeated` columns (those
// that name a row) printed again on each where they leave room (fewer where not), the larger
// scale of equals.
ColumnPages PlanColumnPages(std::span<const double> widths, double pageWidth, std::size_t repeated);

// Where pages begin on a sheet of blocks (a file's figures, its chart beside their top, less
// tall than a page), each starting at a row of `tops`: at every block but one at the sheet's
// top, so that no chart crosses a page's end and each page shows a file's chart and figures.
std::vector<std::size_t> ChartPageBreaks(std::span<const std::size_t> tops);

}  // namespace ork::output
