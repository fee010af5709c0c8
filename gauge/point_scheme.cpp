/*
 * Checks, normalises and applies the ordered lists of points that belong to each memory file.
 * Typed positions become tenths of a percent, points are checked singly and then as a list, and
 * names and places lose their outer blanks. MapResults then joins a file's results to its points
 * purely by index, and PointSuffix and SchemeLines turn that mapping into report text. PairPoints
 * works differently: it matches two schemes by name key, so reordering points between reads does
 * not break a pair. The functions share no state; faults come back as text, with an empty string
 * or nullopt for none.
 */
#include "gauge/point_scheme.h"

#include <algorithm>

#include "gauge/norms.h"
#include "gauge/utf8.h"

namespace ork::gauge {

bool PointScheme::empty() const {
    return std::ranges::all_of(files, [](const std::vector<SchemePoint>& points) { return points.empty(); });
}

namespace {

// Why a typed text cannot be a point's: empty when it can.
std::string TextWhy(std::string_view text, std::size_t longest, bool required) {
    // The first fault found is the one reported. Encoding is tested before the length, so that
    // characters are counted only in valid UTF-8.
    if (!text::IsValidUtf8(text)) return "текст не в кодировке UTF-8";
    if (text.find_first_of("\t\r\n") != std::string_view::npos) return "текст должен быть в одну строку";
    if (text::CharCount(text) > longest) return "длиннее " + std::to_string(longest) + " знаков";
    // Tests the comparison key rather than the raw text, so a name that leaves nothing to compare
    // by counts as not given.
    if (required && ObjectKey(text).empty()) return "не указано";
    // A table's text starting so is taken for a formula's escape when read back.
    if (text.starts_with('\'')) return "не может начинаться с апострофа";
    return {};
}

}  // namespace

std::optional<PointFault> PointFaultOf(const SchemePoint& point) {
    if (std::string why = TextWhy(point.name, kLongestPointName, true); !why.empty()) return PointFault{PointField::Name, why};
    if (std::string why = TextWhy(point.place, kLongestPointPlace, false); !why.empty()) {
        return PointFault{PointField::Place, why};
    }
    // An absent coordinate is not outside: a point may have no position at all.
    const auto outside = [](const std::optional<int>& at) { return at && (*at < 0 || *at > kMostPosition); };
    if (outside(point.x)) return PointFault{PointField::X, "положение вне рисунка (от 0 до 100 %)"};
    if (outside(point.y)) return PointFault{PointField::Y, "положение вне рисунка (от 0 до 100 %)"};
    // Half a position is blamed on the missing coordinate: with x given and y absent, the fault is
    // on Y.
    if (point.x.has_value() != point.y.has_value()) {
        return PointFault{point.x ? PointField::Y : PointField::X, "положение задаётся обеими координатами"};
    }
    return std::nullopt;
}

std::string FilePointsFault(const std::vector<SchemePoint>& points) {
    // Checked first, which also bounds the pairwise comparison below: 1000 points make at most
    // 499500 pairs.
    if (points.size() > kMostPointsInFile) return "больше " + std::to_string(kMostPointsInFile) + " точек в файле";
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (ObjectKey(points[i].name) == ObjectKey(points[j].name)) return "точка «" + points[i].name + "» названа дважды";
        }
    }
    return {};
}

PointScheme Tidied(PointScheme scheme) {
    const auto trim = [](std::string& text) {
        // On a text of blanks alone the search gives npos, so this erases everything; the next
        // line then finds npos too, and npos + 1 wraps to 0, which is harmless on an empty string.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
    };
    for (std::vector<SchemePoint>& points : scheme.files) {
        for (SchemePoint& point : points) {
            trim(point.name);
            trim(point.place);
        }
    }
    return scheme;
}

std::optional<int> ParsePosition(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Either separator is taken. Without one, mark is npos and whole becomes the entire text.
    const std::size_t mark = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, mark);
    const std::string_view tenth = mark == std::string_view::npos ? std::string_view{} : text.substr(mark + 1);
    const auto digits = [](std::string_view d) { return d.find_first_not_of("0123456789") == std::string_view::npos; };
    // The three-digit limit, with the digits check, means std::stoi below can neither overflow nor
    // throw.
    if (whole.empty() || whole.size() > 3 || !digits(whole)) return std::nullopt;
    // A separator needs exactly one digit after it, so "12," and "12,55" are both refused.
    if (mark != std::string_view::npos && (tenth.size() != 1 || !digits(tenth))) return std::nullopt;
    // "12,5" gives 12 * 10 + 5 = 125; "100,1" gives 1001, which the limit below refuses.
    const int tenths = std::stoi(std::string(whole)) * 10 + (tenth.empty() ? 0 : tenth[0] - '0');
    if (tenths > kMostPosition) return std::nullopt;
    return tenths;
}

std::string PositionText(int tenths) {
    // Expects tenths of zero or more. A zero tenth is dropped with its separator: 1000 gives
    // "100", 3 gives "0.3".
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : std::string());
}

PointMapping MapResults(const std::vector<SchemePoint>& points, const std::vector<MeasurementWord>& results,
                        bool overflowed) {
    PointMapping mapping;
    if (overflowed) {
        mapping.mapped = false;
        return mapping;
    }
    // Going to the longer list covers both leftovers. With 3 points and 5 results, readings 0 to 2
    // stand on points and results 4 and 5 are out of the scheme; with 5 points and 3 results, the
    // last two points are missing.
    const std::size_t count = std::max(points.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        PointReading reading;
        reading.point = i < points.size() ? static_cast<int>(i) : -1;
        if (i >= results.size()) {
            reading.state = PointReading::State::Missing;
            // Safe to index: count is the larger size, so an i past the results is still within
            // the points.
            mapping.missing.push_back(points[i].name);
            mapping.readings.push_back(reading);
            continue;
        }
        reading.result = static_cast<int>(i) + 1;
        const MeasurementWord word = results[i];
        if (word.kind == ValueKind::vkThicknessTenths || word.kind == ValueKind::vkThicknessHundredths) {
            // Both thickness units are brought to hundredths: 125 tenths become 1250. Other kinds
            // leave the value empty, which is what makes a point NotMeasured below.
            reading.hundredths = word.kind == ValueKind::vkThicknessTenths ? word.value * 10 : word.value;
        }
        if (i >= points.size()) {
            reading.state = PointReading::State::OutOfScheme;
            mapping.outOfScheme.push_back(reading.result);
        } else {
            reading.state = reading.hundredths ? PointReading::State::Measured : PointReading::State::NotMeasured;
        }
        mapping.readings.push_back(reading);
    }
    return mapping;
}

std::string PointSuffix(const PointReading& reading, const std::vector<SchemePoint>& points, ValueKind kind) {
    if (reading.state == PointReading::State::OutOfScheme) return std::string("  ") + kOutOfSchemeWord;
    // The index is only meaningful for the list that was mapped; one that does not fit the list
    // given yields no suffix.
    if (reading.point < 0 || static_cast<std::size_t>(reading.point) >= points.size()) return {};
    std::string suffix = "  точка " + points[static_cast<std::size_t>(reading.point)].name;
    // The words are added for vkNone alone; another kind without a thickness gets just the point's
    // name.
    if (reading.state == PointReading::State::NotMeasured && kind == ValueKind::vkNone) suffix += std::string(", ") + kNotMeasuredWord;
    return suffix;
}

std::vector<std::string> SchemeLines(const PointMapping& mapping) {
    std::vector<std::string> lines;
    if (!mapping.mapped) {
        lines.emplace_back(" Файл переполнен: результаты не отнесены к точкам схемы");
        return lines;
    }
    if (!mapping.outOfScheme.empty()) {
        std::vector<std::string> numbers;
        for (const int number : mapping.outOfScheme) numbers.push_back("№ " + std::to_string(number));
        AppendListLines(lines, " Вне схемы: ", numbers);
    }
    if (!mapping.missing.empty()) AppendListLines(lines, " Точки схемы без результата: ", mapping.missing);
    return lines;
}

PointPairs PairPoints(const std::vector<SchemePoint>& older, const std::vector<SchemePoint>& newer) {
    PointPairs pairs;
    // Each older point is used once at most, so a repeated name in the newer list goes on to the
    // next free match or is counted as added.
    std::vector<bool> taken(older.size(), false);
    for (std::size_t b = 0; b < newer.size(); ++b) {
        const std::string key = ObjectKey(newer[b].name);
        std::size_t a = 0;
        while (a < older.size() && (taken[a] || ObjectKey(older[a].name) != key)) ++a;
        if (a < older.size()) {
            taken[a] = true;
            // Older 1, 2, 3 against newer 3, 1, 4 gives the pairs (2, 0) and (0, 1), with 4 added
            // and 2 removed.
            pairs.paired.emplace_back(static_cast<int>(a), static_cast<int>(b));
        } else {
            pairs.added.push_back(newer[b].name);
        }
    }
    for (std::size_t a = 0; a < older.size(); ++a) {
        if (!taken[a]) pairs.removed.push_back(older[a].name);
    }
    return pairs;
}

}  // namespace ork::gauge
