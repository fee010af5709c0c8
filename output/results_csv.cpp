#include "output/results_csv.h"

#include <algorithm>
#include <string_view>

#include "gauge/file_statistics.h"
#include "gauge/measurement_text.h"
#include "gauge/number_format.h"

namespace ork::output {

namespace {

using gauge::ValueKind;


class Table {
public:
    explicit Table(const CsvFormat& format) : format_(format) {
        if (format_.byteOrderMark) text_ = "\xEF\xBB\xBF";
    }

    void Header() {
        for (const std::string_view name : {"Дата и время", "Описание", "Номер прибора", "Оператор", "Файл", "№", "Вид",
                                            "Значение"}) {
            Field(name);
        }
        Field("Единица", true);
    }

    void Rows(const gauge::ReadOut& read);

    std::string Take() { return std::move(text_); }

private:
    void Row(const gauge::ReadOut& read, int file, std::string_view number, std::string_view kind, std::string_view value,
             std::string_view unit) {
        Field(gauge::LocalTimeText(read.time));
        Field(read.header.description);
        Field(read.header.deviceNumber);
        Field(read.header.operatorName);
        Field(std::to_string(file));
        Field(number);
        Field(kind);
        Field(Number(value));
        Field(unit, true);
    }

    // The report's figure with the chosen decimal mark.
    std::string Number(std::string_view figure) const {
        std::string number(figure);
        std::replace(number.begin(), number.end(), '.', format_.decimalMark);
        return number;
    }

    // A field that holds a character a spreadsheet may split on (its import takes tab, comma
    // and semicolon at once by default), a quote or a line break is quoted, so that "8,3"
    // stays one number whatever the import's choice.
    void Field(std::string_view field, bool last = false) {
        const bool quote = field.find_first_of(std::string{format_.separator, ',', ';', '\t', '"', '\r', '\n'}) !=
                           std::string_view::npos;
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

void Table::Rows(const gauge::ReadOut& read) {
    const std::vector<gauge::DecodedFile> files = read.Files();
    for (const gauge::DecodedFile& file : files) {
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
            Row(read, file.number, number, word.kind == ValueKind::vkVelocity ? kVelocityKind : kThicknessKind,
                shown.substr(0, blank), blank == std::string::npos ? "" : shown.substr(blank + 1));
        }
    }
    for (const gauge::DecodedFile& file : files) {
        const gauge::FileStatistics statistics = gauge::StatisticsOf(file.results);
        const gauge::QuantityStats& t = statistics.thickness;
        const gauge::QuantityStats& v = statistics.velocity;
        if (t.count > 0) {
            Row(read, file.number, "", "толщина: среднее", gauge::ThicknessMeanText(t), "мм");
            Row(read, file.number, "", "толщина: минимум", gauge::ThicknessMinText(t), "мм");
            Row(read, file.number, "", "толщина: максимум", gauge::ThicknessMaxText(t), "мм");
        }
        if (v.count > 0) {
            Row(read, file.number, "", "скорость: среднее", gauge::VelocityMeanText(v), "м/с");
            Row(read, file.number, "", "скорость: минимум", gauge::VelocityMinText(v), "м/с");
            Row(read, file.number, "", "скорость: максимум", gauge::VelocityMaxText(v), "м/с");
        }
    }
}

}  // namespace

std::string ResultsCsv(std::span<const gauge::ReadOut> reads, const CsvFormat& format) {
    Table table(format);
    table.Header();
    for (const gauge::ReadOut& read : reads) table.Rows(read);
    return table.Take();
}

std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format) {
    return ResultsCsv(std::span<const gauge::ReadOut>(&read, 1), format);
}

}  // namespace ork::output
