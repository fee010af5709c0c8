// The order a person expects of texts in a list: letters alphabetically whatever their case,
// "ё" with "е", and a run of digits by its number, so that device "998" comes before "1024"
// and "Бак 2" before "Бак 10".
#pragma once

#include <string>
#include <string_view>

namespace ork::text {

// The text as the order compares it: folded to small letters, "ё" as "е".
std::string OrderKey(std::string_view text);

// Whether key `a` comes before key `b`: byte by byte, but a run of digits against a run of
// digits by their numbers (leading zeros aside).
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace ork::text
