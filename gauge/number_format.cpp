#include "gauge/number_format.h"

#include <array>
#include <charconv>

namespace ork::text {

namespace {

template <typename... Args>
void AppendChars(std::string& out, Args... args) {
    // Wide enough for any float with three decimals and any 64-bit integer.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), args...);
    if (result.ec == std::errc{}) out.append(buffer.data(), result.ptr);
}

}  // namespace

void AppendDecimal(std::string& out, std::int64_t value) { AppendChars(out, value); }

void AppendTwoDigits(std::string& out, std::int64_t value) {
    if (value >= 0 && value < 10) out += '0';
    AppendChars(out, value);
}

void AppendHex(std::string& out, std::uint32_t value) {
    const std::size_t start = out.size();
    AppendChars(out, value, 16);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (out[i] >= 'a' && out[i] <= 'f') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
}

void AppendFixed(std::string& out, float value, int decimals) {
    // Widening to double is exact, so the rounding sees the single-precision value itself.
    AppendChars(out, static_cast<double>(value), std::chars_format::fixed, decimals);
}

std::string FixedText(double value, int decimals) {
    // Rounded from the value given: a caller that means single precision (the report's
    // statistics) gives a float, which widens to double exactly.
    std::string text;
    AppendChars(text, value, std::chars_format::fixed, decimals);
    return text;
}

}  // namespace ork::text
