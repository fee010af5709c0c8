// An object's scheme as a table a spreadsheet opens and an inspector fills: "Файл;Точка;Место;
// X;Y", a row per point in the order measured, written as every table of the program is
// (UTF-8 with its mark, ";" and ",", CR LF). Read back from the same or from a spreadsheet's
// saving of it (another separator, Windows-1251, quotes); read back, a written table gives the
// same scheme and so the same table again, byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gauge/point_scheme.h"
#include "output/csv_writer.h"

namespace ork::output {

inline constexpr const char* kSchemeColumns[] = {"Файл", "Точка", "Место", "X", "Y"};

std::string SchemeCsv(const gauge::PointScheme& scheme, const CsvFormat& format = {});

// A table read, or where it cannot be: the line (from 1) and column, and why, in the
// operator's words; nothing taken then.
struct SchemeCsvRead {
    std::optional<gauge::PointScheme> scheme;
    int line = 0;
    std::string column;  // "" when the fault is the whole line's or the file's
    std::string why;

    // "строка 3, столбец «X»: положение вне рисунка (от 0 до 100 %)"
    std::string Fault() const;
};
SchemeCsvRead ReadSchemeCsv(std::string_view bytes);

}  // namespace ork::output
