/*
 * Reads integers typed by an operator and writes integers as decimal text, refusing bad input by
 * an empty optional rather than an exception.
 */
#include "gauge/integer_text.h"

#include <charconv>
#include <cstdint>

namespace ork::text {

std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars takes a minus but no plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;  // "+-5"
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be reached too: from "12a" from_chars reads 12 and stops at the "a".
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string IntegerText(long long value) { return std::to_string(value); }

}  // namespace ork::text
