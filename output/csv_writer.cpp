/*
 * Builds the whole table in one string, adding a separator or line end after each field, with
 * typed texts and figures adjusted before the common quoting step.
 */
#include "output/csv_writer.h"

#include <algorithm>

namespace ork::output {

std::string WithCsvExtension(std::string path) {
    const std::size_t slash = path.find_last_of("/\\");
    // Searching from after the last slash keeps a dot in a folder's name from counting:
    // "v1.2/read" becomes "v1.2/read.csv".
    const std::size_t dot = path.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? path + ".csv" : path;
}

CsvWriter::CsvWriter(const CsvFormat& format) : format_(format) {
    if (format_.byteOrderMark) text_ = "\xEF\xBB\xBF";
}

std::string CsvWriter::Number(std::string_view figure) const {
    std::string number(figure);
    std::replace(number.begin(), number.end(), '.', format_.decimalMark);
    return number;
}

void CsvWriter::Text(std::string_view text, bool last) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        // The apostrophe goes on before Field quotes, so it ends up inside the quotes.
        Field("'" + std::string(text), last);
    } else {
        Field(text, last);
    }
}

void CsvWriter::Field(std::string_view field, bool last) {
    const bool quote =
        field.find_first_of(std::string{format_.separator, ',', ';', '\t', '"', '\r', '\n'}) != std::string_view::npos;
    if (quote) {
        text_ += '"';
        for (const char c : field) {
            // A quote inside a quoted field is doubled: a"b is written "a""b".
            if (c == '"') text_ += '"';
            text_ += c;
        }
        text_ += '"';
    } else {
        text_ += field;
    }
    text_ += last ? std::string_view("\r\n") : std::string_view(&format_.separator, 1);
}

}  // namespace ork::output
