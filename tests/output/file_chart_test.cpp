// A file's picture on the recording canvas: one dot per result, where its number and value
// put it, the thickness above and the velocity below, the mean, least and greatest named.
#include "output/file_chart.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "tests/output/recording_canvas.h"
#include "tests/support/image_builder.h"

namespace ork::output {
namespace {

using gauge::MeasurementWord;
using gauge::ValueKind;

MeasurementWord T(std::uint16_t tenths) { return {ValueKind::vkThicknessTenths, tenths}; }
MeasurementWord H(std::uint16_t hundredths) { return {ValueKind::vkThicknessHundredths, hundredths}; }
MeasurementWord V(std::uint16_t metresPerSecond) { return {ValueKind::vkVelocity, metresPerSecond}; }
MeasurementWord None() { return {ValueKind::vkNone, 0}; }

std::vector<MeasurementWord> HundredWithOverflow() {
    std::vector<MeasurementWord> results;
    for (int i = 0; i < 100; ++i) results.push_back(H(static_cast<std::uint16_t>(400 + (i * 37) % 90)));
    return results;
}

std::vector<MeasurementWord> ThirtyOne() {
    std::vector<MeasurementWord> results;
    for (int i = 0; i < 31; ++i) results.push_back(T(static_cast<std::uint16_t>(120 + (i * 7) % 11)));
    return results;
}

struct Case {
    const char* name;
    std::vector<MeasurementWord> results;
    bool hundredths;
    bool overflowed;                 // the gauge wrote past the 100th result and went round
    std::vector<std::string> texts;  // drawn, each at least once
};

void PrintTo(const Case& param, std::ostream* out) { *out << param.name; }

const Case kCases[] = {
    {"OneResult", {T(45)}, false, false, {"Толщина, мм", "ср. 4.500", "мин 4.50", "макс 4.50"}},
    {"AllEqual", {H(512), H(512), H(512), H(512)}, true, false, {"ср. 5.120", "мин 5.12", "макс 5.12"}},
    {"HundredWithOverflow", HundredWithOverflow(), true, true, {"1", "50", "100"}},
    // The greatest first and the least last, as in the demo gauge's file 0.
    {"GreatestFirstLeastLast", {H(830), H(780), H(790), H(790), H(828), H(790), H(780), H(810), H(810), H(800), H(820), H(770)},
     true, false, {"макс 8.30", "ср. 7.998", "мин 7.70", "12"}},
    {"ThirtyOneResults", ThirtyOne(), false, false, {"1", "10", "20", "31"}},
    {"ThicknessAndVelocityMixed", {T(40), V(5900), None(), H(455), V(6010), T(38), V(5950)}, false, false,
     {"Толщина, мм", "Скорость, м/с", "мин 3.80", "макс 4.55", "мин 5900", "макс 6010", "ср. 5953"}},
};

// The dots of one quantity, in result order: those inside the band of its panel.
std::vector<DrawnDot> DotsWithin(const RecordingCanvas& canvas, int top, int bottom) {
    std::vector<DrawnDot> dots;
    for (const DrawnDot& d : canvas.dots) {
        if (d.y >= top && d.y < bottom) dots.push_back(d);
    }
    return dots;
}

class FileChartDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(FileChartDrawing, OneDotPerResultWhereItsNumberAndValuePutIt) {
    const Case& c = GetParam();
    gauge::DecodedFile file;
    file.number = 4;
    file.results = c.results;
    file.settings.resolutionHundredths = c.hundredths;
    file.overflowed = c.overflowed;
    file.lastWrittenNumber = c.overflowed ? 37 : 0;
    const FileChart chart = ChartOf(file);
    RecordingCanvas canvas;
    const ChartArea area{100, 200, 3000, 2400};
    DrawFileChart(canvas, area, chart);

    const auto& t = chart.thickness.points;
    const auto& v = chart.velocity.points;
    ASSERT_EQ(canvas.dots.size(), t.size() + v.size());
    const int split = v.empty() || t.empty() ? area.top + area.height : area.top + area.height / 2;
    const std::vector<std::pair<std::vector<std::pair<int, std::int32_t>>, std::vector<DrawnDot>>> series = {
        {t, DotsWithin(canvas, area.top, split)}, {v, DotsWithin(canvas, split, area.top + area.height)}};
    for (const auto& [points, dots] : series) {
        ASSERT_EQ(dots.size(), points.size()) << "each quantity in its own panel";
        if (points.empty()) continue;
        // The number axis spans every result of the file; a dot's x follows its number.
        const double perNumber = chart.resultCount > 1
                                     ? static_cast<double>(area.width) / (chart.resultCount - 1)
                                     : 0;
        const auto extreme = std::minmax_element(points.begin(), points.end(),
                                                 [](const auto& a, const auto& b) { return a.second < b.second; });
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_GE(dots[i].x, area.left);
            EXPECT_LE(dots[i].x, area.left + area.width);
            if (i > 0) {
                EXPECT_GT(dots[i].x, dots[i - 1].x) << "result " << points[i].first;
                const double step = static_cast<double>(dots[i].x - dots[0].x) / (points[i].first - points[0].first);
                EXPECT_NEAR(step, (dots.back().x - dots[0].x) / std::max(1.0, double(points.back().first - points[0].first)), 1.0);
                EXPECT_LE(step, perNumber);
            }
            // A greater value is higher up; equal values level; the value scale is one line.
            const std::size_t low = static_cast<std::size_t>(extreme.first - points.begin());
            const std::size_t high = static_cast<std::size_t>(extreme.second - points.begin());
            EXPECT_GE(dots[i].y, dots[high].y);
            EXPECT_LE(dots[i].y, dots[low].y);
            if (points[high].second != points[low].second) {
                const double scale = static_cast<double>(dots[high].y - dots[low].y) / (points[high].second - points[low].second);
                EXPECT_NEAR(dots[i].y, dots[low].y + scale * (points[i].second - points[low].second), 1.0);
            } else {
                EXPECT_EQ(dots[i].y, dots[0].y);
            }
        }
    }
    for (const std::string& text : c.texts) {
        EXPECT_TRUE(std::any_of(canvas.texts.begin(), canvas.texts.end(), [&](const DrawnText& d) { return d.text == text; }))
            << text;
    }
}

struct Box {
    int left, top, right, bottom;  // right and bottom are outside
    bool Overlaps(const Box& b) const { return left < b.right && b.left < right && top < b.bottom && b.top < bottom; }
    // Whether a stroke from (x1, y1) to (x2, y2) passes through the box's inside.
    bool Crossed(double x1, double y1, double x2, double y2) const {
        double from = 0, to = 1;
        const double dx = x2 - x1, dy = y2 - y1;
        const auto clip = [&from, &to](double p, double q) {
            if (p == 0) return q > 0;
            const double r = q / p;
            if (p < 0) from = std::max(from, r);
            else to = std::min(to, r);
            return from < to;
        };
        return clip(-dx, x1 - left) && clip(dx, right - x1) && clip(-dy, y1 - top) && clip(dy, bottom - y1);
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// Every text of the picture stands clear of every other text, every dot and every stroke,
// inside its area: on a page and in the archive window's small panel alike.
TEST_P(FileChartDrawing, NothingDrawnRunsIntoAnythingElse) {
    const Case& c = GetParam();
    gauge::DecodedFile file;
    file.results = c.results;
    file.settings.resolutionHundredths = c.hundredths;
    const FileChart chart = ChartOf(file);
    const struct {
        const char* name;
        ChartArea area;
        double scale;  // of the canvas's metrics: an 8 pt line is 80 units at 1
    } places[] = {{"a page", {100, 200, 3000, 2400}, 1.0}, {"the window", {0, 0, 740, 170}, 13.0 / 80}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        RecordingCanvas canvas(4000, 6000, place.scale);
        DrawFileChart(canvas, place.area, chart);
        std::vector<Box> texts;
        for (const DrawnText& t : canvas.texts) {
            texts.push_back({t.x, t.y, t.x + canvas.TextWidth(t.text), t.y + canvas.TextHeight(t.text)});
        }
        const ChartArea& a = place.area;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Box& box = texts[i];
            const std::string& text = canvas.texts[i].text;
            EXPECT_TRUE(box.left >= a.left && box.top >= a.top && box.right <= a.left + a.width && box.bottom <= a.top + a.height)
                << "\"" << text << "\" at " << box << " leaves the area";
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(box.Overlaps(texts[j])) << "\"" << text << "\" runs into \"" << canvas.texts[j].text << "\"";
            }
            for (const DrawnDot& d : canvas.dots) {
                EXPECT_FALSE(box.Overlaps({d.x - d.size / 2, d.y - d.size / 2, d.x + d.size / 2 + 1, d.y + d.size / 2 + 1}))
                    << "\"" << text << "\" covers the dot at (" << d.x << ", " << d.y << ")";
            }
            for (const DrawnSegment& s : canvas.segments) {
                EXPECT_FALSE(box.Crossed(s.x1, s.y1, s.x2, s.y2))
                    << "\"" << text << "\" at " << box << " is crossed by the stroke (" << s.x1 << ", " << s.y1 << ")-(" << s.x2
                    << ", " << s.y2 << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileChartDrawing, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The texts drawn that are whole numbers or decimals, with their positions.
std::vector<std::pair<double, const DrawnText*>> NumberTexts(const RecordingCanvas& canvas) {
    std::vector<std::pair<double, const DrawnText*>> numbers;
    for (const DrawnText& t : canvas.texts) {
        if (t.text.empty() || t.text.find_first_not_of("-0123456789.") != std::string::npos) continue;
        numbers.emplace_back(std::stod(t.text), &t);
    }
    return numbers;
}

bool IsRoundStep(double step) {
    for (double power = 0.001; power < 1e6; power *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            if (std::abs(step - m * power) < 1e-6) return true;
        }
    }
    return false;
}

// The value axis steps by 1, 2 or 5 × 10ⁿ, never goes below 0 and spans every result and
// every norm's line; the number axis is written at 1, regular round steps and the last.
TEST(FileChartAxes, StepByRoundNumbersAndNeverBelowNought) {
    const gauge::FileNorm norms{"", 1200, 950};
    const struct {
        const char* name;
        std::vector<MeasurementWord> results;
        bool hundredths;
        std::optional<gauge::FileNorm> norm;
    } cases[] = {
        {"thin wall, 0.45 mm", {H(45), H(52), H(47)}, true, std::nullopt},
        {"odd values", {H(764), H(782), H(801), H(790)}, true, std::nullopt},
        {"tenths", ThirtyOne(), false, std::nullopt},
        {"a hundred", HundredWithOverflow(), true, std::nullopt},
        {"near nought", {H(1), H(3), H(2)}, true, std::nullopt},
        {"near nought under norms far above", {H(1), H(3), H(2)}, true, norms},
        {"the word's greatest value", {T(16383), T(16380), T(16375)}, false, std::nullopt},
        {"the word's greatest value over its norms", {T(16383), T(16380), T(16375)}, false, norms},
        {"all equal", {H(512), H(512), H(512), H(512)}, true, std::nullopt},
        {"all equal at the rejection thickness", {H(950), H(950), H(950)}, true, norms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gauge::DecodedFile file;
        file.results = c.results;
        file.settings.resolutionHundredths = c.hundredths;
        const FileChart chart = ChartOf(file, c.norm ? &*c.norm : nullptr);
        RecordingCanvas canvas;
        const ChartArea area{100, 200, 3000, 2400};
        DrawFileChart(canvas, area, chart);
        const int plotLeft = std::min_element(canvas.dots.begin(), canvas.dots.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
        std::vector<double> axis;    // left of the dots: the value axis, top to bottom
        std::vector<double> numbers;  // below the frame: the number axis, left to right
        const int lowestDot = std::max_element(canvas.dots.begin(), canvas.dots.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
        for (const auto& [value, text] : NumberTexts(canvas)) {
            if (text->x + canvas.TextWidth(text->text) < plotLeft) axis.push_back(value);
            else if (text->y > lowestDot) numbers.push_back(value);
        }
        ASSERT_GE(axis.size(), 2u);
        std::sort(axis.begin(), axis.end());
        EXPECT_GE(axis.front(), 0.0) << "no thickness below nought";
        for (std::size_t i = 1; i < axis.size(); ++i) {
            EXPECT_NEAR(axis[i] - axis[i - 1], axis[1] - axis[0], 1e-6) << "even steps";
        }
        EXPECT_TRUE(IsRoundStep(axis[1] - axis[0])) << axis[1] - axis[0];
        // Every result and every norm's line within the axis, and every dot within the area.
        std::vector<double> values;
        for (const MeasurementWord& word : c.results) {
            values.push_back(word.kind == ValueKind::vkThicknessTenths ? word.value / 10.0 : word.value / 100.0);
        }
        if (c.norm) {
            for (const std::optional<int>& line : {c.norm->nominal, c.norm->rejection}) values.push_back(*line / 100.0);
        }
        for (const double value : values) {
            EXPECT_GE(value, axis.front() - 1e-9) << value;
            EXPECT_LE(value, axis.back() + 1e-9) << value;
        }
        for (const DrawnDot& d : canvas.dots) {
            EXPECT_TRUE(d.x >= area.left && d.x <= area.left + area.width && d.y >= area.top && d.y <= area.top + area.height)
                << "a dot at (" << d.x << ", " << d.y << ") outside the picture";
        }
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers.front(), 1.0);
        EXPECT_EQ(numbers.back(), static_cast<double>(c.results.size()));
        if (numbers.size() > 3) {
            const double step = numbers[2] - numbers[1];
            EXPECT_TRUE(IsRoundStep(step)) << step;
            for (std::size_t i = 1; i + 1 < numbers.size(); ++i) EXPECT_EQ(std::fmod(numbers[i], step), 0.0) << numbers[i];
        }
    }
}

// A "метка" is a cross on the number axis, and the line does not bridge it; an overflowed
// file is marked where its order goes round.
TEST(FileChartAxes, MarksBreakTheLineAndTheWrapIsShown) {
    gauge::DecodedFile file;
    file.results = {T(40), T(42), None(), T(41), T(43)};
    const FileChart chart = ChartOf(file);
    EXPECT_EQ(chart.marks, std::vector<int>{3});
    RecordingCanvas canvas;
    DrawFileChart(canvas, {100, 200, 3000, 2400}, chart);
    ASSERT_EQ(canvas.dots.size(), 4u);
    const auto joined = [&canvas](const DrawnDot& a, const DrawnDot& b) {
        return std::any_of(canvas.segments.begin(), canvas.segments.end(), [&](const DrawnSegment& s) {
            return s.x1 == a.x && s.y1 == a.y && s.x2 == b.x && s.y2 == b.y;
        });
    };
    EXPECT_TRUE(joined(canvas.dots[0], canvas.dots[1]));
    EXPECT_FALSE(joined(canvas.dots[1], canvas.dots[2])) << "no line across the mark";
    EXPECT_TRUE(joined(canvas.dots[2], canvas.dots[3]));
    const int markX = (canvas.dots[1].x + canvas.dots[2].x) / 2;
    EXPECT_EQ(std::count_if(canvas.segments.begin(), canvas.segments.end(),
                            [markX](const DrawnSegment& s) { return std::abs((s.x1 + s.x2) / 2 - markX) <= 1 && s.x1 != s.x2 && s.y1 != s.y2; }),
              2)
        << "a cross where the mark is";

    gauge::DecodedFile full;
    full.results = HundredWithOverflow();
    full.settings.resolutionHundredths = true;
    full.overflowed = true;
    full.lastWrittenNumber = 37;
    RecordingCanvas wrapped;
    DrawFileChart(wrapped, {100, 200, 3000, 2400}, ChartOf(full));
    EXPECT_NE(wrapped.Find("посл. № 37"), nullptr);
    const int between = (wrapped.dots[36].x + wrapped.dots[37].x) / 2;
    EXPECT_GT(std::count_if(wrapped.segments.begin(), wrapped.segments.end(),
                            [between](const DrawnSegment& s) { return s.x1 == between && s.x2 == between; }),
              3)
        << "a dashed line between № 37 and № 38";
}

// A file's norms are lines across the thickness panel, named beside the frame and within the
// axis even when no result comes near them; a result under the rejection thickness has the
// larger mark; the velocity panel knows nothing of them.
TEST(FileChartNorms, NominalAndRejectionLinesAndTheResultsUnderIt) {
    gauge::DecodedFile file;
    file.results = {T(40), T(42), V(5920), T(37), T(41)};  // 4.0 4.2 … 3.7 4.1 mm
    const gauge::FileNorm norm{"Днище", 600, 380};
    const FileChart chart = ChartOf(file, &norm);
    RecordingCanvas canvas;
    DrawFileChart(canvas, {100, 200, 3000, 2400}, chart);
    const DrawnText* nominal = canvas.Find("ном. 6.0");
    const DrawnText* rejection = canvas.Find("отбр. 3.8");
    ASSERT_NE(nominal, nullptr);
    ASSERT_NE(rejection, nullptr);
    EXPECT_LT(nominal->y, rejection->y) << "the nominal above";
    std::vector<int> lines;  // the heights of the norms' lines, across the frame
    for (const DrawnSegment& s : canvas.segments) {
        if (s.width == 2 && s.y1 == s.y2) lines.push_back(s.y1);
    }
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(canvas.dots.size(), 5u);  // four thicknesses, one velocity
    // 6.0 mm above every result, 3.8 mm between 3.7 and 4.0.
    EXPECT_LT(lines[0], canvas.dots[1].y);
    EXPECT_GT(lines[1], canvas.dots[0].y);
    EXPECT_LT(lines[1], canvas.dots[2].y);
    const int size = canvas.dots[0].size;
    EXPECT_EQ(canvas.dots[2].size, 2 * size) << "3.7 mm is under 3.8";
    EXPECT_EQ(canvas.emphasised, std::vector<std::size_t>{2}) << "red on a screen";
    for (const std::size_t i : {0u, 1u, 3u, 4u}) EXPECT_EQ(canvas.dots[i].size, size) << i;
    EXPECT_EQ(std::count_if(canvas.texts.begin(), canvas.texts.end(), [](const DrawnText& t) { return t.text.starts_with("ном."); }),
              1)
        << "on the thickness panel alone";

    RecordingCanvas plain;
    DrawFileChart(plain, {100, 200, 3000, 2400}, ChartOf(file));
    EXPECT_EQ(plain.Find("ном. 6.0"), nullptr);
    EXPECT_TRUE(std::none_of(plain.segments.begin(), plain.segments.end(), [](const DrawnSegment& s) { return s.width == 2; }));
}

// With the object's scheme placing the file's points, the drawing stands beside the panels, each
// point's marker of its verdict by the file's norm; the panels keep to the left, nothing drawn
// across the two. Without a place for any point, the chart as ever.
TEST(FileChartNorms, TheObjectsDrawingWithThePointsStandsBesideThePanels) {
    gauge::DecodedFile file;
    file.results = {T(40), T(37), T(41)};
    gauge::ObjectNorms norms;
    norms.files[0] = {"Днище", 600, 380};
    norms.schemes.push_back({});
    norms.schemes[0].points.files[0] = {{"1", "", 0, 0}, {"2", "", 1000, 1000}, {"3"}};
    FileChart chart = ChartOf(file, &norms.files[0]);
    chart.scheme = SchemeDrawingOf(file, norms, {});
    ASSERT_TRUE(chart.scheme);
    EXPECT_EQ(chart.scheme->markers, (std::vector<SchemeMarker>{{"1", 0, 0, MarkerState::Fit}, {"2", 1000, 1000, MarkerState::Unfit}}));
    RecordingCanvas canvas;
    DrawFileChart(canvas, {100, 200, 3000, 2400}, chart);
    const int split = 100 + 3000 * 3 / 5;
    // The two markers and the legend's two kinds first, right of the split; then the panel's
    // three results left of it.
    ASSERT_EQ(canvas.dots.size(), 7u);
    for (std::size_t i = 2; i < 4; ++i) EXPECT_GT(canvas.dots[i].x, split) << i;
    EXPECT_GT(canvas.dots[0].x, split);
    EXPECT_GT(canvas.dots[1].x, canvas.dots[0].x);
    EXPECT_GT(canvas.dots[1].y, canvas.dots[0].y);
    EXPECT_EQ(canvas.emphasised.front(), 1u) << "point 2 under the rejection thickness, red";
    for (std::size_t i = 4; i < 7; ++i) EXPECT_LT(canvas.dots[i].x, split) << i;
    const DrawnText* nominal = canvas.Find("ном. 6.0");
    ASSERT_NE(nominal, nullptr);
    EXPECT_LT(nominal->x, split);
    norms.schemes[0].points.files[0] = {{"1"}, {"2"}};
    EXPECT_FALSE(SchemeDrawingOf(file, norms, {})) << "no point has a place";
}

// With the gauge's error, a result at the rejection thickness or less than the error above it
// has a mark of its own; one under the rejection thickness never has. On paper, a page whose
// picture bears the mark explains it under the picture; without an error nothing changes.
TEST(FileChartNorms, TheBandWithinTheErrorAboveTheRejectionHasAMarkOfItsOwn) {
    gauge::DecodedFile file;
    file.settings.resolutionHundredths = true;
    // 9.49, 9.50, 9.69, 9.70 mm, in hundredths.
    file.results = {{ValueKind::vkThicknessHundredths, 949}, {ValueKind::vkThicknessHundredths, 950},
                    {ValueKind::vkThicknessHundredths, 969}, {ValueKind::vkThicknessHundredths, 970}};
    gauge::FileNorm norm{"Днище", 1200, 950};
    norm.error = 20;
    RecordingCanvas canvas;
    DrawFileChart(canvas, {100, 200, 3000, 2400}, ChartOf(file, &norm));
    ASSERT_EQ(canvas.dots.size(), 4u);
    EXPECT_EQ(canvas.emphasised, std::vector<std::size_t>{0}) << "9.49 under the rejection thickness";
    EXPECT_EQ(canvas.cautioned, (std::vector<std::size_t>{1, 2})) << "9.50 and 9.69 within the error";

    const gauge::FileNorm without{"Днище", 1200, 950};
    RecordingCanvas plain;
    DrawFileChart(plain, {100, 200, 3000, 2400}, ChartOf(file, &without));
    EXPECT_TRUE(plain.cautioned.empty());

    // On paper: the mark explained under the picture, within the page.
    gauge::ReadOut read;
    read.firstFile = read.lastFile = 4;
    read.image = testing::ImageBuilder::OneFile().Results(0, ValueKind::vkThicknessHundredths, {945, 965}).bytes();
    PrintInputs inputs;
    inputs.description = "Котёл-1";
    inputs.norms = gauge::ObjectNorms{};
    inputs.norms->files[4] = norm;
    const std::string legend = "— в пределах погрешности от отбраковочной толщины (менее 0.2 мм выше неё)";
    RecordingCanvas page;
    ASSERT_EQ(PrintChartPages(page, read, inputs), 1);
    ASSERT_EQ(page.cautioned.size(), 2u) << "the 9.65 mm result and the legend's mark";
    const DrawnText* said = page.Find(legend);
    ASSERT_NE(said, nullptr) << [&] { std::string all; for (const DrawnText& t : page.texts) all += t.text + "\n"; return all; }();
    for (const DrawnDot& d : page.dots) EXPECT_LT(d.y, said->y + 100) << "the marks above or beside the legend";
    inputs.norms->files[4].error = 10;  // 9.65 is no longer within 0.10 of 9.50
    RecordingCanvas none;
    ASSERT_EQ(PrintChartPages(none, read, inputs), 1);
    EXPECT_TRUE(none.cautioned.empty());
    EXPECT_EQ(none.Find("— в пределах погрешности от отбраковочной толщины (менее 0.1 мм выше неё)"), nullptr);
}

// One page of pictures per file with results, each headed and signed as a report's page.
TEST(FileChartPages, OnePageOfPicturesPerFileWithResults) {
    gauge::ReadOut read;
    read.firstFile = 0;
    read.lastFile = 9;
    read.image.assign(gauge::kAllFilesSize, 0);
    // File 2 holds two thickness results, file 7 one velocity; the rest nothing.
    const auto put = [&read](int file, std::initializer_list<std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), read.image.begin() + file * 256);
    };
    put(2, {4, 0x00, 45, 0x00, 47});
    put(7, {2, 0x97, 0x0C});  // velocity (kind 2) 5900 m/s: 0x8000 | 5900
    read.header = {"Резервуар РВС-5000", "Иванов И.И.", "1024", ""};
    PrintInputs inputs;
    inputs.description = "Резервуар РВС-5000";
    inputs.operatorName = "Иванов И.И.";
    inputs.dateTime = "12.12.2026, 10:00:00";
    RecordingCanvas canvas;
    EXPECT_EQ(PrintChartPages(canvas, read, inputs), 2);
    EXPECT_EQ(canvas.PageNumber(), 3);
    EXPECT_EQ(canvas.Get(" Номер файла памяти : 2").page, 2);
    EXPECT_EQ(canvas.Get(" Номер файла памяти : 7").page, 3);
    // Each page traced as the report's are: the title, the gauge, the date, the operator and
    // its number, numbered on from the report's page.
    for (const int page : {2, 3}) {
        SCOPED_TRACE(page);
        const auto onPage = [&canvas, page](const std::string& text) {
            return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                               [&](const DrawnText& t) { return t.page == page && t.text == text; });
        };
        EXPECT_TRUE(onPage("Резервуар РВС-5000"));
        EXPECT_TRUE(onPage(" Прибор:  ОРВЕН-К5 № 1024"));
        EXPECT_TRUE(onPage("Дата и время: 12.12.2026, 10:00:00"));
        EXPECT_TRUE(onPage("Оператор ______________ / Иванов И.И."));
        EXPECT_TRUE(onPage("стр. " + std::to_string(page)));
        // The picture stays above the signature block.
        const DrawnText* date = nullptr;
        for (const DrawnText& t : canvas.texts) {
            if (t.page == page && t.text.rfind("Дата и время", 0) == 0) date = &t;
        }
        ASSERT_NE(date, nullptr);
        for (const DrawnDot& d : canvas.dots) {
            if (d.page == page) {
                EXPECT_LT(d.y, date->y);
            }
        }
    }
    EXPECT_EQ(std::count_if(canvas.dots.begin(), canvas.dots.end(), [](const DrawnDot& d) { return d.page == 2; }), 2);

    // With the object's norms, each page names its file's element as the report does.
    gauge::ObjectNorms norms;
    norms.object = "Резервуар РВС-5000";
    norms.files[2] = {"Обечайка 1", 1200, 950};
    inputs.norms = norms;
    RecordingCanvas named;
    EXPECT_EQ(PrintChartPages(named, read, inputs), 2);
    EXPECT_EQ(named.Get(" Номер файла памяти : 2 — Обечайка 1").page, 2);
    EXPECT_EQ(named.Get(" Номер файла памяти : 7").page, 3) << "no element for file 7";
    EXPECT_EQ(std::count_if(canvas.dots.begin(), canvas.dots.end(), [](const DrawnDot& d) { return d.page == 3; }), 1);
}

}  // namespace
}  // namespace ork::output
