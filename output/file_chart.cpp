#include "output/file_chart.h"

#include <algorithm>
#include <array>
#include <string>

#include "gauge/number_format.h"
#include "output/print_blocks.h"

namespace ork::output {

namespace {

struct Panel {
    const ChartSeries& series;
    const char* title;
    // The value as the axis writes it, and the mean, least and greatest as the report does.
    std::string (*axisText)(std::int32_t value, bool hundredths);
    std::int32_t unit;  // the least step its texts show
    std::string mean, least, greatest;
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
    PanelDrawing(PrintCanvas& canvas, const ChartArea& area, int count, bool hundredths)
        : canvas_(canvas), area_(area), count_(count), hundredths_(hundredths) {}

    void Draw(const Panel& panel) {
        const gauge::QuantityStats& stats = panel.series.stats;
        const int line = canvas_.TextHeight("0");
        canvas_.TextOut(area_.left, area_.top, panel.title);
        const std::array<Level, 3> levels = {Level{stats.max, "макс " + panel.greatest},
                                             Level{static_cast<std::int32_t>(stats.sum / std::max(1, stats.count)), "ср. " + panel.mean},
                                             Level{stats.min, "мин " + panel.least}};
        plot_.top = area_.top + 2 * line;
        plot_.height = std::max(1, area_.top + area_.height - 2 * line - plot_.top);
        const int steps = ChooseValueAxis(stats, panel.unit, line);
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
        }
        for (const int k : NumbersToWrite(line)) {
            const std::string text = std::to_string(k);
            canvas_.Line(X(k), bottom, X(k), bottom + line / 3, 1);
            canvas_.TextOut(X(k) - canvas_.TextWidth(text) / 2, bottom + line / 2, text);
        }

        const auto& points = panel.series.points;
        const int dot = std::max(5, line / 3);  // seen on a screen too, where a line is a dozen pixels
        for (std::size_t i = 1; i < points.size(); ++i) {
            canvas_.Line(X(points[i - 1].first), Y(points[i - 1].second), X(points[i].first), Y(points[i].second), 1);
        }
        for (const auto& [number, value] : points) canvas_.Dot(X(number), Y(value), dot);

        canvas_.Line(plot_.left, Y(levels[1].value), right, Y(levels[1].value), 1);
        DrawLevels(levels, line);
    }

private:
    // The value axis: from below the least to above the greatest, opened a little so that a
    // flat series lies inside the frame, on whole steps of what its texts show (0.1 or
    // 0.01 mm, 1 m/s), so that no two of its texts are the same; as many steps (up to four)
    // as leave a line and a half between its texts. Returns the steps.
    int ChooseValueAxis(const gauge::QuantityStats& stats, std::int32_t unit, int line) {
        const auto floorTo = [unit](std::int32_t v) { return (v >= 0 ? v : v - unit + 1) / unit * unit; };
        const std::int32_t pad = std::max(unit, (stats.max - stats.min) / 10);
        low_ = floorTo(stats.min - pad);
        const std::int32_t units = (floorTo(stats.max + pad + unit - 1) - low_) / unit;
        const int steps = std::clamp<int>(units, 1, std::clamp(plot_.height * 2 / (line * 3), 1, 4));
        stepSize_ = (units + steps - 1) / steps * unit;
        high_ = low_ + steps * stepSize_;
        return steps;
    }
    std::int32_t ValueAt(int step, int steps) const { return step == steps ? high_ : low_ + step * stepSize_; }

    // The numbers the number axis writes: the first, every tenth and the last, leaving out
    // a tenth whose text would run into its neighbour's (never the first or the last).
    std::vector<int> NumbersToWrite(int line) {
        const auto collide = [this, line](int a, int b) {
            const int widths = (canvas_.TextWidth(std::to_string(a)) + canvas_.TextWidth(std::to_string(b))) / 2;
            return X(b) - X(a) < widths + line / 2;
        };
        std::vector<int> numbers;
        for (int k = 1; k <= count_; ++k) {
            if (k != 1 && k != count_ && k % 10 != 0) continue;
            if (k == count_) {
                while (numbers.size() > 1 && collide(numbers.back(), k)) numbers.pop_back();
            }
            if (numbers.empty() || !collide(numbers.back(), k)) numbers.push_back(k);
        }
        return numbers;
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
    void DrawLevels(const std::array<Level, 3>& levels, int line) {
        const int right = plot_.left + plot_.width;
        const int highest = area_.top;
        const int lowest = plot_.top + plot_.height - line / 2;
        std::array<int, 3> tops{};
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
    std::int32_t low_ = 0;
    std::int32_t high_ = 1;
    std::int32_t stepSize_ = 1;
};

}  // namespace

FileChart ChartOf(const gauge::DecodedFile& file) {
    FileChart chart;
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
            case gauge::ValueKind::vkNone: break;
        }
    }
    return chart;
}

void DrawFileChart(PrintCanvas& canvas, const ChartArea& area, const FileChart& chart, int fontPoints) {
    std::vector<Panel> panels;
    const gauge::QuantityStats& t = chart.thickness.stats;
    const gauge::QuantityStats& v = chart.velocity.stats;
    if (t.count > 0) {
        panels.push_back({chart.thickness, "Толщина, мм", Millimetres, chart.hundredths ? 1 : 10, gauge::ThicknessMeanText(t),
                          gauge::ThicknessMinText(t), gauge::ThicknessMaxText(t)});
    }
    if (v.count > 0) {
        panels.push_back({chart.velocity, "Скорость, м/с", MetresPerSecond, 1, gauge::VelocityMeanText(v),
                          gauge::VelocityMinText(v), gauge::VelocityMaxText(v)});
    }
    if (panels.empty()) return;
    canvas.SetFont({kPrintFont, fontPoints, kFontRegular});
    const int height = area.height / static_cast<int>(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const ChartArea part{area.left, area.top + height * static_cast<int>(i), area.width, height};
        PanelDrawing(canvas, part, chart.resultCount, chart.hundredths).Draw(panels[i]);
    }
}

int PrintChartPages(PrintCanvas& canvas, const gauge::ReadOut& read) {
    int pages = 0;
    for (const gauge::DecodedFile& file : read.Files()) {
        const FileChart chart = ChartOf(file);
        if (chart.thickness.stats.count == 0 && chart.velocity.stats.count == 0) continue;
        canvas.NewPage();
        ++pages;
        const int margin = canvas.PageWidth() / 12;
        canvas.SetFont({kPrintFont, 12, kFontBold});
        canvas.TextOut(margin, margin, "Номер файла памяти : " + std::to_string(file.number));
        const int top = margin + canvas.TextHeight("0") * 2;
        DrawFileChart(canvas, {margin, top, canvas.PageWidth() - 2 * margin, canvas.PageHeight() * 2 / 3 - top}, chart, 9);
    }
    return pages;
}

}  // namespace ork::output
