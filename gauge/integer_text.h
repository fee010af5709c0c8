#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ork::text {

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// An integer as an operator types it into a field: blanks around it are allowed, then an
// optional sign and decimal digits ("07", "+3", " 7 "). Anything else, an empty text
// included, or a value outside 32 bits, is not an integer.
std::optional<int> ParseInteger(std::string_view text);

// "%d"
std::string IntegerText(long long value);

}  // namespace ork::text
