// The print command: a report the ledger describes, a printer the operator chooses, one page
// per file with data, and the message naming the files without data.
#pragma once

#include <memory>

#include "ui/message_boxes.h"
#include "output/print_report.h"

namespace ork::output {

// A print job the operator has confirmed, its first page begun.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual PrintCanvas& canvas() = 0;
    virtual void End() = 0;    // hands the job to the printer
    virtual void Abort() = 0;  // drops it: nothing half-printed is sent
};

class Printers {
public:
    virtual ~Printers() = default;
    // Shows the print dialog; nullptr when the operator cancels it.
    virtual std::unique_ptr<PrintJob> Choose() = 0;
};

// `reportComplete`: the last read wrote both the header and the tail that the ledger
// describes. A printing error aborts the job and passes on.
void PrintReport(const gauge::LineList& view, const gauge::ReportLedger& ledger, bool reportComplete,
                 const PrintInputs& inputs, Printers& printers, MessageBoxes& messages, std::string_view appTitle);

}  // namespace ork::output
