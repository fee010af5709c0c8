// Two kept reads compared, as the comparison's view, its printed pages and ork-cli write it:
// the reads named, then each file's summary and its points A, B, loss and rate. What deserves
// the eye (the least under the rejection thickness, a remaining life under a year, a point
// under the rejection thickness) goes to the view emphasised, red on a screen.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/comparison.h"
#include "gauge/line_list.h"

namespace ork::gauge {

// The reads are kept here whole, so that a comparison outlives the listing it came from.
struct ReadComparison {
    ReadOut older, newer;
    std::size_t olderNumber = 0, newerNumber = 0;  // in the archive's list, from 1 (the oldest)
    std::optional<ObjectNorms> norms;              // the object's, in force on the day B was measured
    std::vector<FileComparison> files;
    // Reads of the object passed over as the earlier inspection, being in doubt (their
    // numbers); the reads' own doubts are DoubtOf(older) and DoubtOf(newer).
    std::vector<std::size_t> passedOver;
    // Whether a read's texts were put right after it was kept (its description, its date):
    // its line says so.
    bool olderCorrected = false;
    bool newerCorrected = false;

    // The norm of a file, or nullptr without norms.
    const FileNorm* NormOf(int file) const;
};

// The two reads compared (the older first), with the object's norms (their version in force on
// the day the newer was measured is kept).
ReadComparison CompareKeptReads(ReadOut older, std::size_t olderNumber, ReadOut newer, std::size_t newerNumber,
                                std::optional<ObjectNorms> norms);

// "чтение 12, 01.06.2026 10:00:00"
std::string ComparedReadText(std::size_t number, const ReadOut& read);

// " Сравнение чтений: <object>", then " A: чтение …" and " B: чтение …" (", исправлено" for a
// read put right), a read in doubt flagged in red on its line, then the reads passed over as
// in doubt.
void WriteComparisonHeading(const ReadComparison& comparison, LineList& out);
// A file's summary, then its points, one a line under a header, where the reads compare point by point.
void WriteFileComparison(const FileComparison& file, const FileNorm* norm, LineList& out);
void WriteFileSummary(const FileComparison& file, const FileNorm* norm, LineList& out);
void WritePoints(const FileComparison& file, const FileNorm* norm, LineList& out);

// The points' table as its columns name it, and whether a point lies under the rejection thickness.
inline constexpr std::string_view kPointsHeading = " По точкам:";
inline constexpr std::string_view kPointColumns[] = {"    №", "    A, мм", "    B, мм", "   Утонение, мм",
                                                     "   Скорость, мм/год"};
std::array<std::string, 5> PointFigures(const PointComparison& point);
// What a point without a thickness in one of the reads says in its row.
inline constexpr std::string_view kNoThickness = "нет значения толщины";
bool UnderRejection(const PointComparison& point, const FileNorm* norm);
// The heading, then each file after an empty line.
void WriteComparison(const ReadComparison& comparison, LineList& out);

}  // namespace ork::gauge
