/*
 * Lays out the comparison of two reads as table rows, and those rows as CSV. Each file gives a row
 * for its least thickness, one for its mean, and then one for each point, measured or not. The
 * columns that belong to the file as a whole are repeated on each of its rows, so a row can be
 * read by itself.
 */
#include "output/comparison_csv.h"

#include <limits>

#include <optional>

#include "gauge/number_format.h"

namespace ork::output {

namespace {

TableCell Mm(int hundredths) { return TableCell::Figure(gauge::ThicknessText(hundredths, true)); }
TableCell Fixed(double value, int decimals) { return TableCell::Figure(text::FixedText(value, decimals)); }

class ComparisonRowsWriter {
public:
    explicit ComparisonRowsWriter(const gauge::ReadComparison& comparison) : c_(comparison) {}

    std::vector<ComparisonRow> Write() {
        for (const gauge::FileComparison& file : c_.files) {
            const gauge::FileNorm* norm = c_.NormOf(file.file);
            // Strictly below: with a rejection limit of 500, a value of 499 is under it and 500 is
            // not. Without a norm or a limit nothing is under.
            const auto isUnder = [norm](int b) { return norm != nullptr && norm->rejection && b < *norm->rejection; };
            const auto under = [&](int b) {
                // An empty cell says there is no limit to judge by, which differs from "нет".
                if (norm == nullptr || !norm->rejection) return TableCell{};
                return TableCell::Text(isUnder(b) ? "да" : "нет").Alarmed(isUnder(b));
            };
            Row(file, norm, TableCell::Text("наименьшая"), Mm(file.a.min), Mm(file.b.min).Alarmed(isUnder(file.b.min)),
                Mm(file.lossOfLeast), Fixed(file.rateByLeast, 2), under(file.b.min));
            // The cast keeps the fraction: a sum of 2513 hundredths over 4 points gives 628.25 and
            // then 6.2825, where whole division would stop at 628.
            const double meanA = static_cast<double>(file.a.sum) / file.a.count / 100.0;
            const double meanB = static_cast<double>(file.b.sum) / file.b.count / 100.0;
            // The loss is older minus newer, so thinning is positive. The rate and limit cells
            // stay empty in this row.
            Row(file, norm, TableCell::Text("средняя"), Fixed(meanA, 3), Fixed(meanB, 3), Fixed(meanA - meanB, 3), {}, {});
            // Each point in its place, one without a thickness in either read saying so.
            std::size_t next = 0;
            // Merges the two lists: writes the unmeasured points numbered below `number` and keeps
            // its place in `next` between calls. With points 1 and 4 measured and 2 and 3 not, the
            // call before point 4 writes 2 and 3. Both lists must be in ascending order of number
            // for the rows to come out so.
            const auto unmeasuredUpTo = [&](int number) {
                for (; next < file.unmeasured.size() && file.unmeasured[next].number < number; ++next) {
                    const auto& u = file.unmeasured[next];
                    const TableCell none = TableCell::Text(std::string(gauge::kNoThickness));
                    // A thickness present in just one read is still shown; loss, rate and limit
                    // stay empty.
                    Row(file, norm, u.name.empty() ? TableCell::Whole(u.number) : TableCell::Text(u.name), u.a ? Mm(*u.a) : none, u.b ? Mm(*u.b) : none, {}, {}, {});
                }
            };
            for (const gauge::PointComparison& point : file.points) {
                unmeasuredUpTo(point.number);
                Row(file, norm, point.name.empty() ? TableCell::Whole(point.number) : TableCell::Text(point.name), Mm(point.a), Mm(point.b).Alarmed(isUnder(point.b)),
                    Mm(point.a - point.b), Fixed(point.rate, 2), under(point.b));
            }
            // Writes the unmeasured points that come after the last measured one, or all of them
            // when none was measured.
            unmeasuredUpTo(std::numeric_limits<int>::max());
        }
        // Moves the rows out, so a writer serves for one call of Write.
        return std::move(rows_);
    }

private:
    // The cells must follow the order of kComparisonColumns, which heads them in the CSV. A
    // governing rate that is not positive leaves its cell empty. When the file is beyond
    // reckoning, fixed texts take the place of both the remaining years and the next inspection,
    // even if those have values.
    void Row(const gauge::FileComparison& file, const gauge::FileNorm* norm, TableCell point, TableCell a, TableCell b,
             TableCell loss, TableCell rate, TableCell under) {
        rows_.push_back({TableCell::Text(c_.newer.header.description),
                         TableCell::Moment(gauge::MeasuredAt(c_.older)),
                         TableCell::Moment(gauge::MeasuredAt(c_.newer)),
                         Fixed(file.years, 2),
                         TableCell::Whole(file.file),
                         TableCell::Text(norm != nullptr ? norm->element : std::string()),
                         std::move(point),
                         std::move(a),
                         std::move(b),
                         std::move(loss),
                         std::move(rate),
                         file.governingRate > 0 ? Fixed(file.governingRate, 2) : TableCell{},
                         file.beyondReckoning  ? TableCell::Text(std::string(gauge::kBeyondReckoningLife))
                         : file.remainingYears ? Fixed(*file.remainingYears, 1)
                                               : TableCell{},
                         file.beyondReckoning   ? TableCell::Text(std::string(gauge::kBeyondReckoningNext))
                         : file.nextInspection ? TableCell::Day(*file.nextInspection)
                                               : TableCell{},
                         std::move(under)});
    }

    // Held by reference, so the comparison must outlive the writer.
    const gauge::ReadComparison& c_;
    std::vector<ComparisonRow> rows_;
};

}  // namespace

std::vector<ComparisonRow> ComparisonRows(const gauge::ReadComparison& comparison) {
    return ComparisonRowsWriter(comparison).Write();
}

std::string ComparisonCsv(const gauge::ReadComparison& comparison, const CsvFormat& format) {
    CsvWriter csv(format);
    // The second argument is true for the last column only, here and for the rows below.
    for (std::size_t i = 0; i < kComparisonColumns.size(); ++i) csv.Field(kComparisonColumns[i], i + 1 == kComparisonColumns.size());
    for (const ComparisonRow& row : ComparisonRows(comparison)) {
        for (std::size_t i = 0; i < row.size(); ++i) csv.Cell(row[i], i + 1 == row.size());
    }
    return csv.Take();
}

}  // namespace ork::output
