// Numbers as the report writes them, printf-style but independent of the process locale: a
// Qt program runs under the user's locale, where printf("%.2f") may write a comma.
#pragma once

#include <cstdint>
#include <string>

namespace ork::text {

// "%d"
void AppendDecimal(std::string& out, std::int64_t value);

// "%d" with a "0" put before a one-digit number: 5 -> "05", 12 -> "12", 123 -> "123".
void AppendTwoDigits(std::string& out, std::int64_t value);

// "%X": upper-case hexadecimal without leading zeros.
void AppendHex(std::string& out, std::uint32_t value);

// "%.Nf" of a single-precision value: its exact binary value rounded to `decimals` places,
// ties to the even digit, with a full stop as the separator.
void AppendFixed(std::string& out, float value, int decimals);
// A value with `decimals` decimals, rounded from the value itself (a float given widens to
// double exactly, so its rounding is the float's).
std::string FixedText(double value, int decimals);

}  // namespace ork::text
