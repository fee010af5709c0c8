// The results table of a read as typed rows, which the CSV and the workbook both write: a row
// a result (the read's moment of measurement, description, device number and operator, the
// file, the result's number, its kind, value and unit) with six columns more that judge a
// thickness by its object's norms in force at the measurement (the element, the nominal and
// the rejection thickness, the loss in mm and in percent, "да"/"нет" under the rejection
// thickness), a value under it marked; and, for the CSV, a row a statistic of each file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "output/table_model.h"

namespace ork::output {

using TableRow = std::vector<TableCell>;

inline constexpr std::array<std::string_view, 15> kResultsColumns = {
    "Дата и время", "Описание", "Номер прибора", "Оператор", "Файл", "№", "Вид", "Значение", "Единица",
    "Элемент", "Номинальная толщина", "Отбраковочная толщина", "Утонение (мм)", "Утонение (%)", "Ниже отбраковочной"};

// The columns that name each result's point and its place on the object, once any object of
// the table has a scheme of points (the table's columns as without one otherwise): a result past
// the scheme "вне схемы", an overflowed file's results on no point.
inline constexpr std::array<std::string_view, 2> kPointColumns = {"Точка", "Место"};
// Whether a table of reads with these norms has the point columns.
bool HasPointColumns(const gauge::ObjectNorms* norms);

// The column that says, once a gauge is registered, what was not true of the read's gauge on the
// day measured ("поверка истекла 01.06.2026"; empty where all was), marked.
inline constexpr std::string_view kGaugeColumn = "Поверка прибора";

// A row a result, in the files' order; `norms` (the object's, every version) may be empty. The
// norm columns judge thicknesses: a velocity's or a "метка"'s stay empty. With `gaugeNotes`,
// each row ends with kGaugeColumn's cell.
// With `pointColumns`, the kPointColumns before it.
std::vector<TableRow> ResultRows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms,
                                 const std::vector<std::string>* gaugeNotes = nullptr, bool pointColumns = false);
// A row a statistic of each file ("толщина: среднее", "толщина: минимум"...), with the file's
// norms, the least thickness judged as a result is.
std::vector<TableRow> StatisticRows(const gauge::ReadOut& read, const gauge::ObjectNorms* norms,
                                    const std::vector<std::string>* gaugeNotes = nullptr, bool pointColumns = false);

}  // namespace ork::output
