// Windows-1251, the code page of the gauge's firmware name, the results file and "ork.ini".
// Built in because the Windows builds of Qt may come without the ICU code pages.
#pragma once

#include <string>
#include <string_view>

namespace ork::text {

// Every byte has a character: 0x98, which Windows leaves unassigned, stands for U+0098, so
// decoding and encoding again gives back any byte string unchanged.
std::string DecodeCp1251(std::string_view bytes);

// A character that Windows-1251 cannot hold, and a malformed UTF-8 byte, become "?".
std::string EncodeCp1251(std::string_view utf8);

// The Windows-1251 byte of one character, or '?' when the code page has none.
char EncodeCp1251Char(char32_t codePoint);

}  // namespace ork::text
