// Two reads of one object compared file by file: how much wall went between them and how
// fast, how long the wall will hold to its rejection thickness, and when to look again. The
// formulas are the inspection codes' simple fixed ones:
//   interval (years)   = days between the reads / 365.25
//   rate by the least  = (least of A − least of B) / interval
//   point rate         = (A − B at the same point) / interval, where both hold as many results
//   long-term rate     = (nominal − least of B) / years from 1 July of the year in service to B
//   governing rate     = the greatest of these
//   remaining life     = (least of B − rejection thickness) / governing rate
//   next inspection    = B's date + half the remaining life
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/file_statistics.h"
#include "gauge/norms.h"
#include "gauge/read_out.h"

namespace ork::gauge {

// Days from one local time to another, with their fractions.
double DaysBetween(const LocalTime& from, const LocalTime& to);
// The date `days` whole days after `date` (its time kept).
LocalTime AddDays(const LocalTime& date, long days);

inline constexpr double kDaysAYear = 365.25;
inline constexpr int kShortIntervalDays = 30;
inline constexpr double kMostYearsReckoned = 1000;
// The words for a remaining life and a next inspection beyond reckoning, in every output.
inline constexpr std::string_view kBeyondReckoningLife = "более 1000 лет";
inline constexpr std::string_view kBeyondReckoningNext = "более чем через 500 лет";

struct PointComparison {
    // The result's number, from 1; compared by a scheme's names, the point's place in the
    // newer read's scheme, from 1, and its name.
    int number = 0;
    int a = 0, b = 0;  // hundredths of a millimetre
    double rate = 0;   // mm a year
    std::string name{};
};
// How a point is named in a table: its scheme's name, else its number.
std::string PointLabel(int number, const std::string& name);

struct FileComparison {
    int file = 0;
    double years = 0;
    bool shortInterval = false;  // under 30 days: the rates say little
    QuantityStats a, b;          // the thickness results of each read, in hundredths
    int lossOfLeast = 0;         // hundredths
    double rateByLeast = 0;      // mm a year
    bool sameCount = false;      // point by point compared
    // Both reads have a scheme for the file: its points paired by name (the points only one of
    // the schemes has named), whatever the counts of results.
    bool byName = false;
    std::vector<std::string> addedPoints, removedPoints;
    // Results past either read's scheme, not compared: their numbers in A and in B.
    std::vector<int> outOfSchemeA, outOfSchemeB;
    // Either read's file overflowed: its results stand in memory order, not in the order
    // measured, so that its points cannot be matched with the other read's.
    bool overflowed = false;
    std::vector<PointComparison> points;
    // Points compared point by point where either read holds no thickness (a "метка", or a
    // velocity): kept with what the other read holds, so that no point goes without a word.
    struct UnmeasuredPoint {
        int number = 0;
        std::optional<int> a, b;  // hundredths, where the read holds a thickness there
        std::string name{};
    };
    std::vector<UnmeasuredPoint> unmeasured;
    std::optional<PointComparison> fastestPoint;
    std::optional<double> longTermRate;  // with a year in service and a nominal
    bool serviceTooShort = false;        // in service under a year: the long-term rate not computed
    double governingRate = 0;
    bool underRejection = false;           // the least of B is under the rejection thickness already
    std::optional<double> remainingYears;  // with a rejection thickness and a governing rate above 0
    // A remaining life beyond reckoning (over kMostYearsReckoned): said as such, with no date
    // of the next inspection, which would lie past any calendar a table takes.
    bool beyondReckoning = false;
    std::optional<LocalTime> nextInspection;
};

// The files with thickness results in both reads, in order; `norms` may be empty. Where both
// reads have a scheme of points for a file (each the version in force on its day), the points
// are paired by name; else result by result where the counts are the same.
std::vector<FileComparison> CompareReads(const ReadOut& older, const ReadOut& newer, const ObjectNorms* norms,
                                         const PointScheme* olderScheme = nullptr, const PointScheme* newerScheme = nullptr);

// A file's comparison as the protocol says it, a line each, starting with a blank as the
// report's lines do; `element` names the file when given. Red is for the lines whose `alarm`
// is set: the least under the rejection thickness, a remaining life under a year.
struct ComparisonLine {
    std::string text;
    bool alarm = false;
};
std::vector<ComparisonLine> ComparisonLines(const FileComparison& comparison, const FileNorm* norm);

namespace detail {
template <class Read>
const Read& Deref(const Read& read) { return read; }
template <class Read>
const Read& Deref(const Read* read) { return *read; }
}  // namespace detail

// Of `reads`, the one to compare reads[newer] with: the newest read of the same object made at
// least a day before it (a visit's read and erase are one inspection) that can vouch for its
// data; nothing when none. Reads in doubt (DoubtOf) are passed over, and those newer than the
// one taken are put in `passedOver`. The reads' moments are those measured (MeasuredAt).
// `reads` holds anything with a read's `time` and `header`, and a DoubtOf found beside its
// type (reads, a listing's summaries, pointers to either), none copied.
template <class Reads>
std::optional<std::size_t> NewestEarlierRead(const Reads& reads, std::size_t newer,
                                             std::vector<std::size_t>* passedOver = nullptr) {
    if (newer >= std::size(reads)) return std::nullopt;
    const auto& b = detail::Deref(reads[newer]);
    const std::string object = ObjectKey(b.header.description);
    if (object.empty()) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        const auto& a = detail::Deref(reads[i]);
        // The cheap test first: an archive holds thousands of reads, most of other days.
        if (i == newer || DaysBetween(MeasuredAt(a), MeasuredAt(b)) < 1.0 ||
            (found && DaysBetween(MeasuredAt(detail::Deref(reads[*found])), MeasuredAt(a)) <= 0)) {
            continue;
        }
        if (ObjectKey(a.header.description) != object) continue;
        if (DoubtOf(a) == ReadDoubt::None) {
            found = i;
        } else if (passedOver != nullptr) {
            passedOver->push_back(i);
        }
    }
    if (passedOver != nullptr && found) {
        std::erase_if(*passedOver, [&](std::size_t i) {
            return DaysBetween(MeasuredAt(detail::Deref(reads[i])), MeasuredAt(detail::Deref(reads[*found]))) >= 0;
        });
    }
    return found;
}

}  // namespace ork::gauge
