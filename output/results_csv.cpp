#include "output/results_csv.h"

#include <algorithm>
#include <string_view>

#include "gauge/file_statistics.h"
#include "gauge/measurement_text.h"
#include "gauge/number_format.h"

namespace ork::output {

namespace {

using gauge::ValueKind;


// The norm columns of a row: none, the file's norm alone (a statistic), or the norm and the
// judgement of a thickness in hundredths.
struct Judged {
    const gauge::FileNorm* norm = nullptr;
    std::optional<int> thickness;
};

class Table {
public:
    explicit Table(const CsvFormat& format) : csv_(format) {}

    void Header() {
        for (const std::string_view name : {"Дата и время", "Описание", "Номер прибора", "Оператор", "Файл", "№", "Вид",
                                            "Значение"}) {
            Field(name);
        }
        Field("Единица");
        for (const std::string_view name : {"Элемент", "Номинальная толщина", "Отбраковочная толщина", "Утонение (мм)",
                                            "Утонение (%)"}) {
            Field(name);
        }
        Field("Ниже отбраковочной", true);
    }

    void Rows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms);

    std::string Take() { return csv_.Take(); }

private:
    void Row(const gauge::ReadOut& read, int file, std::string_view number, std::string_view kind, std::string_view value,
             std::string_view unit, Judged judged = {}) {
        Field(gauge::LocalTimeText(gauge::MeasuredAt(read)));
        csv_.Text(read.header.description);
        csv_.Text(read.header.deviceNumber);
        csv_.Text(read.header.operatorName);
        Field(std::to_string(file));
        Field(number);
        Field(kind);
        Field(Number(value));
        Field(unit);
        NormFields(judged);
    }

    void NormFields(const Judged& judged) {
        const gauge::FileNorm* norm = judged.norm;
        const auto mm = [this](std::optional<int> hundredths) {
            return hundredths ? Number(gauge::ThicknessText(*hundredths, fileHundredths_)) : std::string();
        };
        csv_.Text(norm != nullptr ? std::string_view(norm->element) : std::string_view());
        Field(norm != nullptr ? mm(norm->nominal) : std::string());
        Field(norm != nullptr ? mm(norm->rejection) : std::string());
        std::string loss, percent, under;
        if (norm != nullptr && judged.thickness) {
            if (norm->nominal) {
                const int lost = std::max(0, *norm->nominal - *judged.thickness);
                loss = mm(lost);
                percent = std::to_string((lost * 100 + *norm->nominal / 2) / *norm->nominal);
            }
            if (norm->rejection) under = gauge::UnderRejectionWord(*norm, *judged.thickness);
        }
        Field(loss);
        Field(percent);
        Field(under, true);
    }

    void Field(std::string_view field, bool last = false) { csv_.Field(field, last); }
    std::string Number(std::string_view figure) const { return csv_.Number(figure); }

    CsvWriter csv_;
    bool fileHundredths_ = false;  // the resolution of the file whose rows are written
};

void Table::Rows(const gauge::ReadOut& read, const gauge::ObjectNorms* given) {
    // Judged by the norms in force on the day measured.
    const std::optional<gauge::ObjectNorms> inForce =
        given != nullptr ? std::optional(gauge::NormsInForceFor(*given, read)) : std::nullopt;
    const gauge::ObjectNorms* norms = inForce ? &*inForce : nullptr;
    const std::vector<gauge::DecodedFile> files = read.Files();
    const auto normOf = [norms](int file) -> const gauge::FileNorm* {
        if (norms == nullptr) return nullptr;
        const gauge::FileNorm& norm = norms->files[static_cast<std::size_t>(file)];
        return norm.nominal || norm.rejection || !norm.element.empty() ? &norm : nullptr;
    };
    for (const gauge::DecodedFile& file : files) {
        const gauge::FileNorm* norm = normOf(file.number);
        fileHundredths_ = gauge::HoldsHundredths(file.results);
        for (std::size_t i = 0; i < file.results.size(); ++i) {
            const gauge::MeasurementWord word = file.results[i];
            const std::string number = std::to_string(i + 1);
            if (word.kind == ValueKind::vkNone) {
                Row(read, file.number, number, kNoValueKind, "", "");
                continue;
            }
            // "12.3 мм": the report's figure and unit.
            const std::string shown = gauge::MeasurementToText(word.kind, word.value);
            const std::size_t blank = shown.find(' ');
            const bool thickness = word.kind != ValueKind::vkVelocity;
            Row(read, file.number, number, thickness ? kThicknessKind : kVelocityKind, shown.substr(0, blank),
                blank == std::string::npos ? "" : shown.substr(blank + 1),
                thickness ? Judged{norm, word.kind == ValueKind::vkThicknessTenths ? word.value * 10 : word.value}
                          : Judged{});
        }
    }
    for (const gauge::DecodedFile& file : files) {
        const gauge::FileStatistics statistics = gauge::StatisticsOf(file.results);
        const gauge::QuantityStats& t = statistics.thickness;
        const gauge::QuantityStats& v = statistics.velocity;
        if (t.count > 0) {
            const gauge::FileNorm* norm = normOf(file.number);
            fileHundredths_ = gauge::HoldsHundredths(file.results);
            Row(read, file.number, "", "толщина: среднее", gauge::ThicknessMeanText(t), "мм", {norm, std::nullopt});
            // The least thickness carries the greatest loss of the file.
            Row(read, file.number, "", "толщина: минимум", gauge::ThicknessMinText(t), "мм", {norm, t.min});
            Row(read, file.number, "", "толщина: максимум", gauge::ThicknessMaxText(t), "мм", {norm, std::nullopt});
        }
        if (v.count > 0) {
            Row(read, file.number, "", "скорость: среднее", gauge::VelocityMeanText(v), "м/с");
            Row(read, file.number, "", "скорость: минимум", gauge::VelocityMinText(v), "м/с");
            Row(read, file.number, "", "скорость: максимум", gauge::VelocityMaxText(v), "м/с");
        }
    }
}

}  // namespace

std::string ResultsCsv(std::span<const gauge::ReadOut> reads, const CsvFormat& format,
                       std::span<const std::optional<gauge::ObjectNorms>> norms) {
    Table table(format);
    table.Header();
    for (std::size_t i = 0; i < reads.size(); ++i) {
        table.Rows(reads[i], i < norms.size() && norms[i] ? &*norms[i] : nullptr);
    }
    return table.Take();
}

std::string ResultsCsvHeader(const CsvFormat& format) {
    Table table(format);
    table.Header();
    return table.Take();
}

std::string ResultsCsvRows(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms) {
    CsvFormat rowsOnly = format;
    rowsOnly.byteOrderMark = false;
    Table table(rowsOnly);
    table.Rows(read, norms);
    return table.Take();
}

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms) {
    Table table(format);
    table.Header();
    table.Rows(read, norms);
    return table.Take();
}

}  // namespace ork::output
