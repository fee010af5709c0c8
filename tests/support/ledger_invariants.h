// Whether a ledger describes the report a read-out wrote: the promises printing relies on.
#pragma once

#include <string>

#include "gauge/line_list.h"
#include "gauge/memory_file.h"
#include "gauge/read_out_report.h"
#include "gauge/report_ledger.h"

namespace ork::testing {

// Checks the report that WriteReadOutReport just wrote from `rawImage` (the image as it was
// before the read-out, which may normalise it). Returns the first broken promise, or an
// empty text when every section and the tail lie where the ledger says.
std::string LedgerProblem(std::span<const std::uint8_t> rawImage, const gauge::ReportLedger& ledger,
                          const gauge::ReadOutEffects& effects, const gauge::LineList& view);

}  // namespace ork::testing
