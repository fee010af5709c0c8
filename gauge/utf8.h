// UTF-8 is the program's internal text form; the gauge and the files speak Windows-1251.
// Every length the report counts is a count of characters, so the helpers here count code
// points, never bytes. A byte that does not start a valid sequence counts as one character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ork::text {

inline constexpr char32_t kInvalidCodePoint = 0xFFFD;

struct DecodedChar {
    char32_t codePoint;  // kInvalidCodePoint for a malformed byte
    std::size_t length;  // bytes taken from the input, at least 1
};

// Decodes the character that starts at `pos` (pos < text.size()).
DecodedChar DecodeAt(std::string_view text, std::size_t pos);

void AppendCodePoint(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);
// The text with each byte that starts no valid sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

std::size_t CharCount(std::string_view text);

// The first `count` characters of `text` (all of it when it is shorter).
std::string_view FirstChars(std::string_view text, std::size_t count);

// The text as a search compares it: Latin and Cyrillic capitals made small, "ё" read as "е".
std::string FoldCase(std::string_view text);

}  // namespace ork::text
