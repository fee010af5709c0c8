// The results of reads as a table for spreadsheets: each row begins with its read's date and
// time, description, device number and operator, so that tables of several reads can be put
// together and filtered; then one row a result (file, number, kind, value, unit), then one
// row a statistic of each file (file, empty number, the statistic's name, value, unit).
// Values are the report's own figures, with its rounding. Six columns more judge a thickness
// by its object's norms: the element, the nominal and the rejection thickness, the loss of
// wall against the nominal in mm and in percent, and whether it is under the rejection
// thickness ("да"/"нет"); they are empty where the object has no norms for the file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <optional>

#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "output/csv_writer.h"

namespace ork::output {


// The kinds as the table names them.
inline constexpr const char* kThicknessKind = "толщина";
inline constexpr const char* kVelocityKind = "скорость";
inline constexpr const char* kNoValueKind = "метка";  // a result of kind 3, which holds no value

// The whole table, CR LF after each row; a field holding a separator of any spreadsheet's
// choice (tab, comma, semicolon), a quote or a line break is quoted.
std::string ResultsCsv(const gauge::ReadOut& read, const CsvFormat& format = {}, const gauge::ObjectNorms* norms = nullptr,
                       const std::vector<std::string>* gaugeNotes = nullptr);
// The reads in order, under one header; `norms` (empty, or one for each read) are their
// objects' norms. With `gaugeNotes` (one for each read: what was not true of its gauge on the
// day measured), the table ends with a column that says it ("Поверка прибора"); where any of the
// objects has a scheme of points, "Точка" and "Место" stand before it.
std::string ResultsCsv(std::span<const gauge::ReadOut> reads, const CsvFormat& format = {},
                       std::span<const std::optional<gauge::ObjectNorms>> norms = {},
                       const std::vector<std::vector<std::string>>* gaugeNotes = nullptr);

// The same table in pieces, so that a table of every kept read never stands whole in memory:
// the header (after the byte-order mark when the format has one), then each read's rows.
// With `pointColumns`, the results' points and places before the gauge's column (the table
// decides it once, for every read: see HasPointColumns).
std::string ResultsCsvHeader(const CsvFormat& format, bool gaugeColumn = false, bool pointColumns = false);
std::string ResultsCsvRows(const gauge::ReadOut& read, const CsvFormat& format, const gauge::ObjectNorms* norms,
                           const std::vector<std::string>* gaugeNotes = nullptr, bool pointColumns = false);

}  // namespace ork::output
