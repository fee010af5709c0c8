/*
 * Folds a file's result words into running totals, then turns those totals into report text.
 * StatisticsOf feeds each word to FileStatistics::Take, which picks the quantity by the word's
 * kind. Means are worked out only when their text is asked for.
 */
#include "gauge/file_statistics.h"

#include "gauge/number_format.h"

namespace ork::gauge {

namespace {

std::string Decimal(std::int32_t value) {
    std::string text;
    text::AppendDecimal(text, value);
    return text;
}

}  // namespace

void FileStatistics::Take(MeasurementWord word) {
    switch (word.kind) {
        // Tenths become hundredths so both thickness kinds share one sum: 123 (12.3 mm) is taken
        // as 1230.
        case ValueKind::vkThicknessTenths: thickness.Take(word.value * 10); break;
        case ValueKind::vkThicknessHundredths: thickness.Take(word.value); break;
        case ValueKind::vkVelocity: velocity.Take(word.value); break;
        case ValueKind::vkNone: break;
    }
}

FileStatistics StatisticsOf(std::span<const MeasurementWord> results) {
    FileStatistics statistics;
    for (const MeasurementWord word : results) statistics.Take(word);
    return statistics;
}

// The mean is taken in double and shown as the single-precision value it is stored in.
std::string ThicknessMeanText(const QuantityStats& t) {
    // Multiplying the count by 100.0 turns hundredths into mm within the one division: a sum of
    // 2469 over 2 results gives 12.345.
    return text::FixedText(static_cast<float>(static_cast<double>(t.sum) / (t.count * 100.0)), 3);
}
std::string ThicknessMinText(const QuantityStats& t) { return text::FixedText(static_cast<float>(t.min * 0.01), 2); }
std::string ThicknessMaxText(const QuantityStats& t) { return text::FixedText(static_cast<float>(t.max * 0.01), 2); }
std::string VelocityMeanText(const QuantityStats& v) {
    return text::FixedText(static_cast<float>(static_cast<double>(v.sum) / v.count), 0);
}
std::string VelocityMinText(const QuantityStats& v) { return Decimal(v.min); }
std::string VelocityMaxText(const QuantityStats& v) { return Decimal(v.max); }

}  // namespace ork::gauge
