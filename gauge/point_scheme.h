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
#include "gauge/norms_day.h"

namespace ork::gauge {

struct SchemePoint {
    std::string name{};
    std::string place{};
    // Tenths of a percent of the drawing's width and height, from its top left (0 to 1000).
    std::optional<int> x{}, y{};

    bool operator==(const SchemePoint&) const = default;
};

struct PointScheme {
    std::array<std::vector<SchemePoint>, kMemoryFileCount> files{};

    bool empty() const;
    bool operator==(const PointScheme&) const = default;
};

// A version of an object's scheme: its points, the day it applies from and when it was set (as
// the norms' versions are).
struct SchemeVersion {
    PointScheme points{};
    std::optional<NormsDay> from{};
    std::int64_t madeUtc = 0;

    bool operator==(const SchemeVersion&) const = default;
};

// Limits a scheme is held to, whoever sets it.
inline constexpr std::size_t kLongestPointName = 20;    // characters
inline constexpr std::size_t kLongestPointPlace = 100;  // characters
inline constexpr std::size_t kMostPointsInFile = 1000;  // more than a file holds results
inline constexpr int kMostPosition = 1000;               // 100.0 %

// What a scheme's point does not take, in the operator's words; empty when it stands.
enum class PointField { Name, Place, X, Y };
struct PointFault {
    PointField field = PointField::Name;
    std::string why{};
};
std::optional<PointFault> PointFaultOf(const SchemePoint& point);
// Why a file's points cannot stand together (a name given twice, compared as objects' names
// are; too many points), or empty.
std::string FilePointsFault(const std::vector<SchemePoint>& points);

// The scheme as kept: blanks at the ends of names and places dropped (a table read back drops
// them too, so that a kept scheme written out and read back is the same).
PointScheme Tidied(PointScheme scheme);

// A position as typed ("12,5", "40", "0.3"): 0 to 100 with at most one decimal, in tenths;
// nothing otherwise. And back: "12.5", "40".
std::optional<int> ParsePosition(std::string_view text);
std::string PositionText(int tenths);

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

// What a result's line of the report says after its value: "  точка 2а", "  точка 3, не
// измерена" for a "метка", "  вне схемы"; nothing for a point's velocity's own words.
std::string PointSuffix(const PointReading& reading, const std::vector<SchemePoint>& points, ValueKind kind);
// The report's lines after a file's results where its scheme has something to say: the results
// past the scheme, the points the file did not reach, a file whose results could not be put on
// points (overflowed). None when every result stands on its point.
std::vector<std::string> SchemeLines(const PointMapping& mapping);

// The words a mapping's states are said with.
inline constexpr const char* kNotMeasuredWord = "не измерена";
inline constexpr const char* kOutOfSchemeWord = "вне схемы";

}  // namespace ork::gauge
