// The statistics of one memory file's results, as the report states them: thickness in
// hundredths of a millimetre and velocity in m/s, each with its count, mean, minimum and
// maximum, and the texts of those figures with the report's rounding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "gauge/memory_file.h"

namespace ork::gauge {

struct QuantityStats {
    std::int32_t count = 0;
    std::int32_t sum = 0;
    std::int32_t min = std::numeric_limits<std::int32_t>::max();
    std::int32_t max = std::numeric_limits<std::int32_t>::min();

    void Take(std::int32_t value) {
        ++count;
        sum += value;
        min = std::min(min, value);
        max = std::max(max, value);
    }
};

struct FileStatistics {
    QuantityStats thickness;  // hundredths of a millimetre
    QuantityStats velocity;   // m/s

    void Take(MeasurementWord word);
};

FileStatistics StatisticsOf(std::span<const MeasurementWord> results);

// The figures as the report writes them, with a full stop: the thickness mean in mm to three
// places, its minimum and maximum to two; the velocity mean to whole m/s, its extremes as
// they are. Meaningful only when the quantity's count is above 0.
std::string ThicknessMeanText(const QuantityStats& thickness);
std::string ThicknessMinText(const QuantityStats& thickness);
std::string ThicknessMaxText(const QuantityStats& thickness);
std::string VelocityMeanText(const QuantityStats& velocity);
std::string VelocityMinText(const QuantityStats& velocity);
std::string VelocityMaxText(const QuantityStats& velocity);

}  // namespace ork::gauge
