// The day of the calendar from which a version of an object's norms or scheme applies.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ork::gauge {

// A day of the calendar: the day from which a version of the norms applies ("действуют с").
struct NormsDay {
    int year = 0;
    int month = 0;
    int day = 0;

    auto operator<=>(const NormsDay&) const = default;
};
// "01.06.2026"
std::string NormsDayText(const NormsDay& day);
// A day typed as "ДД.ММ.ГГГГ" (blanks around it), a day of the calendar; nothing otherwise.
std::optional<NormsDay> ParseNormsDay(std::string_view text);

}  // namespace ork::gauge
