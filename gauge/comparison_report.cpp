/*
 * Writes a comparison of two kept reads into a LineList, choosing for each line whether it is
 * emphasised. CompareKeptReads comes first: it picks the norms for each read's day, takes
 * ownership of the reads and has CompareReads fill the files. WriteComparison then goes through
 * the result, writing the heading, each file's summary and its table of points. The table takes
 * its widths from the column headers themselves, so header and rows stay aligned together.
 */
#include "gauge/comparison_report.h"

#include <limits>

#include "gauge/number_format.h"
#include "gauge/utf8.h"

namespace ork::gauge {

namespace {

// Right-aligned by characters, not bytes: a dash or a letter is one character in a column.
void AppendRight(std::string& line, std::string_view column, const std::string& figure) {
    // The header text is itself the width: "    №" is 5 characters, so "12" gets 3 blanks before
    // it. A figure as wide as its column or wider is written whole, without padding, and shifts
    // the rest of the row.
    const std::size_t width = text::CharCount(column);
    const std::size_t chars = text::CharCount(figure);
    if (chars < width) line.append(width - chars, ' ');
    line += figure;
}

}  // namespace

const FileNorm* ReadComparison::NormOf(int file) const {
    // A file number outside the norms is treated like having no norms, and callers take nullptr as
    // nothing to judge by. The pointer leads into this comparison's own norms and is good only
    // while they stay in place.
    if (!norms || file < 0 || static_cast<std::size_t>(file) >= norms->files.size()) return nullptr;
    return &norms->files[static_cast<std::size_t>(file)];
}

ReadComparison CompareKeptReads(ReadOut older, std::size_t olderNumber, ReadOut newer, std::size_t newerNumber,
                                std::optional<ObjectNorms> norms) {
    // B is judged, and its remaining life taken, by the norms in force on the day it was measured.
    // Each read's points are those of the scheme in force on its own day.
    std::optional<ObjectNorms> olderNorms;
    if (norms) {
        // The older read's version must be taken first: the next line replaces the full set with
        // the version for B's day, from which A's could no longer be chosen.
        olderNorms = NormsInForceFor(*norms, older);
        norms = NormsInForceFor(*norms, newer);
    }
    ReadComparison comparison{std::move(older), std::move(newer), olderNumber, newerNumber, std::move(norms), {}, {}};
    // The reads have been moved by now, so the comparison's own copies are used. The older norms
    // lend only their scheme of points and end with this function; thicknesses are judged by the
    // newer norms alone.
    comparison.files = CompareReads(comparison.older, comparison.newer, comparison.norms ? &*comparison.norms : nullptr,
                                    olderNorms ? olderNorms->Scheme() : nullptr,
                                    comparison.norms ? comparison.norms->Scheme() : nullptr);
    return comparison;
}

std::string ComparedReadText(std::size_t number, const ReadOut& read) {
    std::string text = "чтение " + std::to_string(number) + ", " + LocalTimeText(MeasuredAt(read));
    // Measured on another day than it was downloaded: both, as the archive shows them.
    if (const std::optional<LocalTime> typed = MomentIn(read.header.dateTime); typed && DateText(*typed) != DateText(read.time)) {
        text = "чтение " + std::to_string(number) + ", измерено " + LocalTimeText(*typed) + ", загружено " + LocalTimeText(read.time);
    }
    return text;
}

void WriteComparisonHeading(const ReadComparison& comparison, LineList& out) {
    out.Add(" Сравнение чтений: " + comparison.newer.header.description);
    const auto readLine = [&out](std::string_view letter, std::size_t number, const ReadOut& read, bool corrected) {
        const std::string line =
            " " + std::string(letter) + ": " + ComparedReadText(number, read) + (corrected ? ", исправлено" : "");
        // Both reads are checked here, since the pair may be compared in spite of a doubt and the
        // reader must see it beside the read concerned.
        if (const ReadDoubt doubt = DoubtOf(read); doubt != ReadDoubt::None) {
            out.AddEmphasised(line + " — сомнительное чтение: " + DoubtText(doubt));
        } else {
            out.Add(line);
        }
    };
    readLine("A", comparison.olderNumber, comparison.older, comparison.olderCorrected);
    readLine("B", comparison.newerNumber, comparison.newer, comparison.newerCorrected);
    if (!comparison.passedOver.empty()) {
        std::string numbers;
        for (const std::size_t number : comparison.passedOver) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
        out.Add(" Пропущены сомнительные чтения: " + numbers);
    }
}

// The order must match kPointColumns, which WritePoints indexes in step with this array. The
// fourth figure is A minus B, negative where the wall grew.
std::array<std::string, 5> PointFigures(const PointComparison& point) {
    return {PointLabel(point.number, point.name), ThicknessText(point.a, true), ThicknessText(point.b, true),
            ThicknessText(point.a - point.b, true), text::FixedText(point.rate, 2)};
}

bool UnderRejection(const PointComparison& point, const FileNorm* norm) {
    // Only the newer read's thickness counts, and one equal to the rejection thickness is not
    // under it, as with the file's least in CompareReads.
    return norm != nullptr && norm->rejection && point.b < *norm->rejection;
}

void WriteFileSummary(const FileComparison& file, const FileNorm* norm, LineList& out) {
    for (const ComparisonLine& line : ComparisonLines(file, norm)) {
        if (line.alarm) {
            out.AddEmphasised(line.text);
        } else {
            out.Add(line.text);
        }
    }
}

// Each figure right-aligned under the end of its column's header.
void WritePoints(const FileComparison& file, const FileNorm* norm, LineList& out) {
    if (file.points.empty() && file.unmeasured.empty()) return;
    out.Add(kPointsHeading);
    std::string header;
    for (const std::string_view column : kPointColumns) header += column;
    out.Add(header);
    // A point without a thickness in either read stands in its place, with what the other holds.
    std::size_t next = 0;
    // Merges the two lists into one table: with points 1, 2, 4 and 3 unmeasured, row 3 is written
    // just before row 4. `next` lives outside the lambda so that each call goes on where the last
    // stopped. This needs both lists to rise by number, as the result-by-result comparison fills
    // them.
    const auto unmeasuredUpTo = [&](int number) {
        for (; next < file.unmeasured.size() && file.unmeasured[next].number < number; ++next) {
            const FileComparison::UnmeasuredPoint& u = file.unmeasured[next];
            std::string line;
            AppendRight(line, kPointColumns[0], PointLabel(u.number, u.name));
            AppendRight(line, kPointColumns[1], u.a ? ThicknessText(*u.a, true) : "—");
            AppendRight(line, kPointColumns[2], u.b ? ThicknessText(*u.b, true) : "—");
            out.Add(line + "   " + std::string(kNoThickness));
        }
    };
    for (const PointComparison& point : file.points) {
        unmeasuredUpTo(point.number);
        const std::array<std::string, 5> figures = PointFigures(point);
        std::string line;
        for (std::size_t i = 0; i < figures.size(); ++i) AppendRight(line, kPointColumns[i], figures[i]);
        if (UnderRejection(point, norm)) {
            out.AddEmphasised(line);
        } else {
            out.Add(line);
        }
    }
    // Writes the unmeasured points after the last compared one, or the whole list when no point
    // could be compared.
    unmeasuredUpTo(std::numeric_limits<int>::max());
}

void WriteFileComparison(const FileComparison& file, const FileNorm* norm, LineList& out) {
    WriteFileSummary(file, norm, out);
    WritePoints(file, norm, out);
}

void WriteComparison(const ReadComparison& comparison, LineList& out) {
    WriteComparisonHeading(comparison, out);
    for (const FileComparison& file : comparison.files) {
        out.Add(" ");
        // The norm is looked up by file number, not by place in the list, because files without a
        // thickness in both reads are left out of it.
        WriteFileComparison(file, comparison.NormOf(file.file), out);
    }
}

}  // namespace ork::gauge
