/*
 * Turns a comparison into pages on a canvas, one compared file after another. A single drawing
 * object carries a vertical cursor that texts, the chart and the table's rows move down. Starting
 * a page sets that cursor and measures the line height, character width and limits, so it has to
 * come before anything is placed, and each page is finished with its foot before the next begins.
 * The chart is built from both decoded reads, and the table of points then takes the room left
 * under it, going on to continued pages when its column groups are full.
 */
#include "output/comparison_print.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gauge/read_out_report.h"
#include "gauge/utf8.h"
#include "output/file_chart.h"
#include "output/print_blocks.h"

namespace ork::output {

namespace {

constexpr int kLeft = 400;  // as the report's pages
constexpr int kTop = 50;

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Holds its arguments by reference, so they must outlive it. It serves one Print() call, since the
// page count and cursor are not reset for a second.
class ComparisonPages {
public:
    ComparisonPages(PrintCanvas& canvas, const gauge::ReadComparison& comparison, const PrintInputs& inputs)
        : canvas_(canvas), c_(comparison), inputs_(inputs) {}

    int Print() {
        for (const gauge::FileComparison& file : c_.files) PrintFile(file);
        return pages_;
    }

private:
    void PrintFile(const gauge::FileComparison& file) {
        const gauge::FileNorm* norm = c_.NormOf(file.file);
        StartPage();
        gauge::TextLineList summary;
        gauge::WriteFileSummary(file, norm, summary);
        for (int i = 0; i < summary.Count(); ++i) Text(summary.Line(i));
        y_ += lineHeight_;
        if (const std::optional<FileChart> chart = ComparisonChartOf(c_, file.file)) {
            const int width = right_ - kLeft;
            // A third of the width, unless the room left is less. The four lines held back are the
            // gap under the chart, the points' heading and the two lines of column names.
            const int height = std::min(width / 3, footLimit_ - y_ - 4 * lineHeight_);
            // In eight lines or less the chart is left out and the table moves up into its place.
            if (height > 8 * lineHeight_) {
                DrawFileChart(canvas_, {kLeft, y_, width, height}, *chart, 9);
                // DrawFileChart leaves its own 9-point font set, while the columns below are
                // measured and drawn in 10-point.
                canvas_.SetFont({kPrintFont, 10, kFontRegular});
                y_ += height + lineHeight_;
            }
        }
        // With no rows to list, the page holds the summary and any chart, and still needs its foot
        // before the return.
        if (file.points.empty() && file.unmeasured.empty()) {
            FinishPage();
            return;
        }
        const bool marked = std::ranges::any_of(file.points, [norm](const gauge::PointComparison& p) {
            return gauge::UnderRejection(p, norm);
        });
        Text(std::string(gauge::kPointsHeading) + (marked ? kUnderRejectionNote : ""));
        // The points in groups of columns side by side, as many as the page's width takes,
        // each group filled down to the signature block first.
        const int groupWidth = MeasureColumns();
        const int gap = 4 * avgCharWidth_;
        // The last group needs no gap after it, hence the gap added to the width: for 1000 across,
        // groups of 300 and gaps of 40, 1040 / 340 gives 3, which take 980. A group wider than the
        // page still counts as one.
        const int groups = std::max(1, (right_ - kLeft + gap) / (groupWidth + gap));
        int group = 0;
        int top = y_;
        ColumnNames(kLeft, top);
        // A point without a thickness in either read stands in its place, with what the other
        // holds and why it has no loss: no point goes without a word.
        struct Row {
            int number;
            // Exactly one of the two pointers is set, and the drawing loop chooses by `point`.
            // Both point into `file`, which stays unchanged while the rows are in use.
            const gauge::PointComparison* point;
            const gauge::FileComparison::UnmeasuredPoint* unmeasured;
        };
        std::vector<Row> rows;
        for (const gauge::PointComparison& point : file.points) rows.push_back({point.number, &point, nullptr});
        for (const auto& unmeasured : file.unmeasured) rows.push_back({unmeasured.number, nullptr, &unmeasured});
        // Puts measured and unmeasured points into one numeric order. Being stable, it keeps a
        // measured point ahead of an unmeasured one with the same number.
        std::ranges::stable_sort(rows, {}, &Row::number);
        for (const Row& row : rows) {
            if (y_ + lineHeight_ > footLimit_) {
                // A full column moves on to the next group. Past the last group the page is
                // finished and a new one started, and `top` is taken again because the cursor
                // there stands below a new heading and the continuation line.
                if (++group == groups) {
                    FinishPage();
                    StartPage();
                    Text(" Файл " + std::to_string(file.file) + " (продолжение)");
                    group = 0;
                    top = y_;
                }
                // Also brings the cursor back up to just below the names, so the new group fills
                // from the same height as its neighbours.
                ColumnNames(kLeft + group * (groupWidth + gap), top);
            }
            const int left = kLeft + group * (groupWidth + gap);
            const auto figureAt = [&](std::size_t column, const std::string& figure) {
                canvas_.TextOut(left + columnEnds_[column] - canvas_.TextWidth(figure), y_, figure);
            };
            if (row.point != nullptr) {
                const std::array<std::string, 5> figures = gauge::PointFigures(*row.point);
                for (std::size_t i = 0; i < figures.size(); ++i) figureAt(i, figures[i]);
                // Column 2 is B. The mark starts where the figure ends, so marked and unmarked
                // figures stay aligned.
                if (gauge::UnderRejection(*row.point, norm)) canvas_.TextOut(left + columnEnds_[2], y_, kUnderRejectionMark);
            } else {
                const gauge::FileComparison::UnmeasuredPoint& u = *row.unmeasured;
                figureAt(0, gauge::PointLabel(u.number, u.name));
                figureAt(1, u.a ? gauge::ThicknessText(*u.a, true) : "—");
                figureAt(2, u.b ? gauge::ThicknessText(*u.b, true) : "—");
                // Starts past the end of B and runs across the loss and rate columns, which have
                // no figures in such a row.
                canvas_.TextOut(left + columnEnds_[2] + 2 * avgCharWidth_, y_, std::string(gauge::kNoThickness));
            }
            y_ += lineHeight_;
        }
        FinishPage();
    }

    // The title block, the gauge and both reads named.
    void StartPage() {
        // The job's first page is already open, so a page is asked for only from the second one
        // on.
        if (pages_ > 0) canvas_.NewPage();
        ++pages_;
        const std::string subtitle = gauge::DeviceLine(c_.newer.header.deviceNumber);
        y_ = PrintTitleBlock(canvas_, inputs_.description, subtitle, kLeft, kTop);
        lineHeight_ = canvas_.TextHeight(subtitle) * 11 / 10;
        // An empty subtitle would count no characters, and the floor of 1 keeps the division
        // valid.
        avgCharWidth_ = canvas_.TextWidth(subtitle) / std::max<int>(1, static_cast<int>(text::CharCount(subtitle)));
        footLimit_ = canvas_.PageHeight() - 7 * lineHeight_;  // the signature block's top, less a line
        right_ = canvas_.PageWidth() - 50;
        y_ += lineHeight_;
        gauge::TextLineList heading;
        gauge::WriteComparisonHeading(c_, heading);
        for (int i = 0; i < heading.Count(); ++i) Text(heading.Line(i));
        y_ += lineHeight_;
    }

    // A column's name in two lines, split after its comma: "Скорость," over "мм/год", so
    // that two groups of columns go across a page.
    static std::pair<std::string, std::string> NameLines(std::string_view column) {
        const std::string name = Trimmed(column);
        const std::size_t comma = name.find(", ");
        if (comma == std::string::npos) return {name, ""};
        return {name.substr(0, comma + 1), name.substr(comma + 2)};
    }

    // Where each column of the points ends, from a group's left edge (each figure stands
    // right-aligned under the end of its column's name); returns the group's width.
    int MeasureColumns() {
        int x = 0;
        for (std::size_t i = 0; i < std::size(gauge::kPointColumns); ++i) {
            const auto [first, second] = NameLines(gauge::kPointColumns[i]);
            const int figure = canvas_.TextWidth(i == 0 ? "000" : "00.00");
            // Each end adds to the one before, and the character and a half of padding falls to
            // the left of the right-aligned text. With characters 10 wide and texts of 40 and 50,
            // the ends are 55 and 120.
            x += std::max({canvas_.TextWidth(first), canvas_.TextWidth(second), figure}) + 3 * avgCharWidth_ / 2;
            columnEnds_[i] = x;
        }
        return x;
    }

    // The columns' names at `left`, `top`; the rows then begin below them.
    void ColumnNames(int left, int top) {
        for (std::size_t i = 0; i < std::size(gauge::kPointColumns); ++i) {
            const auto [first, second] = NameLines(gauge::kPointColumns[i]);
            canvas_.TextOut(left + columnEnds_[i] - canvas_.TextWidth(first), top, first);
            canvas_.TextOut(left + columnEnds_[i] - canvas_.TextWidth(second), top + lineHeight_, second);
        }
        y_ = top + 2 * lineHeight_;
    }

    void Text(const std::string& line) {
        canvas_.TextOut(kLeft, y_, line);
        y_ += lineHeight_;
    }

    void FinishPage() { PrintPageFoot(canvas_, inputs_, lineHeight_, avgCharWidth_); }

    PrintCanvas& canvas_;
    const gauge::ReadComparison& c_;
    const PrintInputs& inputs_;
    int pages_ = 0;
    int y_ = 0;
    int lineHeight_ = 1;
    int avgCharWidth_ = 1;
    int footLimit_ = 0;
    int right_ = 0;
    // One entry for each of the five strings of PointFigures and for each name in kPointColumns,
    // so the three must change together.
    std::array<int, 5> columnEnds_{};
};

}  // namespace

std::optional<FileChart> ComparisonChartOf(const gauge::ReadComparison& comparison, int file) {
    const auto find = [file](const std::vector<gauge::DecodedFile>& files) -> const gauge::DecodedFile* {
        const auto found = std::ranges::find(files, file, &gauge::DecodedFile::number);
        return found != files.end() ? &*found : nullptr;
    };
    // Kept in named locals because `a` and `b` point into these vectors until the chart is built.
    const std::vector<gauge::DecodedFile> older = comparison.older.Files();
    const std::vector<gauge::DecodedFile> newer = comparison.newer.Files();
    const gauge::DecodedFile* a = find(older);
    const gauge::DecodedFile* b = find(newer);
    if (a == nullptr || b == nullptr) return std::nullopt;
    FileChart chart = ComparisonChartOf(*a, *b, comparison.NormOf(file), "A " + gauge::DateText(gauge::MeasuredAt(comparison.older)),
                                        "B " + gauge::DateText(gauge::MeasuredAt(comparison.newer)));
    // B's points on a frame of the object (its drawing's bytes are where the norms are kept).
    if (comparison.norms) chart.scheme = SchemeDrawingOf(*b, *comparison.norms, {});
    return chart;
}

PrintInputs ComparisonPrintInputs(const gauge::ReadComparison& comparison) {
    PrintInputs inputs;
    const gauge::HeaderTexts& header = comparison.newer.header;
    inputs.description = header.description;
    inputs.operatorName = header.operatorName;
    // A header without a date falls back on the time the newer read was measured, written as local
    // time.
    inputs.dateTime = header.dateTime.empty() ? gauge::LocalTimeText(gauge::MeasuredAt(comparison.newer)) : header.dateTime;
    inputs.norms = comparison.norms;
    return inputs;
}

int PrintComparisonPages(PrintCanvas& canvas, const gauge::ReadComparison& comparison, const PrintInputs& inputs) {
    return ComparisonPages(canvas, comparison, inputs).Print();
}

}  // namespace ork::output
