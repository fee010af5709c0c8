#include "output/comparison_csv.h"

#include <array>
#include <optional>

#include "gauge/number_format.h"

namespace ork::output {

namespace {

constexpr std::array kColumns = {"Объект", "Чтение A", "Чтение B", "Интервал (лет)", "Файл", "Элемент", "Точка",
                                 "A (мм)", "B (мм)", "Утонение (мм)", "Скорость (мм/год)", "Расчётная скорость (мм/год)",
                                 "Остаточный ресурс (лет)", "Следующее обследование", "Ниже отбраковочной"};

std::string Fixed(double value, int decimals) {
    std::string text;
    text::AppendFixed(text, static_cast<float>(value), decimals);
    return text;
}

class ComparisonTable {
public:
    ComparisonTable(const gauge::ReadComparison& comparison, const CsvFormat& format) : c_(comparison), csv_(format) {}

    std::string Write() {
        for (std::size_t i = 0; i < kColumns.size(); ++i) csv_.Field(kColumns[i], i + 1 == kColumns.size());
        for (const gauge::FileComparison& file : c_.files) {
            const gauge::FileNorm* norm = c_.NormOf(file.file);
            const auto under = [norm](int b) -> std::string {
                if (norm == nullptr || !norm->rejection) return "";
                return b < norm->rejection.value() ? "да" : "нет";
            };
            Row(file, norm, "наименьшая", Mm(file.a.min), Mm(file.b.min), Mm(file.lossOfLeast),
                Fixed(file.rateByLeast, 2), under(file.b.min));
            const double meanA = static_cast<double>(file.a.sum) / file.a.count / 100.0;
            const double meanB = static_cast<double>(file.b.sum) / file.b.count / 100.0;
            Row(file, norm, "средняя", Fixed(meanA, 3), Fixed(meanB, 3), Fixed(meanA - meanB, 3), "", "");
            for (const gauge::PointComparison& point : file.points) {
                Row(file, norm, std::to_string(point.number), Mm(point.a), Mm(point.b), Mm(point.a - point.b),
                    Fixed(point.rate, 2), under(point.b));
            }
        }
        return csv_.Take();
    }

private:
    static std::string Mm(int hundredths) { return gauge::ThicknessText(hundredths, true); }

    void Row(const gauge::FileComparison& file, const gauge::FileNorm* norm, const std::string& point, const std::string& a,
             const std::string& b, const std::string& loss, const std::string& rate, const std::string& under) {
        csv_.Field(c_.newer.header.description);
        csv_.Field(gauge::LocalTimeText(c_.older.time));
        csv_.Field(gauge::LocalTimeText(c_.newer.time));
        csv_.Field(csv_.Number(Fixed(file.years, 2)));
        csv_.Field(std::to_string(file.file));
        csv_.Field(norm != nullptr ? std::string_view(norm->element) : std::string_view());
        csv_.Field(point);
        csv_.Field(csv_.Number(a));
        csv_.Field(csv_.Number(b));
        csv_.Field(csv_.Number(loss));
        csv_.Field(csv_.Number(rate));
        csv_.Field(file.governingRate > 0 ? csv_.Number(Fixed(file.governingRate, 2)) : std::string());
        csv_.Field(file.remainingYears ? csv_.Number(Fixed(*file.remainingYears, 1)) : std::string());
        csv_.Field(file.nextInspection ? gauge::DateText(*file.nextInspection) : std::string());
        csv_.Field(under, true);
    }

    const gauge::ReadComparison& c_;
    CsvWriter csv_;
};

}  // namespace

std::string ComparisonCsv(const gauge::ReadComparison& comparison, const CsvFormat& format) {
    return ComparisonTable(comparison, format).Write();
}

}  // namespace ork::output
