// How a workbook's sheet prints: its columns on pages at 8 pt or larger, its charts whole.
#include "output/sheet_pages.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace ork::output {
namespace {

// Every page of a plan, its columns and the repeated ones, within the page at its scale.
void ExpectPagesFit(const std::vector<double>& widths, double page, std::size_t repeated, const ColumnPages& plan) {
    // Each break is the index of a page's first column; the first page, beginning at column 0, has
    // no break of its own.
    std::vector<std::size_t> starts = {0};
    starts.insert(starts.end(), plan.breaks.begin(), plan.breaks.end());
    const double repeatedWidth = std::accumulate(widths.begin(), widths.begin() + static_cast<long>(repeated), 0.0);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : widths.size();
        // Pages after the first also carry the repeated columns. Widths 300, 600, 500 with a break
        // at 2 and one column repeated give pages of 900 and 500 + 300 = 800.
        const double used = std::accumulate(widths.begin() + static_cast<long>(starts[i]), widths.begin() + static_cast<long>(end), 0.0) +
                            (i > 0 ? repeatedWidth : 0);
        EXPECT_LE(used * plan.scale / 100, page) << "the page from column " << starts[i];
    }
}

// Widths of 1369 still go on one page at 73 %, since 1000 / 1369 is 0.7305; 1400 would need less,
// so it is split. In the case at 90 % the second page decides: 500 + 600 = 1100, which takes 990.
// The results sheet's second page is 792 + 325 = 1117, too wide at 90 % (1005) but not at 85 %
// (949).
TEST(PlanColumnPages, OnePageWhereTheTextStaysLegibleElseOverPages) {
    const struct {
        const char* name;
        std::vector<double> widths;
        int scale;
        std::vector<std::size_t> breaks;
        std::size_t repeated;
    } cases[] = {
        {"fits at full size", {300, 300, 300}, 100, {}, 0},
        {"fits at 83 %", {400, 400, 400}, 83, {}, 0},
        {"fits at 73 %: 8 pt", {400, 400, 569}, 73, {}, 0},
        {"would need 72 %: two pages, the first column repeated", {300, 600, 500}, 100, {2}, 1},
        {"two pages only at a smaller scale", {600, 300, 500}, 90, {2}, 1},
        {"the repeated column leaves no room: none repeated", {950, 100, 400}, 100, {1}, 0},
        {"the results sheet", {152, 173, 128, 117, 52, 47, 75, 86, 78, 117, 179, 195, 128, 120, 170}, 85, {10}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 2 is the most columns to repeat, not a promise: the plan may settle for one or none.
        const ColumnPages plan = PlanColumnPages(c.widths, 1000, 2);
        EXPECT_EQ(plan.scale, c.scale);
        EXPECT_EQ(plan.breaks, c.breaks);
        EXPECT_EQ(plan.repeated, c.repeated);
        EXPECT_GE(plan.scale, kLeastScale);
        ExpectPagesFit(c.widths, 1000, plan.repeated, plan);
    }
}

// The block at row 0 already begins the sheet's first page, so four tops give three breaks and a
// single one gives none.
TEST(ChartPageBreaks, EachBlockButTheFirstBeginsAPage) {
    const std::vector<std::size_t> tops = {0, 22, 104, 126};
    EXPECT_EQ(ChartPageBreaks(tops), (std::vector<std::size_t>{22, 104, 126}));
    EXPECT_TRUE(ChartPageBreaks(std::vector<std::size_t>{0}).empty());
}

}  // namespace
}  // namespace ork::output
