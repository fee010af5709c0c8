// The comparison as it prints: every point of a file compared point by point has its row,
// one without a thickness in either read in its place, saying so.
#include "output/comparison_print.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gauge/comparison_report.h"
#include "tests/output/recording_canvas.h"
#include "tests/support/comparison_fixture.h"
#include "tests/support/image_builder.h"

namespace ork::output {
namespace {

TEST(ComparisonPrint, APointWithoutAValueKeepsItsRowSayingSo) {
    gauge::ReadOut older = testing::HundredthsRead({}, {2025, 6, 1, 10, 0, 0});
    older.image =
        testing::ImageBuilder::OneFile().Written(0, 6).Result(0, 0, 0x44, 0xB0).Result(0, 1, 0xC0, 0).Result(0, 2, 0x43, 0xE8).bytes();  // 12.00, метка, 10.00
    // Values are hundredths: 1050 prints as 10.50, so point 2 has a thickness in this read only.
    const gauge::ReadOut newer = testing::HundredthsRead({1180, 1050, 950}, {2026, 6, 1, 10, 0, 0});
    const gauge::ReadComparison comparison = gauge::CompareKeptReads(older, 1, newer, 2, std::nullopt);
    ASSERT_EQ(comparison.files.size(), 1u);
    ASSERT_EQ(comparison.files[0].unmeasured.size(), 1u);
    RecordingCanvas canvas;
    ASSERT_GT(PrintComparisonPages(canvas, comparison, ComparisonPrintInputs(comparison)), 0);
    // Finds the height of the first matching text drawn no further right than x, or nullopt when
    // there is none.
    const auto rowOf = [&canvas](const std::string& text, int x) -> std::optional<int> {
        for (const DrawnText& t : canvas.texts) {
            if (t.text == text && t.x <= x) return t.y;
        }
        return std::nullopt;
    };
    // The words shown in place of a thickness fix the row and the right-hand limit for the checks
    // below. The assertion must precede the use of said, since an end iterator cannot be
    // dereferenced.
    const auto said = std::ranges::find(canvas.texts, std::string(gauge::kNoThickness), &DrawnText::text);
    ASSERT_NE(said, canvas.texts.end()) << "the point without a value is dropped";
    const int y = said->y;
    // Being on the row means the very same y, left of those words.
    const auto onItsRow = [&](const std::string& text) {
        return std::ranges::any_of(canvas.texts, [&](const DrawnText& t) { return t.text == text && t.y == y && t.x < said->x; });
    };
    EXPECT_TRUE(onItsRow("2")) << "its number";
    EXPECT_TRUE(onItsRow("—")) << "no value in A";
    EXPECT_TRUE(onItsRow("10.50")) << "B's value";
    const std::optional<int> first = rowOf("12.00", said->x);
    const std::optional<int> third = rowOf("10.00", said->x);
    // Stops the test here if either neighbour is missing, before the optionals are read.
    ASSERT_TRUE(first && third);
    // A smaller y is higher on the page, so the three rows must run 12.00, the point without a
    // value, 10.00.
    EXPECT_LT(*first, y) << "in its place: after point 1";
    EXPECT_GT(*third, y) << "and before point 3";
}

}  // namespace
}  // namespace ork::output
