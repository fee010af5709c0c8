// An object's thickness norms and the verdict they give on a read: per memory file an
// element's name, the nominal and the rejection thickness; for the object the year it entered
// service. An object is named by the read's description, compared as the operator means it:
// without regard to case, "ё" or "е", or blanks at the ends and repeated between words.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/memory_file.h"
#include "gauge/norms_day.h"
#include "gauge/point_scheme.h"

namespace ork::gauge {

// Thicknesses are whole hundredths of a millimetre, the gauge's finest step.
struct FileNorm {
    std::string element;          // "Обечайка 1"; may be empty
    std::optional<int> nominal;   // hundredths of a millimetre
    std::optional<int> rejection;
    // The gauge's measurement error, in hundredths: a result at the rejection thickness or
    // less than this above it is "в пределах погрешности". None: no such band.
    std::optional<int> error{};

    bool empty() const { return element.empty() && !nominal && !rejection; }
    bool operator==(const FileNorm&) const = default;
};

// A version of an object's norms replaced by a later one: its files' norms, the day they
// applied from and when they were set.
struct NormsVersion {
    std::array<FileNorm, kMemoryFileCount> files{};
    std::optional<NormsDay> from{};  // none: set before versions were kept (applies from the first read)
    std::int64_t madeUtc = 0;        // seconds since 1970; 0: unknown

    bool operator==(const NormsVersion&) const = default;
};

// An object's numbers, customer, place and the documents its inspection follows, named in
// the protocols of its reads. Not versioned: they describe the object, not its wall.
struct ObjectDetails {
    std::string factoryNumber{};       // зав. №
    std::string registrationNumber{};  // рег. №
    std::string inventoryNumber{};     // инв. №
    std::string customer{};
    std::string place{};
    std::string methodDocs{};          // "ГОСТ Р ИСО 16809-2015"
    std::string assessmentDocs{};

    bool empty() const;
    bool operator==(const ObjectDetails&) const = default;
};

struct ObjectNorms {
    std::string object;  // as the operator wrote it
    std::array<FileNorm, kMemoryFileCount> files{};
    std::optional<int> inService;  // the year it entered service
    // These files' norms apply from `from` (none: from the first read), set at `madeUtc`; the
    // versions they replaced, oldest first, in `earlier`. The year in service is the object's.
    std::optional<NormsDay> from{};
    std::int64_t madeUtc = 0;
    std::vector<NormsVersion> earlier{};
    ObjectDetails details{};
    // The object's scheme of points, its versions oldest first (each applying from its day, as
    // the norms' versions do; no version of the norms); once put in force for a read, the one
    // version in force alone. None: no scheme, and everything is as without one.
    std::vector<SchemeVersion> schemes{};
    // The object's drawing: the name of its file in the pictures' folder ("" when none).
    std::string picture{};

    // The scheme in force (after NormsInForce), or the latest: nullptr when none is set.
    const PointScheme* Scheme() const { return schemes.empty() || schemes.back().points.empty() ? nullptr : &schemes.back().points; }
    bool empty() const;
    bool operator==(const ObjectNorms&) const = default;
};

// The norms a read measured on `day` is judged by: the latest version that applies from that
// day or before, or the earliest when the read is older than every version (norms are usually
// set after the first read). Without earlier versions, the norms as they are. The scheme in
// force is chosen the same way, the one version left in `schemes`.
ObjectNorms NormsInForce(const ObjectNorms& norms, const NormsDay& day);

// The description as objects are matched by it: folded as the search folds it, blanks at the
// ends dropped and runs of blanks made one. Empty for a description of blanks only.
std::string ObjectKey(std::string_view description);

// The objects offered as a description is typed: those whose key holds the typed text's key,
// in the order given. None for a text of blanks, nor when the text already names the only one.
std::vector<std::string> ObjectsOffered(const std::vector<std::string>& objects, std::string_view typed);

// Limits a norm is held to, whoever sets it.
inline constexpr int kLeastThickness = 1;          // 0.01 mm
inline constexpr int kGreatestThickness = 99999;   // 999.99 mm
inline constexpr int kFirstServiceYear = 1900;
inline constexpr std::size_t kLongestElement = 100;  // characters
inline constexpr std::size_t kLongestObject = 200;   // characters

// A thickness in mm as an operator types it ("12", "9.5", "9,55"): a number above 0 with at
// most two decimals and within the limits; otherwise why not, in the operator's words.
// Why a typed thickness was refused.
enum class ThicknessFault { None, Empty, NotANumber, TooManyDecimals, TooLarge, NotAboveZero };

struct ThicknessOrWhy {
    std::optional<int> hundredths;
    std::string why;  // in the operator's words
    ThicknessFault fault = ThicknessFault::None;
};
ThicknessOrWhy ParseThickness(std::string_view text);
// "12.0" or "12.00" (hundredths when the value needs them or `hundredths` asks for them).
std::string ThicknessText(int hundredths, bool hundredthsShown);

// The rejection thickness that `percentHundredths` (8000: 80 %) of `nominal` gives, in
// hundredths of a mm, rounded half up to the hundredth.
int RejectionOfPercent(int nominal, int percentHundredths);

// A file's resolution: whether its thickness results hold hundredths. Every figure of the
// file (its norms, its losses) is shown as fine as that.
bool HoldsHundredths(const std::vector<MeasurementWord>& results);

// Why a file's norm cannot stand ("отбраковочная толщина не меньше номинальной"), or empty.
std::string NormFault(const FileNorm& norm);

// The verdict on one file's thickness results (in the order and numbering of the report).
struct FileVerdict {
    FileNorm norm;
    bool hundredths = false;   // the file's resolution: whether its results hold hundredths
    int least = 0;             // the least thickness, in hundredths
    int leastNumber = 0;       // its result's number, from 1
    std::vector<int> under;    // the numbers of the results strictly under the rejection thickness
    // With a measurement error: the numbers of the results at the rejection thickness or less
    // than the error above it (never one under it).
    std::vector<int> withinError;
};
// The tables' word for a thickness against a norm with a rejection thickness: "да" under it,
// "в пределах погрешности" at it or less than the measurement error above it, else "нет".
std::string UnderRejectionWord(const FileNorm& norm, int hundredths);

// Nothing when the norm holds no thickness or the results hold none.
std::optional<FileVerdict> JudgeResults(const FileNorm& norm, const std::vector<MeasurementWord>& results);

// A verdict line is no wider than the widest the printed page takes at its left margin (the
// report's statistics are about 45 characters; a line of 79 would run off the paper).
inline constexpr std::size_t kLongestVerdictLine = 60;
// How a list of results under the rejection thickness goes on when it runs past a line.
inline constexpr const char* kVerdictContinuation = "     ";

// A list after its heading on a verdict's lines ("нет" when empty), going on in lines of its
// own (starting kVerdictContinuation) past kLongestVerdictLine; the items ", "-separated.
void AppendListLines(std::vector<std::string>& lines, std::string heading, const std::vector<std::string>& items);

// The report's lines of a verdict, each starting with a blank as the report's lines do:
// " Номинальная толщина: 12.0 мм, отбраковочная: 9.5 мм", " Наибольшее утонение: 2.6 мм
// (22 %), результат № 6", " Ниже отбраковочной толщины: № 6, № 17" (or "нет"), and with a
// measurement error " В пределах погрешности от отбраковочной: № 4, № 9" (or "нет"); a long
// list going on in lines of its own.
std::vector<std::string> VerdictLines(const FileVerdict& verdict);
// The loss against the nominal, in hundredths and whole percent of the nominal (nothing
// without a nominal, or when no result is under it).
struct WallLoss {
    int hundredths = 0;
    int percent = 0;
};
std::optional<WallLoss> LossOf(const FileVerdict& verdict);

}  // namespace ork::gauge
