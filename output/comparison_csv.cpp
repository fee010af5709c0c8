#include "output/comparison_csv.h"

#include <limits>

#include <optional>

#include "gauge/number_format.h"

namespace ork::output {

namespace {

std::string Mm(int hundredths) { return gauge::ThicknessText(hundredths, true); }

class ComparisonRowsWriter {
public:
    explicit ComparisonRowsWriter(const gauge::ReadComparison& comparison) : c_(comparison) {}

    std::vector<ComparisonRow> Write() {
        for (const gauge::FileComparison& file : c_.files) {
            const gauge::FileNorm* norm = c_.NormOf(file.file);
            const auto under = [norm](int b) -> std::string {
                if (norm == nullptr || !norm->rejection) return "";
                return b < norm->rejection.value() ? "да" : "нет";
            };
            Row(file, norm, "наименьшая", Mm(file.a.min), Mm(file.b.min), Mm(file.lossOfLeast),
                text::FixedText(file.rateByLeast, 2), under(file.b.min));
            const double meanA = static_cast<double>(file.a.sum) / file.a.count / 100.0;
            const double meanB = static_cast<double>(file.b.sum) / file.b.count / 100.0;
            Row(file, norm, "средняя", text::FixedText(meanA, 3), text::FixedText(meanB, 3), text::FixedText(meanA - meanB, 3), "", "");
            // Each point in its place, one without a thickness in either read saying so.
            std::size_t next = 0;
            const auto unmeasuredUpTo = [&](int number) {
                for (; next < file.unmeasured.size() && file.unmeasured[next].number < number; ++next) {
                    const auto& u = file.unmeasured[next];
                    const std::string none(gauge::kNoThickness);
                    Row(file, norm, std::to_string(u.number), u.a ? Mm(*u.a) : none, u.b ? Mm(*u.b) : none, "", "", "");
                }
            };
            for (const gauge::PointComparison& point : file.points) {
                unmeasuredUpTo(point.number);
                Row(file, norm, std::to_string(point.number), Mm(point.a), Mm(point.b), Mm(point.a - point.b),
                    text::FixedText(point.rate, 2), under(point.b));
            }
            unmeasuredUpTo(std::numeric_limits<int>::max());
        }
        return std::move(rows_);
    }

private:
    void Row(const gauge::FileComparison& file, const gauge::FileNorm* norm, const std::string& point, const std::string& a,
             const std::string& b, const std::string& loss, const std::string& rate, const std::string& under) {
        rows_.push_back({c_.newer.header.description,
                         gauge::LocalTimeText(gauge::MeasuredAt(c_.older)),
                         gauge::LocalTimeText(gauge::MeasuredAt(c_.newer)),
                         text::FixedText(file.years, 2),
                         std::to_string(file.file),
                         norm != nullptr ? norm->element : std::string(),
                         point,
                         a,
                         b,
                         loss,
                         rate,
                         file.governingRate > 0 ? text::FixedText(file.governingRate, 2) : std::string(),
                         file.beyondReckoning  ? std::string(gauge::kBeyondReckoningLife)
                         : file.remainingYears ? text::FixedText(*file.remainingYears, 1)
                                               : std::string(),
                         file.beyondReckoning   ? std::string(gauge::kBeyondReckoningNext)
                         : file.nextInspection ? gauge::DateText(*file.nextInspection)
                                               : std::string(),
                         under});
    }

    const gauge::ReadComparison& c_;
    std::vector<ComparisonRow> rows_;
};

}  // namespace

std::vector<ComparisonRow> ComparisonRows(const gauge::ReadComparison& comparison) {
    return ComparisonRowsWriter(comparison).Write();
}

bool IsComparisonNumber(std::size_t column) { return column == 3 || (column >= 7 && column <= 12); }

std::string ComparisonCsv(const gauge::ReadComparison& comparison, const CsvFormat& format) {
    CsvWriter csv(format);
    for (std::size_t i = 0; i < kComparisonColumns.size(); ++i) csv.Field(kComparisonColumns[i], i + 1 == kComparisonColumns.size());
    for (const ComparisonRow& row : ComparisonRows(comparison)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (IsComparisonNumber(i)) {
                csv.Field(csv.Number(row[i]), i + 1 == row.size());
            } else {
                csv.Text(row[i], i + 1 == row.size());
            }
        }
    }
    return csv.Take();
}

}  // namespace ork::output
