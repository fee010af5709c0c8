/*
 * Turns a point scheme into delimited text and parses such text back into a scheme. Reading goes
 * in stages: the bytes become UTF-8, the character after the first header name fixes the
 * separator, SplitRows cuts the text into rows, and each row is then checked and added to its
 * file's points. The first fault ends the read through Refused, so a partly filled scheme is not
 * returned. Both directions share kSchemeColumns, whose order is also the order of the field
 * indices used here.
 */
#include "output/scheme_csv.h"

#include <array>
#include <vector>

#include "gauge/cp1251.h"
#include "gauge/utf8.h"

namespace ork::output {

std::string SchemeCsv(const gauge::PointScheme& scheme, const CsvFormat& format) {
    CsvWriter csv(format);
    for (std::size_t c = 0; c < std::size(kSchemeColumns); ++c) csv.Field(kSchemeColumns[c], c + 1 == std::size(kSchemeColumns));
    // The index in scheme.files is itself the file number written, and points keep their stored
    // order because no order column exists.
    for (std::size_t f = 0; f < scheme.files.size(); ++f) {
        for (const gauge::SchemePoint& point : scheme.files[f]) {
            csv.Field(std::to_string(f));
            csv.Text(point.name);
            csv.Text(point.place);
            // An unset position becomes an empty field, which ReadSchemeCsv leaves unset, so it
            // stays distinct from 0.
            csv.Field(point.x ? csv.Number(gauge::PositionText(*point.x)) : std::string());
            csv.Field(point.y ? csv.Number(gauge::PositionText(*point.y)) : std::string(), true);
        }
    }
    return csv.Take();
}

std::string SchemeCsvRead::Fault() const {
    std::string text;
    if (line > 0) text = "строка " + std::to_string(line);
    if (!column.empty()) text += ", столбец «" + column + "»";
    return text.empty() ? why : text + ": " + why;
}

namespace {

struct Row {
    int line = 0;  // where it starts
    std::vector<std::string> fields;
};

// The rows of a table with `separator`, quoted fields taken whole (a doubled quote is one);
// nullopt and the line where a quote is left open.
std::optional<std::vector<Row>> SplitRows(std::string_view text, char separator, int& openAt) {
    std::vector<Row> rows;
    int line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        Row row{line, {}};
        std::string field;
        bool quoted = false;
        bool ended = false;
        while (!ended) {
            // The end of the text closes the last row as a line feed would, so a final line
            // without one is kept.
            if (at >= text.size()) break;
            const char c = text[at++];
            if (quoted) {
                if (c == '"' && at < text.size() && text[at] == '"') {
                    field += '"';
                    ++at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    if (c == '\n') ++line;
                    field += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == separator) {
                row.fields.push_back(std::move(field));
                field.clear();
            } else if (c == '\n') {
                ended = true;
                // A carriage return is dropped before a line feed or at the end of the text;
                // elsewhere it stays in the field.
                ++line;
            } else if (c != '\r' || (at < text.size() && text[at] != '\n')) {
                field += c;
            }
        }
        if (quoted) {
            // The row's first line is reported, since an open quote may have swallowed many lines
            // by now.
            openAt = row.line;
            return std::nullopt;
        }
        row.fields.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A text as the writer escaped it: an apostrophe before what a spreadsheet takes for a formula.
std::string Unescaped(std::string_view text) {
    // The apostrophe goes only when one of these characters follows it, so a name such as 'A keeps
    // its own.
    if (text.size() > 1 && text.front() == '\'' && std::string_view("=+-@\t\r").find(text[1]) != std::string_view::npos) {
        text.remove_prefix(1);
    }
    return std::string(text);
}

SchemeCsvRead Refused(int line, std::string column, std::string why) {
    return {std::nullopt, line, std::move(column), std::move(why)};
}

}  // namespace

SchemeCsvRead ReadSchemeCsv(std::string_view bytes) {
    // The mark has to go first, or the comparison with the first column's name would fail.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // A spreadsheet in Russian saves a table in Windows-1251 unless told otherwise.
    const std::string text = text::IsValidUtf8(bytes) ? std::string(bytes) : text::DecodeCp1251(bytes);
    // The separator is the one after the first column's name.
    const std::string_view first = kSchemeColumns[0];
    if (!std::string_view(text).starts_with(first) || text.size() == first.size()) {
        return Refused(1, "", "первая строка должна быть «Файл;Точка;Место;X;Y»");
    }
    const char separator = text[first.size()];
    if (separator != ';' && separator != ',' && separator != '\t') {
        return Refused(1, "", "первая строка должна быть «Файл;Точка;Место;X;Y»");
    }
    int openAt = 0;
    const std::optional<std::vector<Row>> rows = SplitRows(text, separator, openAt);
    if (!rows) return Refused(openAt, "", "кавычка не закрыта");
    // At least one row exists here, as the text was found to be longer than the first column's
    // name.
    const std::vector<std::string>& header = rows->front().fields;
    bool headed = header.size() == std::size(kSchemeColumns);
    for (std::size_t c = 0; headed && c < header.size(); ++c) headed = Trimmed(header[c]) == kSchemeColumns[c];
    if (!headed) return Refused(1, "", "первая строка должна быть «Файл;Точка;Место;X;Y»");

    gauge::PointScheme scheme;
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        // A row of bare separators is not blank: it has five fields and is refused for its empty
        // file number.
        if (row.fields.size() == 1 && Trimmed(row.fields[0]).empty()) continue;  // a blank line
        if (row.fields.size() != std::size(kSchemeColumns)) {
            return Refused(row.line, "", "ожидается 5 столбцов, а их " + std::to_string(row.fields.size()));
        }
        const std::string_view file = Trimmed(row.fields[0]);
        if (file.size() != 1 || file[0] < '0' || file[0] > '9') {
            return Refused(row.line, kSchemeColumns[0], "номер файла памяти от 0 до 9");
        }
        // The apostrophe is taken off before trimming, so it counts only as the field's very first
        // character. Each trimmed view is copied into the point before the temporary string under
        // it is destroyed.
        gauge::SchemePoint point{std::string(Trimmed(Unescaped(row.fields[1]))), std::string(Trimmed(Unescaped(row.fields[2])))};
        const std::array<std::optional<int>*, 2> positions{&point.x, &point.y};
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const std::string_view typed = Trimmed(row.fields[3 + i]);
            // An empty position is allowed and stays unset; only typed text must parse.
            if (typed.empty()) continue;
            *positions[i] = gauge::ParsePosition(typed);
            if (!*positions[i]) return Refused(row.line, kSchemeColumns[3 + i], "положение вне рисунка (от 0 до 100 %)");
        }
        if (const std::optional<gauge::PointFault> fault = gauge::PointFaultOf(point)) {
            // The fault's field is counted from the point's name, so 0 gives column 1 «Точка» and
            // 1 gives column 2 «Место».
            return Refused(row.line, kSchemeColumns[1 + static_cast<int>(fault->field)], fault->why);
        }
        std::vector<gauge::SchemePoint>& points = scheme.files[static_cast<std::size_t>(file[0] - '0')];
        points.push_back(std::move(point));
        // The file's points are checked after each addition, so a fault between points is reported
        // at the row that brought it in.
        if (std::string why = gauge::FilePointsFault(points); !why.empty()) return Refused(row.line, kSchemeColumns[1], why);
    }
    if (scheme.empty()) return Refused(0, "", "в таблице нет ни одной точки");
    return {std::move(scheme), 0, {}, {}};
}

}  // namespace ork::output
