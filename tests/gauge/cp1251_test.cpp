/*
 * Checks CP1251 conversion both ways, plus the UTF-8 helpers. Decoding keeps every byte distinct,
 * while encoding puts question marks for what the code page lacks, so only a round trip begun from
 * bytes must return its input.
 */
#include "gauge/cp1251.h"

#include <gtest/gtest.h>

#include "gauge/utf8.h"

namespace ork::text {
namespace {

TEST(Cp1251, EveryByteStringSurvivesDecodeAndEncode) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = DecodeCp1251(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    // Byte 0x98, unassigned in the code page, must still give one character of its own.
    EXPECT_EQ(CharCount(utf8), 256u);
    EXPECT_EQ(EncodeCp1251(utf8), all);
}

TEST(Cp1251, MapsTheCharactersOfTheReport) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    // A literal is split where a digit follows a hex escape, which would otherwise swallow it:
    // "\xCA5" is one escape.
    const Case cases[] = {
        {"ОРВЕН-К5", "\xCE\xD0\xC2\xC5\xCD-\xCA" "5"},
        {"сохранённых", "\xF1\xEE\xF5\xF0\xE0\xED\xB8\xED\xED\xFB\xF5"},
        {"№ 12", "\xB9 12"},
        {"Ёё", "\xA8\xB8"},
        {"«—»", "\xAB\x97\xBB"},
        {"€ µ", "\x88 \xB5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeCp1251(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(DecodeCp1251(c.bytes), c.utf8) << c.utf8;
    }
}

TEST(Cp1251, WhatItCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(EncodeCp1251("a→b"), "a?b");              // a character outside the code page
    EXPECT_EQ(EncodeCp1251("日本"), "??");              // one mark per character, not per byte
    // 0xC3 opens a two-byte sequence, but "y" cannot continue it and so survives.
    EXPECT_EQ(EncodeCp1251("x\xFF\xC3y"), "x??y");      // malformed UTF-8: one mark per byte
    EXPECT_EQ(EncodeCp1251("\xE2\x82"), "??");          // a sequence cut short
    EXPECT_EQ(EncodeCp1251("\xC0\xAF"), "??");          // an overlong form
}

TEST(Utf8, CountsAndCutsByCharacters) {
    EXPECT_EQ(CharCount(""), 0u);
    EXPECT_EQ(CharCount("Дата"), 4u);
    // The stray byte counts as one character: a, 0xFF, b make 3.
    EXPECT_EQ(CharCount("a\xFF" "b"), 3u);
    EXPECT_EQ(FirstChars("Дата и время", 4), "Дата");
    EXPECT_EQ(FirstChars("ab", 5), "ab");
    EXPECT_FALSE(IsValidUtf8("\xD0"));
    EXPECT_TRUE(IsValidUtf8("мм 😀"));
}

}  // namespace
}  // namespace ork::text
