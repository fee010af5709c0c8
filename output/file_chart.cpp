#include "output/file_chart.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "gauge/number_format.h"
#include "gauge/read_out_report.h"
#include "gauge/utf8.h"
#include "output/print_blocks.h"

namespace ork::output {

namespace {

// The least of 1, 2 and 5 × 10ⁿ that is at least `atLeast` and at least `unit`.
std::int32_t NiceStep(std::int32_t atLeast, std::int32_t unit) {
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t m : {1, 2, 5}) {
            if (m * power >= std::max(atLeast, unit)) return static_cast<std::int32_t>(m * power);
        }
    }
}

}  // namespace

ValueAxis ValueAxisFor(std::int32_t least, std::int32_t greatest, std::int32_t unit, int most) {
    const std::int32_t pad = std::max(unit, (greatest - least) / 10);
    const std::int32_t lowest = std::max<std::int32_t>(0, least - pad);
    const std::int32_t highest = greatest + pad;
    most = std::max(most, 1);
    ValueAxis axis;
    for (axis.step = NiceStep((highest - lowest + most - 1) / most, unit);; axis.step = NiceStep(axis.step + 1, unit)) {
        axis.low = lowest / axis.step * axis.step;
        axis.high = std::max(axis.low + axis.step, (highest + axis.step - 1) / axis.step * axis.step);
        if ((axis.high - axis.low) / axis.step <= most) break;
    }
    return axis;
}

namespace {

struct Panel {
    const ChartSeries& series;
    const char* title;
    // The value as the axis writes it, and the mean, least and greatest as the report does.
    std::string (*axisText)(std::int32_t value, bool hundredths);
    std::int32_t unit;  // the least step its texts show
    std::string mean, least, greatest;
    bool thickness = false;  // the panel the file's norms are drawn on
};

std::string Millimetres(std::int32_t hundredths, bool fine) {
    std::string text;
    text::AppendFixed(text, static_cast<float>(hundredths) / 100.0f, fine ? 2 : 1);
    return text;
}

std::string MetresPerSecond(std::int32_t value, bool) {
    std::string text;
    text::AppendDecimal(text, value);
    return text;
}

// A value the panel names beside its frame: the greatest, the mean or the least.
struct Level {
    std::int32_t value;
    std::string text;
};

class PanelDrawing {
public:
    PanelDrawing(PrintCanvas& canvas, const ChartArea& area, const FileChart& chart)
        : canvas_(canvas), area_(area), count_(chart.resultCount), hundredths_(chart.hundredths), marks_(chart.marks),
          wrapsAfter_(chart.wrapsAfter) {}

    // The earlier read this panel draws behind its own (the thickness panel's, in a comparison).
    void SetEarlier(const ChartSeries* earlier, const std::string* earlierName, const std::string* laterName) {
        earlier_ = earlier;
        earlierName_ = earlierName;
        laterName_ = laterName;
    }

    // The norms this panel draws (the thickness panel's): lines named beside the frame.
    void SetNorms(std::optional<std::int32_t> nominal, std::optional<std::int32_t> rejection, const FileChart* band) {
        nominal_ = nominal;
        rejection_ = rejection;
        band_ = band;
    }

    void Draw(const Panel& panel) {
        const gauge::QuantityStats& stats = panel.series.stats;
        const int line = canvas_.TextHeight("0");
        const int title = canvas_.TextWidth(panel.title);
        canvas_.TextOut(area_.left, area_.top, panel.title);
        std::vector<Level> levels = {Level{stats.max, "макс " + panel.greatest},
                                     Level{static_cast<std::int32_t>(stats.sum / std::max(1, stats.count)), "ср. " + panel.mean},
                                     Level{stats.min, "мин " + panel.least}};
        gauge::QuantityStats range = stats;  // the axis takes the norms and the earlier read in too
        if (earlier_ != nullptr && earlier_->stats.count > 0) {
            range.Take(earlier_->stats.min);
            range.Take(earlier_->stats.max);
        }
        if (nominal_) {
            levels.push_back({*nominal_, "ном. " + panel.axisText(*nominal_, hundredths_)});
            range.Take(*nominal_);
        }
        if (rejection_) {
            levels.push_back({*rejection_, "отбр. " + panel.axisText(*rejection_, hundredths_)});
            range.Take(*rejection_);
        }
        // Top to bottom, as they are named.
        std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.value > b.value; });
        plot_.top = area_.top + 2 * line;
        plot_.height = std::max(1, area_.top + area_.height - 2 * line - plot_.top);
        const int steps = ChooseValueAxis(range, panel.unit, line);
        int labelWidth = 0;
        for (int step = 0; step <= steps; ++step) {
            labelWidth = std::max(labelWidth, canvas_.TextWidth(panel.axisText(ValueAt(step, steps), hundredths_)));
        }
        int levelWidth = 0;
        for (const Level& level : levels) levelWidth = std::max(levelWidth, canvas_.TextWidth(level.text));
        plot_.left = area_.left + labelWidth + line;
        plot_.width = std::max(1, area_.left + area_.width - levelWidth - line - plot_.left);
        const int bottom = plot_.top + plot_.height;
        const int right = plot_.left + plot_.width;

        canvas_.Line(plot_.left, plot_.top, plot_.left, bottom, 1);
        canvas_.Line(plot_.left, bottom, right, bottom, 1);
        for (int step = 0; step <= steps; ++step) {
            const std::int32_t value = ValueAt(step, steps);
            const std::string text = panel.axisText(value, hundredths_);
            const int y = Y(value);
            canvas_.Line(plot_.left - line / 3, y, plot_.left, y, 1);
            canvas_.TextOut(plot_.left - line / 2 - canvas_.TextWidth(text), y - line / 2, text);
            if (step > 0) Dashes(plot_.left, y, right, y, line);  // the grid, light
        }
        for (const int k : NumbersToWrite(line)) {
            const std::string text = std::to_string(k);
            canvas_.Line(X(k), bottom, X(k), bottom + line / 3, 1);
            canvas_.TextOut(X(k) - canvas_.TextWidth(text) / 2, bottom + line / 2, text);
        }

        const auto& points = panel.series.points;
        const int dot = std::max(5, line / 3);  // seen on a screen too, where a line is a dozen pixels
        // A "метка" between two results breaks the line: nothing was measured there.
        const auto markBetween = [this](int a, int b) {
            return std::any_of(marks_.begin(), marks_.end(), [a, b](int m) { return m > a && m < b; });
        };
        if (earlier_ != nullptr) DrawEarlier(title, line, dot);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (markBetween(points[i - 1].first, points[i].first)) continue;
            canvas_.Line(X(points[i - 1].first), Y(points[i - 1].second), X(points[i].first), Y(points[i].second), 1);
        }
        for (const auto& [number, value] : points) {
            // Under the rejection thickness: a mark twice as large, plain on paper in black and white.
            if (rejection_ && value < *rejection_) {
                canvas_.EmphasisedDot(X(number), Y(value), 2 * dot);
            } else if (band_ != nullptr && band_->WithinError(value)) {
                canvas_.CautionDot(X(number), Y(value), dot);
            } else {
                canvas_.Dot(X(number), Y(value), dot);
            }
        }
        for (const std::optional<std::int32_t>& norm : {nominal_, rejection_}) {
            if (norm) canvas_.Line(plot_.left, Y(*norm), right, Y(*norm), 2);
        }
        // Each "метка" as a small cross on the number axis: a result without a value.
        const int arm = std::max(2, line / 4);
        for (const int m : marks_) {
            canvas_.Line(X(m) - arm, bottom - 2 * arm, X(m) + arm, bottom, 1);
            canvas_.Line(X(m) - arm, bottom, X(m) + arm, bottom - 2 * arm, 1);
        }
        // Where an overflowed file's order goes round: after the last result written come the
        // oldest that were kept.
        if (wrapsAfter_ > 0 && wrapsAfter_ < count_) {
            const int x = (X(wrapsAfter_) + X(wrapsAfter_ + 1)) / 2;
            Dashes(x, plot_.top, x, bottom, line);
            const std::string text = "посл. № " + std::to_string(wrapsAfter_);
            const int textX = std::clamp(x - canvas_.TextWidth(text) / 2, plot_.left, right - canvas_.TextWidth(text));
            canvas_.TextOut(textX, plot_.top - line - line / 4, text);
        }

        canvas_.Line(plot_.left, Y(stats.sum / std::max(1, stats.count)), right, Y(stats.sum / std::max(1, stats.count)), 1);
        DrawLevels(levels, line);
    }

private:
    // The earlier read dashed with open squares, and at the panel's top which read is which:
    // the later one's dot and full line, the earlier one's square and dashes.
    void DrawEarlier(int titleWidth, int line, int dot) {
        const auto& points = earlier_->points;
        for (std::size_t i = 1; i < points.size(); ++i) {
            Dashes(X(points[i - 1].first), Y(points[i - 1].second), X(points[i].first), Y(points[i].second), line);
        }
        for (const auto& [number, value] : points) Square(X(number), Y(value), dot);
        int x = area_.left + titleWidth + 2 * line;
        const int y = area_.top + line / 2;
        canvas_.Line(x, y, x + 2 * line, y, 1);
        canvas_.Dot(x + line, y, dot);
        x += 2 * line + line / 2;
        canvas_.TextOut(x, area_.top, *laterName_);
        x += canvas_.TextWidth(*laterName_) + 2 * line;
        Dashes(x, y, x + 2 * line, y, line);
        Square(x + line, y, dot);
        x += 2 * line + line / 2;
        canvas_.TextOut(x, area_.top, *earlierName_);
    }

    void Square(int x, int y, int size) {
        const int h = size / 2;
        canvas_.Line(x - h, y - h, x + h, y - h, 1);
        canvas_.Line(x + h, y - h, x + h, y + h, 1);
        canvas_.Line(x + h, y + h, x - h, y + h, 1);
        canvas_.Line(x - h, y + h, x - h, y - h, 1);
    }

    // The value axis for the room it has: as many steps as leave a line and a half between
    // their texts, up to five. Returns the steps.
    int ChooseValueAxis(const gauge::QuantityStats& stats, std::int32_t unit, int line) {
        const ValueAxis axis = ValueAxisFor(stats.min, stats.max, unit, std::clamp(plot_.height * 2 / (line * 3), 1, 5));
        low_ = axis.low;
        high_ = axis.high;
        stepSize_ = axis.step;
        return (high_ - low_) / stepSize_;
    }

    std::int32_t ValueAt(int step, int) const { return low_ + step * stepSize_; }

    // The numbers the number axis writes: 1, then every step of 1, 2 or 5 × 10ⁿ results, as
    // small a step as keeps their texts apart, and the last.
    std::vector<int> NumbersToWrite(int line) {
        const auto collide = [this, line](int a, int b) {
            const int widths = (canvas_.TextWidth(std::to_string(a)) + canvas_.TextWidth(std::to_string(b))) / 2;
            return X(b) - X(a) < widths + line / 2;
        };
        int step = 1;
        for (const int larger : {2, 5, 10, 20, 50, 100}) {
            if (step >= count_ || !collide(step, 2 * step)) break;
            step = larger;
        }
        std::vector<int> numbers = {1};
        for (int k = step; k <= count_; k += step) {
            if (k != 1 && !collide(numbers.back(), k)) numbers.push_back(k);
        }
        // The last, which tells how many there are, in place of a step it would run into.
        if (numbers.back() != count_) {
            while (numbers.size() > 1 && collide(numbers.back(), count_)) numbers.pop_back();
            if (!collide(numbers.back(), count_)) numbers.push_back(count_);
        }
        return numbers;
    }

    // A light line: short strokes with gaps as long.
    void Dashes(int x1, int y1, int x2, int y2, int line) {
        const int dash = std::max(2, line / 3);
        const int length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int at = 0; at < length; at += 2 * dash) {
            const int end = std::min(length, at + dash);
            canvas_.Line(x1 + (x2 - x1) * at / std::max(1, length), y1 + (y2 - y1) * at / std::max(1, length),
                         x1 + (x2 - x1) * end / std::max(1, length), y1 + (y2 - y1) * end / std::max(1, length), 1);
        }
    }

    int X(int number) const {
        if (count_ <= 1) return plot_.left + plot_.width / 2;
        return plot_.left + static_cast<int>(static_cast<std::int64_t>(number - 1) * plot_.width / (count_ - 1));
    }
    int Y(std::int32_t value) const {
        return plot_.top + plot_.height -
               static_cast<int>(static_cast<std::int64_t>(value - low_) * plot_.height / std::max(1, high_ - low_));
    }

    // The greatest, the mean and the least, top to bottom, beside the frame's right edge at
    // their heights, each joined to its height by a short stroke; moved apart where their
    // texts would run into each other, and kept between the panel's top and the number axis.
    void DrawLevels(const std::vector<Level>& levels, int line) {
        const int right = plot_.left + plot_.width;
        const int highest = area_.top;
        const int lowest = plot_.top + plot_.height - line / 2;
        std::vector<int> tops(levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            tops[i] = std::clamp(Y(levels[i].value) - line / 2, highest, lowest);
            if (i > 0) tops[i] = std::max(tops[i], tops[i - 1] + line);
        }
        tops.back() = std::min(tops.back(), lowest);
        for (std::size_t i = levels.size() - 1; i > 0; --i) tops[i - 1] = std::min(tops[i - 1], tops[i] - line);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            canvas_.Line(right, Y(levels[i].value), right + line * 2 / 3, tops[i] + line / 2, 1);
            canvas_.TextOut(right + line, tops[i], levels[i].text);
        }
    }

    PrintCanvas& canvas_;
    ChartArea area_;
    ChartArea plot_;
    int count_;
    bool hundredths_;
    const std::vector<int>& marks_;
    int wrapsAfter_;
    std::optional<std::int32_t> nominal_;
    std::optional<std::int32_t> rejection_;
    const FileChart* band_ = nullptr;  // the chart whose error marks its band, for the thickness panel
    const ChartSeries* earlier_ = nullptr;
    const std::string* earlierName_ = nullptr;
    const std::string* laterName_ = nullptr;
    std::int32_t low_ = 0;
    std::int32_t high_ = 1;
    std::int32_t stepSize_ = 1;
};

}  // namespace

FileChart ChartOf(const gauge::DecodedFile& file, const gauge::FileNorm* norm) {
    FileChart chart;
    if (norm != nullptr) {
        chart.nominal = norm->nominal;
        chart.rejection = norm->rejection;
        chart.error = norm->error;
    }
    chart.fileNumber = file.number;
    chart.resultCount = static_cast<int>(file.results.size());
    chart.hundredths = file.settings.resolutionHundredths;
    for (std::size_t i = 0; i < file.results.size(); ++i) {
        const gauge::MeasurementWord word = file.results[i];
        const int number = static_cast<int>(i) + 1;
        switch (word.kind) {
            case gauge::ValueKind::vkThicknessTenths:
            case gauge::ValueKind::vkThicknessHundredths: {
                const std::int32_t value = word.kind == gauge::ValueKind::vkThicknessTenths ? word.value * 10 : word.value;
                chart.thickness.points.emplace_back(number, value);
                chart.thickness.stats.Take(value);
                break;
            }
            case gauge::ValueKind::vkVelocity:
                chart.velocity.points.emplace_back(number, word.value);
                chart.velocity.stats.Take(word.value);
                break;
            case gauge::ValueKind::vkNone: chart.marks.push_back(number); break;
        }
    }
    if (file.overflowed) chart.wrapsAfter = file.lastWrittenNumber;
    return chart;
}

FileChart ComparisonChartOf(const gauge::DecodedFile& older, const gauge::DecodedFile& newer, const gauge::FileNorm* norm,
                            std::string olderName, std::string newerName) {
    FileChart chart = ChartOf(newer, norm);
    const FileChart before = ChartOf(older, nullptr);
    chart.earlier = before.thickness;
    chart.resultCount = std::max(chart.resultCount, before.resultCount);
    chart.hundredths = chart.hundredths || before.hundredths;
    chart.earlierName = std::move(olderName);
    chart.laterName = std::move(newerName);
    return chart;
}

void DrawFileChart(PrintCanvas& canvas, const ChartArea& area, const FileChart& chart, int fontPoints) {
    std::vector<Panel> panels;
    const gauge::QuantityStats& t = chart.thickness.stats;
    const gauge::QuantityStats& v = chart.velocity.stats;
    if (t.count > 0) {
        panels.push_back({chart.thickness, "Толщина, мм", Millimetres, chart.hundredths ? 1 : 10, gauge::ThicknessMeanText(t),
                          gauge::ThicknessMinText(t), gauge::ThicknessMaxText(t), true});
    }
    if (v.count > 0) {
        panels.push_back({chart.velocity, "Скорость, м/с", MetresPerSecond, 1, gauge::VelocityMeanText(v),
                          gauge::VelocityMinText(v), gauge::VelocityMaxText(v)});
    }
    if (panels.empty()) return;
    canvas.SetFont({kPrintFont, fontPoints, kFontRegular});
    // With the object's drawing, the panels take the left three fifths, the drawing the rest.
    int panelsWidth = area.width;
    if (chart.scheme) {
        panelsWidth = area.width * 3 / 5;
        const int gap = canvas.TextHeight("Ж");
        const int legend = 3 * canvas.TextHeight("Ж");
        const SchemeBox box = FitScheme(*chart.scheme, area.left + panelsWidth + gap, area.top,
                                        area.width - panelsWidth - gap, std::max(1, area.height - legend));
        DrawScheme(canvas, *chart.scheme, box.left, box.top, box.width);
    }
    const int height = area.height / static_cast<int>(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const ChartArea part{area.left, area.top + height * static_cast<int>(i), panelsWidth, height};
        PanelDrawing drawing(canvas, part, chart);
        if (panels[i].thickness) {
            drawing.SetNorms(chart.nominal, chart.rejection, &chart);
            if (chart.earlier) drawing.SetEarlier(&*chart.earlier, &chart.earlierName, &chart.laterName);
        }
        drawing.Draw(panels[i]);
    }
}

int PrintChartPages(PrintCanvas& canvas, const gauge::ReadOut& read, const PrintInputs& inputs) {
    // Judged by the norms in force on the day measured.
    const std::optional<gauge::ObjectNorms> inForce =
        inputs.norms ? std::optional(gauge::NormsInForceFor(*inputs.norms, read)) : std::nullopt;
    const gauge::ObjectNorms* norms = inForce ? &*inForce : nullptr;
    constexpr int kLeft = 400;  // as the report's pages
    constexpr int kTop = 50;
    int pages = 0;
    for (const gauge::DecodedFile& file : read.Files()) {
        FileChart chart = ChartOf(file, norms != nullptr ? &norms->files[static_cast<std::size_t>(file.number)] : nullptr);
        if (norms != nullptr) chart.scheme = SchemeDrawingOf(file, *norms, inputs.pictureBytes);
        if (chart.thickness.stats.count == 0 && chart.velocity.stats.count == 0) continue;
        canvas.NewPage();
        ++pages;
        const std::string subtitle = gauge::DeviceLine(read.header.deviceNumber);
        int y = PrintTitleBlock(canvas, inputs.description, subtitle, kLeft, kTop);
        const int textHeight = canvas.TextHeight(subtitle);
        const int lineHeight = textHeight * 11 / 10;
        const int avgCharWidth = canvas.TextWidth(subtitle) / std::max<int>(1, static_cast<int>(text::CharCount(subtitle)));
        y += lineHeight;
        // The file named as its report section names it, with its element where the norms give one.
        const std::string& element = norms != nullptr ? norms->files[static_cast<std::size_t>(file.number)].element : std::string();
        canvas.TextOut(kLeft, y, " Номер файла памяти : " + std::to_string(file.number) + (element.empty() ? "" : " — " + element));
        y += 2 * lineHeight;
        const int bottom = canvas.PageHeight() - 7 * lineHeight;  // the signature block's top, less a line
        const int right = canvas.PageWidth() - 50;
        const int chartHeight = std::max(1, std::min(bottom - y, (right - kLeft) * 3 / 4) - (chart.error ? 2 * lineHeight : 0));
        DrawFileChart(canvas, {kLeft, y, right - kLeft, chartHeight}, chart, 9);
        canvas.SetFont({kPrintFont, 10, kFontRegular});
        // The band's mark explained under the picture, where a result bears it.
        if (std::ranges::any_of(chart.thickness.points, [&chart](const auto& point) { return chart.WithinError(point.second); })) {
            const int legend = y + chartHeight + lineHeight;
            canvas.CautionDot(kLeft + textHeight, legend + textHeight / 2, std::max(5, textHeight / 3));
            canvas.TextOut(kLeft + 3 * textHeight, legend,
                           "— в пределах погрешности от отбраковочной толщины (менее " +
                               gauge::ThicknessText(*chart.error, chart.hundredths) + " мм выше неё)");
        }
        PrintPageFoot(canvas, inputs, lineHeight, avgCharWidth);
    }
    return pages;
}

}  // namespace ork::output
