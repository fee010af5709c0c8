// The results as a workbook for Excel and LibreOffice: every value a number in the format it
// was measured at (tenths of a millimetre "0.0", hundredths "0.00", m/s "0"), result and file
// numbers as whole numbers, the read's date and time as a date-time; the header row frozen
// and filtered; with norms their columns, and the results under the rejection thickness
// filled red; each file's statistics on a sheet of their own; and a chart per file with
// thickness results (against the result's number, with the nominal and rejection lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gauge/comparison_report.h"
#include "gauge/norms.h"
#include "gauge/read_out.h"
#include "output/protocol_document.h"
#include "output/workbooks.h"

namespace ork::output {

// What a workbook's sheets hold at most: the format's own limits (tests give smaller ones). A
// table longer than a sheet goes on to further sheets under the same header; a longer text is
// cut.
struct WorkbookLimits {
    std::uint32_t sheetRows = 1048576;
    std::size_t cellChars = 32767;
};

// The reads' workbook at `path` (written by the library beside it, rows never kept, and then
// put in place); nothing when written, else why not. The charts are drawn for a workbook of
// one read.
// `notes`, when given, gets what was changed to be written (texts cut or mended), a line each.
std::optional<WorkbookFailure> WriteResultsWorkbook(const std::string& path, const WorkbookReads& next,
                                                   std::vector<std::string>* notes = nullptr, const WorkbookLimits& limits = {});

// A comparison of two kept reads as a workbook: "Сравнение" with the comparison table's rows
// (the reads' dates as date-times, the next inspection as a date, every figure a number at its
// precision, a point under the rejection thickness filled red), and "Графики" with a chart per
// file compared point by point (A and B against the point's number, the rejection line).
std::optional<WorkbookFailure> WriteComparisonWorkbook(const std::string& path, const gauge::ReadComparison& comparison,
                                                   std::vector<std::string>* notes = nullptr,
                                                   const WorkbookLimits& limits = {});

// A protocol as a workbook: one sheet of its lines, its tables' typed cells and its signatures.
std::optional<WorkbookFailure> WriteProtocolWorkbook(const std::string& path, const ProtocolDocument& document,
                                                     std::vector<std::string>* notes = nullptr,
                                                     const WorkbookLimits& limits = {});

}  // namespace ork::output
