// A comparison of two kept reads as a table for spreadsheets: a row for the least and one for
// the mean thickness of each file, then a row for each point compared; each row names the
// object, both reads and the interval, and carries its file's governing rate, remaining life
// and next inspection, so that a filter on any column keeps the whole answer.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gauge/comparison_report.h"
#include "output/csv_writer.h"
#include "output/table_model.h"

namespace ork::output {

std::string ComparisonCsv(const gauge::ReadComparison& comparison, const CsvFormat& format = {});

// The same table's columns and rows as typed cells, for every writer of the table (the CSV, the
// workbook): B under the rejection thickness and its "да" are alarms.
inline constexpr std::array<const char*, 15> kComparisonColumns = {
    "Объект", "Чтение A", "Чтение B", "Интервал (лет)", "Файл", "Элемент", "Точка", "A (мм)", "B (мм)",
    "Утонение (мм)", "Скорость (мм/год)", "Расчётная скорость (мм/год)", "Остаточный ресурс (лет)",
    "Следующее обследование", "Ниже отбраковочной"};
using ComparisonRow = std::array<TableCell, kComparisonColumns.size()>;
std::vector<ComparisonRow> ComparisonRows(const gauge::ReadComparison& comparison);

}  // namespace ork::output
