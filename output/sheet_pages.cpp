#include "output/sheet_pages.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ork::output {

double ColumnPixels(double width) { return std::floor(width * 7 + 5); }

namespace {

// The pages of `widths` in `room`: a page holds columns while they fit, the first `repeated`
// taking their room on every page after the first. Nothing when a page would not hold them.
std::optional<std::vector<std::size_t>> BreaksIn(std::span<const double> widths, double room, std::size_t repeated) {
    double repeatedWidth = 0;
    for (std::size_t i = 0; i < repeated && i < widths.size(); ++i) repeatedWidth += widths[i];
    std::vector<std::size_t> breaks;
    double used = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (used > 0 && used + widths[i] > room) {
            breaks.push_back(i);
            used = repeatedWidth;
        }
        used += widths[i];
        if (used > room) return std::nullopt;
    }
    return breaks;
}

}  // namespace

ColumnPages PlanColumnPages(std::span<const double> widths, double pageWidth, std::size_t repeated) {
    double total = 0;
    for (const double width : widths) total += width;
    if (total <= pageWidth) return {100, {}, 0};
    const int fitted = static_cast<int>(std::floor(pageWidth * 100 / total));
    if (fitted >= kLeastScale) return {fitted, {}, 0};
    // The fewest pages; of equals, the columns that name a row repeated, then the larger scale.
    std::optional<ColumnPages> best;
    for (std::size_t kept = std::min(repeated, widths.size());; --kept) {
        for (int scale = 100; scale >= kLeastScale; scale -= 5) {
            std::optional<std::vector<std::size_t>> breaks = BreaksIn(widths, pageWidth * 100 / scale, kept);
            if (breaks && (!best || breaks->size() < best->breaks.size())) best = ColumnPages{scale, std::move(*breaks), kept};
        }
        if (kept == 0) break;
    }
    // A column wider than any page: it has a page of its own, cut at its edge.
    if (!best) {
        best = ColumnPages{100, {}, 0};
        for (std::size_t i = 1; i < widths.size(); ++i) best->breaks.push_back(i);
    }
    return *best;
}

std::vector<std::size_t> ChartPageBreaks(std::span<const std::size_t> tops) {
    std::vector<std::size_t> breaks;
    for (const std::size_t top : tops) {
        if (top > 0) breaks.push_back(top);
    }
    return breaks;
}

}  // namespace ork::output
