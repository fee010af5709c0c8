#include "output/results_csv.h"

#include <algorithm>
#include <string_view>

#include "gauge/file_statistics.h"
#include "gauge/measurement_text.h"

namespace ork::output {

namespace {

using gauge::ValueKind;

class Table {
public:
    explicit Table(const CsvFormat& format) : format_(format) {
        if (format_.byteOrderMark) text_ = "\xEF\xBB\xBF";
    }

    void Row(int file, std::string_view number, std::string_view kind, std::string_view value, std::string_view unit) {
        Field(std::to_string(file));
        Field(number);
        Field(kind);
        Field(Number(value));
        Field(unit, true);
    }
    void Header() {
        for (const std::string_view name : {"Файл", "Результат", "Вид", "Значение"}) Field(name);
        Field("Единица", true);
    }

    std::string Take() { return std::move(text_); }

private:
    // The report's figure with the chosen decimal mark.
    std::string Number(std::string_view figure) const {
        std::string number(figure);
        std::replace(number.begin(), number.end(), '.', format_.decimalMark);
        return number;
    }

    void Field(std::string_view field, bool last = false) {
        const bool quote = field.find_first_of(std::string{format_.separator, '"', '\r', '\n'}) != std::string_view::npos;
        if (quote) {
            text_ += '"';
            for (const char c : field) {
                if (c == '"') text_ += '"';
                text_ += c;
            }
            text_ += '"';
        } else {
            text_ += field;
        }
        text_ += last ? std::string_view("\r\n") : std::string_view(&format_.separator, 1);
    }

    const CsvFormat& format_;
    std::string text_;
};

}  // namespace

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format) {
    Table table(format);
    table.Header();
    const std::vector<gauge::DecodedFile> files = read.Files();
    for (const gauge::DecodedFile& file : files) {
        for (std::size_t i = 0; i < file.results.size(); ++i) {
            const gauge::MeasurementWord word = file.results[i];
            const std::string number = std::to_string(i + 1);
            if (word.kind == ValueKind::vkNone) {
                table.Row(file.number, number, kNoValueKind, "", "");
                continue;
            }
            // "12.3 мм": the report's figure and unit.
            const std::string shown = gauge::MeasurementToText(word.kind, word.value);
            const std::size_t blank = shown.find(' ');
            table.Row(file.number, number, word.kind == ValueKind::vkVelocity ? kVelocityKind : kThicknessKind,
                      shown.substr(0, blank), blank == std::string::npos ? "" : shown.substr(blank + 1));
        }
    }
    for (const gauge::DecodedFile& file : files) {
        const gauge::FileStatistics statistics = gauge::StatisticsOf(file.results);
        const gauge::QuantityStats& t = statistics.thickness;
        const gauge::QuantityStats& v = statistics.velocity;
        if (t.count > 0) {
            table.Row(file.number, "", "толщина: среднее", gauge::ThicknessMeanText(t), "мм");
            table.Row(file.number, "", "толщина: минимум", gauge::ThicknessMinText(t), "мм");
            table.Row(file.number, "", "толщина: максимум", gauge::ThicknessMaxText(t), "мм");
        }
        if (v.count > 0) {
            table.Row(file.number, "", "скорость: среднее", gauge::VelocityMeanText(v), "м/с");
            table.Row(file.number, "", "скорость: минимум", gauge::VelocityMinText(v), "м/с");
            table.Row(file.number, "", "скорость: максимум", gauge::VelocityMaxText(v), "м/с");
        }
    }
    return table.Take();
}

}  // namespace ork::output
