#include "gauge/point_scheme.h"

#include <algorithm>

#include "gauge/norms.h"

namespace ork::gauge {

bool PointScheme::empty() const {
    return std::ranges::all_of(files, [](const std::vector<SchemePoint>& points) { return points.empty(); });
}

PointMapping MapResults(const std::vector<SchemePoint>& points, const std::vector<MeasurementWord>& results,
                        bool overflowed) {
    PointMapping mapping;
    if (overflowed) {
        mapping.mapped = false;
        return mapping;
    }
    const std::size_t count = std::max(points.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        PointReading reading;
        reading.point = i < points.size() ? static_cast<int>(i) : -1;
        if (i >= results.size()) {
            reading.state = PointReading::State::Missing;
            mapping.missing.push_back(points[i].name);
            mapping.readings.push_back(reading);
            continue;
        }
        reading.result = static_cast<int>(i) + 1;
        const MeasurementWord word = results[i];
        if (word.kind == ValueKind::vkThicknessTenths || word.kind == ValueKind::vkThicknessHundredths) {
            reading.hundredths = word.kind == ValueKind::vkThicknessTenths ? word.value * 10 : word.value;
        }
        if (i >= points.size()) {
            reading.state = PointReading::State::OutOfScheme;
            mapping.outOfScheme.push_back(reading.result);
        } else {
            reading.state = reading.hundredths ? PointReading::State::Measured : PointReading::State::NotMeasured;
        }
        mapping.readings.push_back(reading);
    }
    return mapping;
}

PointPairs PairPoints(const std::vector<SchemePoint>& older, const std::vector<SchemePoint>& newer) {
    PointPairs pairs;
    std::vector<bool> taken(older.size(), false);
    for (std::size_t b = 0; b < newer.size(); ++b) {
        const std::string key = ObjectKey(newer[b].name);
        std::size_t a = 0;
        while (a < older.size() && (taken[a] || ObjectKey(older[a].name) != key)) ++a;
        if (a < older.size()) {
            taken[a] = true;
            pairs.paired.emplace_back(static_cast<int>(a), static_cast<int>(b));
        } else {
            pairs.added.push_back(newer[b].name);
        }
    }
    for (std::size_t a = 0; a < older.size(); ++a) {
        if (!taken[a]) pairs.removed.push_back(older[a].name);
    }
    return pairs;
}

}  // namespace ork::gauge
