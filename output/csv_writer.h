// A table for spreadsheets written field by field: the chosen separator and decimal mark,
// UTF-8 with its mark when asked, CR LF after each row.
#pragma once

#include <string>
#include <string_view>

#include "output/table_model.h"

namespace ork::output {

struct CsvFormat {
    char separator = ';';
    char decimalMark = ',';  // a Russian spreadsheet reads "12,3" as a number
    bool byteOrderMark = true;  // UTF-8 with its mark, so that a double click opens it as such
};

// What a save dialog offers for a table, and the chosen path with the table's extension when
// it has none.
inline constexpr std::string_view kCsvFilter = "Таблица CSV (*.csv)|*.csv|Все файлы (*.*)|*.*";
std::string WithCsvExtension(std::string path);

class CsvWriter {
public:
    explicit CsvWriter(const CsvFormat& format);

    // A field that holds a character a spreadsheet may split on (its import takes tab, comma
    // and semicolon at once by default), a quote or a line break is quoted, so that "8,3"
    // stays one number whatever the import's choice. `last` ends the row.
    void Field(std::string_view field, bool last = false);
    // A text someone typed (an operator, a device, an element, an object): one that begins as
    // a formula does ("=", "+", "-", "@", a tab or a carriage return) gets an apostrophe
    // before it, so that a spreadsheet shows it as the text it is rather than running it
    // (a live link, a sum). Figures go through Field and stay numbers.
    void Text(std::string_view text, bool last = false);
    // A figure written with "." as a number with the chosen decimal mark.
    std::string Number(std::string_view figure) const;
    // A typed cell: a figure as a number, anything else as a text.
    void Cell(const TableCell& cell, bool last = false) {
        if (cell.kind == TableCell::Kind::Figure) Field(Number(cell.text), last);
        else Text(cell.text, last);
    }

    std::string Take() { return std::move(text_); }

private:
    CsvFormat format_;
    std::string text_;
};

}  // namespace ork::output
