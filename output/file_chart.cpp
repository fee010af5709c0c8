#include "output/file_chart.h"

#include <algorithm>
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

class PanelDrawing {
public:
    PanelDrawing(PrintCanvas& canvas, const ChartArea& area, int count, bool hundredths)
        : canvas_(canvas), area_(area), count_(count), hundredths_(hundredths) {}

    void Draw(const Panel& panel) {
        const gauge::QuantityStats& stats = panel.series.stats;
        const int line = canvas_.TextHeight("0");
        canvas_.TextOut(area_.left, area_.top, panel.title);
        // The value range, opened a little so that a flat series lies inside the frame.
        const std::int32_t pad = std::max<std::int32_t>(1, (stats.max - stats.min) / 10);
        low_ = stats.min - pad;
        high_ = stats.max + pad;
        const int labelWidth = std::max(canvas_.TextWidth(panel.axisText(high_, hundredths_)),
                                        canvas_.TextWidth(panel.axisText(low_, hundredths_)));
        plot_ = {area_.left + labelWidth + line, area_.top + 2 * line, 0, 0};
        plot_.width = std::max(1, area_.left + area_.width - line * 4 - plot_.left);
        plot_.height = std::max(1, area_.top + area_.height - 2 * line - plot_.top);
        const int bottom = plot_.top + plot_.height;
        const int right = plot_.left + plot_.width;

        canvas_.Line(plot_.left, plot_.top, plot_.left, bottom, 1);
        canvas_.Line(plot_.left, bottom, right, bottom, 1);
        for (int step = 0; step <= 4; ++step) {
            const std::int32_t value = low_ + (high_ - low_) * step / 4;
            const std::string text = panel.axisText(value, hundredths_);
            const int y = Y(value);
            canvas_.Line(plot_.left - line / 3, y, plot_.left, y, 1);
            canvas_.TextOut(plot_.left - line / 2 - canvas_.TextWidth(text), y - line / 2, text);
        }
        for (int k = 1; k <= count_; ++k) {
            if (k != 1 && k != count_ && k % 10 != 0) continue;
            const std::string text = std::to_string(k);
            canvas_.Line(X(k), bottom, X(k), bottom + line / 3, 1);
            canvas_.TextOut(X(k) - canvas_.TextWidth(text) / 2, bottom + line / 2, text);
        }

        const auto& points = panel.series.points;
        const int dot = std::max(3, line / 3);
        for (std::size_t i = 1; i < points.size(); ++i) {
            canvas_.Line(X(points[i - 1].first), Y(points[i - 1].second), X(points[i].first), Y(points[i].second), 1);
        }
        for (const auto& [number, value] : points) canvas_.Dot(X(number), Y(value), dot);

        const int meanY = Y(static_cast<std::int32_t>(stats.sum / std::max(1, stats.count)));
        canvas_.Line(plot_.left, meanY, right, meanY, 1);
        canvas_.TextOut(right + line / 3, meanY - line / 2, "ср. " + panel.mean);
        Mark(points, stats.min, "мин " + panel.least, line / 2);
        Mark(points, stats.max, "макс " + panel.greatest, -line - line / 2);
    }

private:
    int X(int number) const {
        if (count_ <= 1) return plot_.left + plot_.width / 2;
        return plot_.left + static_cast<int>(static_cast<std::int64_t>(number - 1) * plot_.width / (count_ - 1));
    }
    int Y(std::int32_t value) const {
        return plot_.top + plot_.height -
               static_cast<int>(static_cast<std::int64_t>(value - low_) * plot_.height / std::max(1, high_ - low_));
    }

    // The value's text beside the first result that has it, kept inside the panel.
    void Mark(const std::vector<std::pair<int, std::int32_t>>& points, std::int32_t value, const std::string& text,
              int dy) {
        const auto at = std::find_if(points.begin(), points.end(), [value](const auto& p) { return p.second == value; });
        if (at == points.end()) return;
        const int width = canvas_.TextWidth(text);
        const int x = std::clamp(X(at->first) - width / 2, plot_.left, std::max(plot_.left, area_.left + area_.width - width));
        canvas_.TextOut(x, Y(value) + dy, text);
    }

    PrintCanvas& canvas_;
    ChartArea area_;
    ChartArea plot_;
    int count_;
    bool hundredths_;
    std::int32_t low_ = 0;
    std::int32_t high_ = 1;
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
        panels.push_back({chart.thickness, "Толщина, мм", Millimetres, gauge::ThicknessMeanText(t),
                          gauge::ThicknessMinText(t), gauge::ThicknessMaxText(t)});
    }
    if (v.count > 0) {
        panels.push_back({chart.velocity, "Скорость, м/с", MetresPerSecond, gauge::VelocityMeanText(v),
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
