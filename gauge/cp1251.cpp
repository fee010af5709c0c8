/*
 * Converts text between Windows-1251 and UTF-8, one character at a time. ASCII and the main
 * Cyrillic block are worked out by arithmetic, and the bytes between them go through one table
 * that serves both directions, so decoding and encoding cannot disagree.
 */
#include "gauge/cp1251.h"

#include <array>
#include <cstdint>

#include "gauge/utf8.h"

namespace ork::text {

namespace {

// Characters of the bytes 0x80..0xBF; 0xC0..0xFF are А..я (U+0410..U+044F) in order.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char32_t kCyrillicA = 0x0410;
constexpr char32_t kCyrillicYa = 0x044F;

char32_t CharOfByte(unsigned char byte) {
    if (byte < 0x80u) return byte;
    // The 64 letters lie in the same order in both codes: 0xE0 is 0x0410 + 0x20 = U+0430.
    if (byte >= 0xC0u) return kCyrillicA + (byte - 0xC0u);
    return kUpperHalf[byte - 0x80u];
}

}  // namespace

char EncodeCp1251Char(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= kCyrillicA && cp <= kCyrillicYa) return static_cast<char>(0xC0 + (cp - kCyrillicA));
    // The place in the table gives the byte: U+0401 stands at 40, so it becomes 0x80 + 40 = 0xA8.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == cp) return static_cast<char>(0x80 + i);
    }
    return '?';
}

std::string DecodeCp1251(std::string_view bytes) {
    std::string out;
    // Cyrillic letters take two bytes in UTF-8; a few signs take three, and the string then grows
    // if needed.
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) AppendCodePoint(out, CharOfByte(static_cast<unsigned char>(byte)));
    return out;
}

std::string EncodeCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const DecodedChar c = DecodeAt(utf8, pos);
        out += EncodeCp1251Char(c.codePoint);
        pos += c.length;
    }
    return out;
}

}  // namespace ork::text
