#include "gauge/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace ork::text {
namespace {

std::string Fixed(float value, int decimals) {
    std::string out;
    AppendFixed(out, value, decimals);
    return out;
}

TEST(NumberFormat, FixedRoundsTheSinglePrecisionValueTiesToEven) {
    const struct {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {5920.5f, 0, "5920"},      // an exact tie goes to the even digit
        {5921.5f, 0, "5922"},
        {0.125f, 2, "0.12"},
        {0.375f, 2, "0.38"},
        {6.375f, 3, "6.375"},
        {0.45f, 2, "0.45"},        // 0.449999988 in single precision
        {12.3f, 2, "12.30"},
        {2.675f, 2, "2.67"},       // 2.67499995: below the tie it looks like
        {16.0278320f, 3, "16.028"},
        {0.0f, 1, "0.0"},
        {163.83f, 2, "163.83"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value;
}

// A figure computed at double precision (the comparison's rates and years) is rounded from
// itself, not from its single-precision neighbour; a float given rounds as the float.
TEST(NumberFormat, FixedTextRoundsTheValueItIsGiven) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {7.30500001, 2, "7.31"},  // as a float 7.3049998…: it would read 7.30
        {0.125000001, 2, "0.13"},
        {static_cast<float>(7.30500001), 2, "7.30"},  // the report's statistics give floats
        {2.0, 1, "2.0"},
        {-0.105000001, 2, "-0.11"},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberFormat, IntegersInTheirPrintfForms) {
    std::string out;
    AppendDecimal(out, -32768);
    out += '|';
    AppendTwoDigits(out, 5);
    out += '|';
    AppendTwoDigits(out, 0);
    out += '|';
    AppendTwoDigits(out, 12);
    out += '|';
    AppendTwoDigits(out, 123);
    out += '|';
    AppendHex(out, 0xB7E3);
    out += '|';
    AppendHex(out, 0);
    EXPECT_EQ(out, "-32768|05|00|12|123|B7E3|0");
}

// Under a locale whose decimal separator is a comma, as a Qt program on a Russian desktop
// runs, the report still writes a full stop.
TEST(NumberFormat, WritesAFullStopUnderACommaLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* locale = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if ((locale = std::setlocale(LC_ALL, name)) != nullptr) break;
    }
    if (locale == nullptr) GTEST_SKIP() << "no comma locale is installed (tools/install-deps generates ru_RU.UTF-8)";

    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    const std::string formatted = Fixed(1.5f, 2);
    std::setlocale(LC_ALL, saved.c_str());

    ASSERT_STREQ(printed, "1,50") << "the locale " << locale << " was to write a comma";
    EXPECT_EQ(formatted, "1.50");
}

}  // namespace
}  // namespace ork::text
