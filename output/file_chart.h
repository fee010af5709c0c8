// A memory file as a picture: its thickness results against their number, the mean as a
// line, the greatest, the mean and the least named beside the frame, and its velocity results
// likewise on an axis of their own when it holds any. The value axis steps by 1, 2 or 5 × 10ⁿ
// with a light grid and never goes below 0; the number axis is written at regular steps;
// "метка" results are marked on the number axis and break the line; an overflowed file is
// marked where its order goes round. Drawn on the print canvas, so that the
// archive window shows and the printer prints the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <optional>

#include "gauge/file_statistics.h"
#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "output/print_canvas.h"
#include "output/scheme_drawing.h"
#include "output/print_report.h"

namespace ork::output {

struct ChartArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ChartSeries {
    std::vector<std::pair<int, std::int32_t>> points;  // result number (from 1), value
    gauge::QuantityStats stats;
};

struct FileChart {
    int fileNumber = 0;
    int resultCount = 0;         // the number axis runs from 1 to this
    bool hundredths = false;     // the thickness axis's resolution: 0.01 mm, else 0.1 mm
    ChartSeries thickness;       // in hundredths of a millimetre
    ChartSeries velocity;        // in m/s
    std::vector<int> marks;      // the numbers of "метка" results, which hold no value
    int wrapsAfter = 0;          // of an overflowed file: the last result written (the order goes round after it)
    // The file's norms, in hundredths of a millimetre: lines across the thickness panel named
    // beside its frame; a result under the rejection thickness is drawn with a larger mark.
    std::optional<std::int32_t> nominal;
    std::optional<std::int32_t> rejection;
    // The gauge's error: a result at the rejection thickness or less than this above it has a
    // mark of its own (amber on a screen, a dot in a diamond on paper, explained under it).
    std::optional<std::int32_t> error{};

    // Whether a thickness lies within the error above the rejection thickness.
    bool WithinError(std::int32_t value) const {
        return rejection && error && value >= *rejection && value < *rejection + *error;
    }
    // Of a comparison: the earlier read's thickness results, drawn dashed with open marks
    // behind the later ones, and each read named at the panel's top ("A 01.06.2025").
    std::optional<ChartSeries> earlier;
    std::string earlierName, laterName;
    // The object's drawing with the file's points, where its scheme places them: drawn beside
    // the panels, each marker of its verdict.
    std::optional<SchemeDrawing> scheme{};
};

// A value axis from below the least (never below 0) to above the greatest, opened a little so
// that a flat series lies inside the frame, on steps of 1, 2 or 5 × 10ⁿ of `unit` (what its
// texts show: 0.1 or 0.01 mm, 1 m/s), as few as keep to `most` steps. Values in the series'
// own units (hundredths of a millimetre, m/s).
struct ValueAxis {
    std::int32_t low = 0;
    std::int32_t high = 1;
    std::int32_t step = 1;
};
ValueAxis ValueAxisFor(std::int32_t least, std::int32_t greatest, std::int32_t unit, int most);

FileChart ChartOf(const gauge::DecodedFile& file, const gauge::FileNorm* norm = nullptr);
// A compared file's picture: the newer read's results with the older's thickness behind them.
FileChart ComparisonChartOf(const gauge::DecodedFile& older, const gauge::DecodedFile& newer, const gauge::FileNorm* norm,
                            std::string olderName, std::string newerName);

// Draws the thickness panel into `area`, and below it the velocity panel when there are
// velocities; a file without results draws nothing.
void DrawFileChart(PrintCanvas& canvas, const ChartArea& area, const FileChart& chart, int fontPoints = 8);

// After a printed report: one page of pictures for each file of the read with results, each
// begun with NewPage, headed and signed as the report's pages are (the description, the
// gauge and its number; the date, the operator and the page number, numbered on), so that a
// loose page can be traced. Returns how many pages it added.
// With the inputs' norms, each picture draws its file's.
int PrintChartPages(PrintCanvas& canvas, const gauge::ReadOut& read, const PrintInputs& inputs);

}  // namespace ork::output
