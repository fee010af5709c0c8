// A comparison of two kept reads as a table for spreadsheets: a row for the least and one for
// the mean thickness of each file, then a row for each point compared; each row names the
// object, both reads and the interval, and carries its file's governing rate, remaining life
// and next inspection, so that a filter on any column keeps the whole answer.
#pragma once

#include <string>

#include "gauge/comparison_report.h"
#include "output/csv_writer.h"

namespace ork::output {

std::string ComparisonCsv(const gauge::ReadComparison& comparison, const CsvFormat& format = {});

}  // namespace ork::output
