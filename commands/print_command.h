// The print command: a report the ledger describes, a printer the operator chooses, one page
// per file with data, and the message naming the files without data.
#pragma once

#include <string_view>

#include "gauge/line_list.h"
#include "gauge/report_ledger.h"
#include "output/print_report.h"
#include "output/printers.h"
#include "ui/message_boxes.h"

namespace ork::commands {

// `reportComplete`: the last read wrote both the header and the tail that the ledger
// describes. A printing error aborts the job and passes on.
void PrintReport(const gauge::LineList& view, const gauge::ReportLedger& ledger, bool reportComplete,
                 const output::PrintInputs& inputs, output::Printers& printers, MessageBoxes& messages, std::string_view appTitle);

}  // namespace ork::commands
