// An object's scheme of points: per memory file the points in the order an inspector measures
// them, each with its name ("1", "2а", "С1-С"), a place on the object ("обечайка 1, север")
// and where it stands on the object's drawing (percent of its width and height). A file's
// results are taken point by point in that order: a "метка" marks a point not measured and
// keeps the order; results past the last point are outside the scheme; points past the last
// result are missing. Nothing here reads or writes a file.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "gauge/memory_file.h"

namespace ork::gauge {

struct SchemePoint {
    std::string name{};
    std::string place{};
    std::optional<double> x{}, y{};  // percent of the drawing's width and height, from its top left

    bool operator==(const SchemePoint&) const = default;
};

struct PointScheme {
    std::array<std::vector<SchemePoint>, kMemoryFileCount> files{};

    bool empty() const;
    bool operator==(const PointScheme&) const = default;
};

// One point of a file's scheme with what the file holds for it, or one result past the scheme.
struct PointReading {
    enum class State {
        Measured,     // a thickness
        NotMeasured,  // a "метка", or a velocity: no thickness at this point
        Missing,      // the file ended before this point
        OutOfScheme,  // a result past the scheme's last point ("вне схемы")
    };
    State state = State::Missing;
    int point = -1;         // index into the file's points; -1 outside the scheme
    int result = 0;         // the result's number in the file, from 1; 0 for a missing point
    std::optional<int> hundredths{};  // the thickness, where measured
};

struct PointMapping {
    // False: the file overflowed, its results stand in memory order, not in the order
    // measured, and are not put on points (said, never guessed).
    bool mapped = true;
    std::vector<PointReading> readings{};  // the scheme's points in order, then the results past it
    std::vector<int> outOfScheme{};        // the numbers of the results past the scheme
    std::vector<std::string> missing{};    // the names of the points the file did not reach
};

PointMapping MapResults(const std::vector<SchemePoint>& points, const std::vector<MeasurementWord>& results,
                        bool overflowed = false);

// Two reads' points paired by name (compared as objects' names are: without regard to case,
// "ё", or blanks), so that a point's loss and rate are always of the same place: each pair
// the older's and the newer's index, in the newer's order; the points only one of them has,
// named as added or removed.
struct PointPairs {
    std::vector<std::pair<int, int>> paired{};
    std::vector<std::string> added{};    // in the newer scheme alone
    std::vector<std::string> removed{};  // in the older scheme alone
};
PointPairs PairPoints(const std::vector<SchemePoint>& older, const std::vector<SchemePoint>& newer);

// The words a mapping's states are said with.
inline constexpr const char* kNotMeasuredWord = "не измерена";
inline constexpr const char* kOutOfSchemeWord = "вне схемы";

}  // namespace ork::gauge
