#include "gauge/measurement_text.h"

#include "gauge/number_format.h"

namespace ork::gauge {

namespace {

constexpr const char* kMillimetres = " мм";
constexpr const char* kMetresPerSecond = " м/с";

// The value's digits with a decimal point put before the last `decimals` of them, padded
// with zeros in front so that there is always one digit before the point.
void AppendScaled(std::string& out, std::uint16_t value, std::size_t decimals) {
    std::string digits;
    text::AppendDecimal(digits, value);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    out.append(digits, 0, digits.size() - decimals);
    out += '.';
    out.append(digits, digits.size() - decimals);
}

}  // namespace

void AppendMeasurementText(std::string& out, ValueKind kind, std::uint16_t value) {
    switch (kind) {
        case ValueKind::vkThicknessTenths:
            AppendScaled(out, value, 1);
            out += kMillimetres;
            return;
        case ValueKind::vkThicknessHundredths:
            AppendScaled(out, value, 2);
            out += kMillimetres;
            return;
        case ValueKind::vkVelocity:
            text::AppendDecimal(out, value);
            out += kMetresPerSecond;
            return;
        case ValueKind::vkNone:
            out += kNoValueText;
            return;
    }
}

std::string MeasurementToText(ValueKind kind, std::uint16_t value) {
    std::string out;
    AppendMeasurementText(out, kind, value);
    return out;
}

}  // namespace ork::gauge
