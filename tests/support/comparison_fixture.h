// Comparisons made for the output tests: points at and around the rejection thickness, and a
// next inspection set on the calendar's hard days.
#pragma once

#include <array>
#include <cstdio>
#include <string>

#include "gauge/comparison_report.h"
#include "tests/support/image_builder.h"

namespace ork::testing {

inline gauge::ReadOut HundredthsRead(std::initializer_list<std::uint16_t> values, gauge::LocalTime time) {
    gauge::ReadOut read;
    read.image = ImageBuilder::OneFile().Results(0, gauge::ValueKind::vkThicknessHundredths, values).bytes();
    read.firstFile = read.lastFile = 2;
    read.header.description = "Котёл-1";
    read.time = time;
    return read;
}

// Three points a year apart, ending a hundredth under, at and a hundredth over the rejection
// thickness of 9.50 mm.
inline gauge::ReadComparison PointsAroundTheRejection() {
    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.files[2] = {"Обечайка 1", 1200, 950};
    return gauge::CompareKeptReads(HundredthsRead({1000, 1000, 1000}, {2025, 6, 1, 10, 0, 0}), 1,
                                   HundredthsRead({949, 950, 951}, {2026, 6, 1, 10, 0, 0}), 2, norms);
}

// Day, month, year: the ends of months, 28 and 29 February, the turn of a year, and days that
// read as another date with day and month swapped.
inline constexpr std::array<std::array<int, 3>, 9> kCalendarDates = {{
    {3, 2, 2027}, {28, 2, 2027}, {1, 3, 2027}, {29, 2, 2028}, {1, 3, 2028}, {31, 12, 2026}, {1, 1, 2027},
    {30, 4, 2027}, {12, 11, 2027},
}};

inline std::string DateString(const std::array<int, 3>& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date[0], date[1], date[2]);
    return text;
}

// A comparison whose file's next inspection falls on `date` (day, month, year).
inline gauge::ReadComparison WithNextInspection(const std::array<int, 3>& date) {
    gauge::ObjectNorms norms;
    norms.object = "Котёл-1";
    norms.files[2] = {"Обечайка 1", 1200, 800};
    gauge::ReadComparison comparison = gauge::CompareKeptReads(
        HundredthsRead({1000}, {2025, 6, 1, 10, 0, 0}), 1, HundredthsRead({950}, {2026, 6, 1, 10, 0, 0}), 2, norms);
    comparison.files.at(0).nextInspection = gauge::LocalTime{date[2], date[1], date[0], 10, 0, 0};
    return comparison;
}

}  // namespace ork::testing
