/*
 * Pins the exact text MeasurementToText gives for each kind of value: tenths, hundredths or a
 * whole velocity, with a zero kept before the point and the decimals padded. Values run up to
 * 16383, the largest fourteen bits hold, and a second test bounds the length.
 */
#include "gauge/measurement_text.h"

#include <gtest/gtest.h>

#include "gauge/utf8.h"

namespace ork::gauge {
namespace {

struct TextCase {
    ValueKind kind;
    std::uint16_t value;
    const char* text;
};

TEST(MeasurementToText, WritesEachKindWithItsPointAndUnit) {
    const TextCase cases[] = {
        {ValueKind::vkThicknessTenths, 0, "0.0 мм"},
        {ValueKind::vkThicknessTenths, 7, "0.7 мм"},
        {ValueKind::vkThicknessTenths, 123, "12.3 мм"},
        {ValueKind::vkThicknessTenths, 16383, "1638.3 мм"},
        {ValueKind::vkThicknessHundredths, 0, "0.00 мм"},
        {ValueKind::vkThicknessHundredths, 5, "0.05 мм"},
        {ValueKind::vkThicknessHundredths, 45, "0.45 мм"},
        {ValueKind::vkThicknessHundredths, 100, "1.00 мм"},
        {ValueKind::vkThicknessHundredths, 16383, "163.83 мм"},
        {ValueKind::vkVelocity, 0, "0 м/с"},
        {ValueKind::vkVelocity, 5920, "5920 м/с"},
        {ValueKind::vkNone, 1234, kNoValueText},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(MeasurementToText(c.kind, c.value), c.text) << "kind " << int(c.kind) << ", value " << c.value;
    }
}

TEST(MeasurementToText, NoTextIsLongerThanNineCharacters) {
    // Kinds are taken by number, so one numbered 4 or higher goes untested until this bound is
    // raised.
    for (int kind = 0; kind < 4; ++kind) {
        for (int value : {0, 9, 10, 99, 100, 16383}) {
            const std::string text = MeasurementToText(static_cast<ValueKind>(kind), static_cast<std::uint16_t>(value));
            // CharCount counts characters, not bytes: "1638.3 мм" is nine characters but eleven
            // bytes in UTF-8.
            EXPECT_LE(text::CharCount(text), 9u) << text;
            EXPECT_FALSE(text.empty());
        }
    }
}

}  // namespace
}  // namespace ork::gauge
