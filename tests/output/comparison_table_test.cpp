// The comparison's table at the bounds of its verdict and across the calendar: a point at the
// rejection thickness is not below it, and the next inspection's date is written day first,
// whatever the month's end or the year's turn.
#include "output/comparison_csv.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gauge/comparison_report.h"
#include "tests/support/comparison_fixture.h"

namespace ork::output {
namespace {

// The table's cells, row by row (no field of this table holds the separator or a quote).
std::vector<std::vector<std::string>> Cells(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = csv.find("\r\n") + 2;  // past the header
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        std::vector<std::string> row;
        for (std::size_t field = at; field <= end;) {
            const std::size_t next = std::min(csv.find(';', field), end);
            row.push_back(csv.substr(field, next - field));
            field = next + 1;
        }
        rows.push_back(std::move(row));
        at = end + 2;
    }
    return rows;
}

TEST(ComparisonTable, APointAtTheRejectionThicknessIsNotBelowIt) {
    const gauge::ReadComparison comparison = testing::PointsAroundTheRejection();
    const auto rows = Cells(ComparisonCsv(comparison, {';', '.', false}));
    ASSERT_EQ(rows.size(), 5u);  // the least, the mean, three points
    const std::vector<std::string> expected = {"да", "", "да", "нет", "нет"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 15u);
        EXPECT_EQ(rows[i][14], expected[i]) << rows[i][6] << " " << rows[i][8];
    }
}

// A point without a thickness in one read keeps its row, saying so, with what the other holds.
TEST(ComparisonTable, APointWithoutAValueKeepsItsRow) {
    gauge::ReadOut a = testing::HundredthsRead({1000}, {2025, 6, 1, 10, 0, 0});
    a.image = testing::ImageBuilder::OneFile().Written(0, 6).Result(0, 0, 0x03, 0xE8).Result(0, 1, 0xC0, 0).Result(0, 2, 0x03, 0xE8).bytes();
    const gauge::ReadOut b = testing::HundredthsRead({950, 940, 930}, {2026, 6, 1, 10, 0, 0});
    const auto rows = Cells(ComparisonCsv(gauge::CompareKeptReads(a, 1, b, 2, std::nullopt), {';', '.', false}));
    ASSERT_EQ(rows.size(), 5u);  // the least, the mean, three points
    EXPECT_EQ((std::vector<std::string>{rows[3][6], rows[3][7], rows[3][8], rows[3][9]}),
              (std::vector<std::string>{"2", "нет значения толщины", "9.40", ""}));
    EXPECT_EQ(rows[2][6], "1");
    EXPECT_EQ(rows[4][6], "3");
}

TEST(ComparisonTable, TheNextInspectionIsWrittenDayFirstAcrossTheCalendar) {
    for (const std::array<int, 3>& date : testing::kCalendarDates) {
        const std::string text = testing::DateString(date);
        SCOPED_TRACE(text);
        const gauge::ReadComparison comparison = testing::WithNextInspection(date);
        const auto rows = Cells(ComparisonCsv(comparison, {';', '.', false}));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0][13], text);
        gauge::TextLineList lines;
        gauge::WriteComparison(comparison, lines);
        bool said = false;
        for (const std::string& line : lines.Lines()) said = said || line == " Следующее обследование: " + text;
        EXPECT_TRUE(said);
    }
}

}  // namespace
}  // namespace ork::output
