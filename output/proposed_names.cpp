#include "output/proposed_names.h"

#include <algorithm>
#include <tuple>

#include "gauge/norms.h"

namespace ork::output {

namespace {

constexpr std::string_view kSeveralObjects = "Результаты";
constexpr std::size_t kLongestName = 120;  // bytes, before an extension

// A moment's day, the year first, for ordering.
std::tuple<int, int, int> DayOf(const gauge::LocalTime& t) { return {t.year, t.month, t.day}; }

// `name` cut to at most `limit` bytes, never inside a letter, without the dots and blanks at
// its end that Windows would drop (the file would not have the name proposed).
std::string Within(std::string name, std::size_t limit) {
    if (name.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

}  // namespace

std::string MeasurementDay(const gauge::ReadOut& read) { return gauge::DateText(gauge::MeasuredAt(read)); }

std::string FileNameOf(std::string_view text) {
    std::string name;
    bool blank = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !name.empty();
            continue;
        }
        if (blank) name += ' ';
        blank = false;
        const bool refused = byte < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        name += refused ? '_' : c;
    }
    return Within(std::move(name), kLongestName);
}

std::string ProposedName(std::span<const gauge::ReadOut* const> reads) {
    if (reads.empty()) return FileNameOf(kSeveralObjects);
    const std::string key = gauge::ObjectKey(reads.front()->header.description);
    const bool oneObject = !key.empty() && std::ranges::all_of(reads, [&key](const gauge::ReadOut* read) {
        return gauge::ObjectKey(read->header.description) == key;
    });
    gauge::LocalTime first = gauge::MeasuredAt(*reads.front());
    gauge::LocalTime last = first;
    for (const gauge::ReadOut* read : reads) {
        const gauge::LocalTime measured = gauge::MeasuredAt(*read);
        if (DayOf(measured) < DayOf(first)) first = measured;
        if (DayOf(measured) > DayOf(last)) last = measured;
    }
    const std::string days =
        DayOf(first) == DayOf(last) ? gauge::DateText(first) : gauge::DateText(first) + "–" + gauge::DateText(last);
    std::string object = oneObject ? FileNameOf(reads.front()->header.description) : std::string();
    if (object.empty()) object = kSeveralObjects;
    // The days always whole: the object's name gives way to them.
    return Within(object, kLongestName - days.size() - 1) + " " + days;
}

}  // namespace ork::output
