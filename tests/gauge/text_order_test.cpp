// The order of texts in a list, as a person expects it: pairs in the order they must come,
// each checked both ways round, and texts the order takes for the same.
#include "gauge/text_order.h"

#include <gtest/gtest.h>

namespace ork::text {
namespace {

bool Before(std::string_view a, std::string_view b) { return NaturalLess(OrderKey(a), OrderKey(b)); }

TEST(TextOrder, PairsComeInThePersonsOrder) {
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {
        {"998", "1024"},  // numbers by value, not by their first digit
        {"Бак 2", "Бак 10"},
        {"Бак 2, пояс 9", "Бак 2, пояс 10"},
        {"бак", "Бак 1"},  // a text before its longer self
        {"Бак", "ёмкость"},
        {"ёмкость 2", "Емкость 10"},  // "ё" as "е", whatever the case
        {"Ёлка", "Жёлоб"},
        {"A10", "b2"},
        {"Zeta", "Альфа"},  // Latin before Cyrillic
        {"1 бак", "бак"},   // digits before letters
    };
    for (const auto& [first, second] : pairs) {
        EXPECT_TRUE(Before(first, second)) << first << " before " << second;
        EXPECT_FALSE(Before(second, first)) << second << " after " << first;
    }
}

TEST(TextOrder, TheseAreTheSame) {
    const struct {
        const char* a;
        const char* b;
    } same[] = {{"Иванов", "иванов"}, {"007", "7"}, {"ёж", "ЕЖ"}, {"", ""}};
    for (const auto& [a, b] : same) {
        EXPECT_FALSE(Before(a, b)) << a << " / " << b;
        EXPECT_FALSE(Before(b, a)) << b << " / " << a;
    }
}

}  // namespace
}  // namespace ork::text
