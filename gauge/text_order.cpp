/*
 * Compares two texts for list order by walking them in step, with digit runs taken as numbers and
 * other characters as bytes. NaturalLess knows nothing of case, so both sides must first go
 * through OrderKey.
 */
#include "gauge/text_order.h"

#include <algorithm>

#include "gauge/utf8.h"

namespace ork::text {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits from `at`, without its leading zeros; `at` moves past it.
std::string_view DigitRun(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    const std::string_view run = text.substr(start, at - start);
    // A run of zeros alone becomes empty, because min turns "not found" into the run's size; "0"
    // and "000" therefore compare equal.
    return run.substr(std::min(run.find_first_not_of('0'), run.size()));
}

}  // namespace

std::string OrderKey(std::string_view text) { return FoldCase(text); }

bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view numberA = DigitRun(a, i);
            const std::string_view numberB = DigitRun(b, j);
            // Without leading zeros the longer run is the larger number: "998" comes before "1024"
            // because 3 < 4. Nothing is converted to an integer, so long serial numbers cannot
            // overflow.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // At least one text has ended, and the one with nothing left comes first. Equal remainders
    // give false, as a strict ordering needs for sorting.
    return a.size() - i < b.size() - j;
}

}  // namespace ork::text
